// The shares of one convert command: read from the chain in one pass, prepared for matching,
// with the few that matter for one folder picked out once for all of its items. Of ANSI share
// texts matched against OEM panel texts, or of UTF-16 texts alone.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/shared_string.h"
#include "enumerators/share_enumerator.h"

#include <stdint.h>

// The filters and the winner rule one search applies.
struct MatchRules {
    bool allowHidden = false;
    bool allowSpecial = false;
    bool isFirstMatch = false;

    bool operator==(const MatchRules& other) const {
        return allowHidden == other.allowHidden && allowSpecial == other.allowSpecial &&
               isFirstMatch == other.isFirstMatch;
    }
};

// One search's outcome: found when a share contains the path (filtered or not), and the
// winning share's index; -1 when every containing share was filtered out.
struct ShareMatch {
    bool found = false;
    int winner = -1;
};

// Why no usable share holds a path: no share contains it (nearest: the share whose folder has
// the most leading folders in common with it, a folder below the drive's root at least, and of
// those the one fewest folders away, then the first; -1 when none), or only shares the filters
// leave out.
enum ShareMissKind { kMissNoShare, kMissHiddenOnly, kMissSpecialOnly };
struct ShareMiss {
    ShareMissKind kind = kMissNoShare;
    int nearest = -1;
};

template <class C>
class BasicShareTable : public ModuleObject {
public:
    typedef BasicSharedString<C> Text;
    struct Entry {
        uint32_t type;
        Text name;     // ANSI on the byte road, as delivered
        Text path;     // ANSI on the byte road, as delivered
        Text oemName;  // the name as the panel's texts are (OEM), made when the share first wins
        int upperStart;        // where the upper-cased path begins in the table's block
        int folderLength;      // the path's length without its trailing backslash (no trail byte)
        bool oemReady;
        bool hidden;           // the name ends with "$"
        bool special;          // exactly kShareSpecial
        bool lost;             // its name or folder lost characters to the code page: no share
    };

    // One complete pass over the source, every share in delivery order. Rethrows what the
    // source throws; the table then holds nothing.
    void read(BasicShareEnumerator<C>* source);
    void clear();

    int size() const { return entries.size(); }
    const Entry& entry(int i) const { return entries[i]; }
    // The share's path upper-cased, the text a key is compared with; zero-terminated.
    const C* upperPath(int i) const { return upperPaths.data() + entries[i].upperStart; }
    // The share's name converted to OEM, once.
    const Text& oemName(int i);

    // Picks out what matters for paths whose key begins with folderKey (ANSI, upper-cased):
    // the shares that contain every such path, their winner, and the shares below it.
    void selectFolder(const C* folderKey, int length, const MatchRules& rules);
    const MatchRules& selectedRules() const { return rules; }

    // Matches one path of the selected folder, given by the rest of its key after the
    // folder's key; restKey is read only when shares lie below the folder.
    ShareMatch matchItem(const C* restKey, int restLength) const;
    // True when matchItem reads the rest of the key.
    bool needsRestKey() const { return below.size() != 0; }

    // Only after a path failed: why, for key (the whole path in the shares' texts, upper-cased,
    // without a trailing backslash). Walks every share; the matching never calls it.
    ShareMiss explainMiss(const C* key, int length, const MatchRules& filters) const;

    // Every share that survives the rules and contains the path whose whole key (upper-cased,
    // in the shares' texts) is given, in delivery order; apart from the folder selection.
    void everyContaining(const C* pathKey, int length, const MatchRules& chosen,
                         ModuleVector<int>& out) const;

    // Appends the winner's share-relative path for path (OEM, in its own case): the OEM name
    // and the rest of the path after the share's folder.
    void appendCandidate(Text& out, int winner, const Text& path);

private:
    static bool survivesWith(const Entry& e, const MatchRules& filters) {
        return (filters.allowSpecial || !e.special) && (filters.allowHidden || !e.hidden);
    }
    bool survives(const Entry& e) const { return survivesWith(e, rules); }
    int restLength(const Entry& e, int pathLength) const {
        return pathLength > e.folderLength ? pathLength - e.folderLength : 0;
    }

    ModuleVector<Entry> entries{16};
    Text upperPaths;  // every path upper-cased, each followed by a zero
    // The selected folder.
    MatchRules rules;
    int folderLength = 0;
    bool folderFound = false;  // a share contains every path of the folder
    int folderWinner = -1;     // the best of those that survive the filters
    ModuleVector<int> below{16};  // shares whose folder begins with the folder's key
};

extern template class BasicShareTable<char>;
extern template class BasicShareTable<WCHAR>;

typedef BasicShareTable<char> ShareTable;
typedef BasicShareTable<WCHAR> WideShareTable;
