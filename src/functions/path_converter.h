// The module's single converter: one local folder and item name to one network path.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/shared_string.h"
#include "enumerators/share_enumerator.h"
#include "functions/network_path.h"
#include "functions/share_table.h"

template <class C>
struct BasicProfile;

// Why an item did not convert, in the terms its user acts on.
enum FailureKind {
    kFailNoShare,       // no share contains it; nearestName/nearestPath name the nearest, if any
    kFailHiddenOnly,    // only hidden shares ($) contain it, and the filters leave them out
    kFailSpecialOnly,   // only special shares contain it, and the filters leave them out
    kFailListUnread,    // the share list could not be read; error is the system's code
    kFailNotLocal,      // its folder is not on a local drive
    kFailLostCharacters,  // its path lost characters to the code page (the byte road only)
};
template <class C>
struct BasicFailureReason {
    FailureKind kind = kFailNoShare;
    BasicSharedString<C> nearestName;  // as the panel's texts are (OEM on the byte road)
    BasicSharedString<C> nearestPath;
    DWORD error = 0;
};

// A conversion in three steps: place (where the folder lies), match (the share that holds a
// local item) and format (the profile's rules, pattern and quotes). Of OEM panel texts and ANSI
// share texts, or of UTF-16 texts alone.
template <class C>
class BasicPathConverter {
public:
    typedef BasicSharedString<C> Text;
    typedef BasicShareEnumerator<C> Enumerator;

    BasicPathConverter();
    ~BasicPathConverter();
    BasicPathConverter(const BasicPathConverter&) = delete;
    BasicPathConverter& operator=(const BasicPathConverter&) = delete;

    // A new command's share sources: the shares are read from them at its first match.
    void setEnumerator(Owned<Enumerator> source);
    Enumerator* currentEnumerator() const { return enumerator.get(); }
    // The command is over: its share sources go, and with them COM, the XML document and
    // netapi32. Allocates nothing, so an owner's destructor may call it.
    void endCommand() { enumerator.reset(); }

    // The filters and winner rule of the match, and whether a local fixed drive's
    // administrative share (C$) serves a path no share fits.
    void setRules(const MatchRules& chosen, bool adminShare);
    const MatchRules& rules() const { return matchRules; }
    bool usesAdminShare() const { return useAdminShare; }

    // Appends the item's network path to result; false when no usable share contains it or
    // its network drive cannot be reached. Throws kNotLocalPath or kShareListFailed.
    bool convert(const Text& folder, const C* itemName, const BasicProfile<C>& profile,
                 const Text& separator, Text& result);

    // Only after convert failed for this folder and item (or raised kShareListFailed): why. Reads
    // nothing the failed call did not read; the converting path never calls it.
    BasicFailureReason<C> whyNotConverted(const Text& folder, const C* itemName);

    // The item through every share that contains it, each as the profile writes it, shortest
    // first; the network path as convert gives it for a folder on the network, the
    // administrative share's when no share fits and the rules allow it. Leaves convert's
    // reused state alone. Throws kNotLocalPath or kShareListFailed.
    void convertEvery(const Text& folder, const C* itemName, const BasicProfile<C>& profile,
                      ModuleVector<Text>& results);

private:
    // Step 1: where the folder lies, worked out once for all of a command's items.
    const BasicFolderPlace<C>& placeOf(const Text& folder);
    // Step 2: the local item's share-relative path ("SHARE\rest") in relative.
    bool match(const C* itemName, int nameLength);
    bool matchShares(const C* itemName, int nameLength);
    const Text& itemPath(const C* itemName, int nameLength);
    const Text& winnerPathFor(const Text& computerName);
    BasicShareTable<C>& readShares();
    void makeNameKey(const C* name, int length);
    void forgetWinner();
    // Whether the placed folder's path or the name lost characters to the code page.
    bool lostToCodePage(const C* itemName, int nameLength) const;

    Owned<Enumerator> enumerator;
    MatchRules matchRules;
    bool useAdminShare = false;

    // The command's shares, read from the enumerator once.
    BasicShareTable<C> table;
    bool sharesRead = false;
    bool sharesFailed = false;
    DWORD listingError = 0;  // why the reading failed
    DWORD listingRefusal = 0;  // the system refused a source its list: why, once read

    // The command's folder as convert got it, its place, and for a local one the folder with
    // the backslash that names follow; placed is set last, so a failure leaves it unknown.
    bool placed = false;
    Text placedFolder;
    BasicFolderPlace<C> place;
    bool placeLost = false;  // the place's path lost characters to the code page
    Text base;
    // For a folder on the network: its path without the leading "\\" and with the backslash
    // names follow (networkPrefix units; -1 when the path is too short for that).
    Text networkItem;
    int networkPrefix = -1;
    bool folderSelected = false;  // the table holds the selection for base

    // Reused from item to item, so an item in a known folder allocates nothing: the item's
    // path (the folder stays in place, the name follows it; made only for a share below the
    // folder or the administrative share), the name's key, the match (while a share that
    // holds the folder wins: its name and the folder's rest alone, the name written after it).
    Text input;
    bool inputHoldsBase = false;
    Text nameKey;
    Text relative;
    int prefixWinner = -1;  // the share whose name and folder rest relative holds
    // While that share wins: the computer's name, its backslash and relative in one text, so
    // that each item appends only its own name after it.
    Text winnerPath;
    Text winnerComputer;  // the name it was made with, held so that its block stays its own
    bool winnerPathReady = false;
    Text noComputer;
    // The key of a name in ASCII, unit by unit, as the platform makes it; asked once per command.
    bool asciiKeysReady = false;
    C asciiKeys[128] = {};
};

// A network path in its two parts: the computer's name, none when empty, and what follows its
// backslash ("SHARE\rest"; for a folder on the network already the whole "SERVER\SHARE\rest").
template <class C>
struct BasicNetworkPath {
    const BasicSharedString<C>& computerName;
    const BasicSharedString<C>& rest;
    // An item's name after rest, when rest is the part that stays from item to item.
    const C* name = nullptr;
    int nameLength = 0;
};
typedef BasicNetworkPath<char> NetworkPath;
typedef BasicNetworkPath<WCHAR> WideNetworkPath;

// Step 3: the profile's form of a network path, appended to result after separator unless
// result is empty: the rules in order, the pattern with the path for each "$1" (no pattern:
// the path as it is), quotes around a text with spaces.
template <class C>
void appendByProfile(const BasicProfile<C>& profile, const BasicNetworkPath<C>& path,
                     const BasicSharedString<C>& separator, BasicSharedString<C>& result);

extern template class BasicPathConverter<char>;
extern template class BasicPathConverter<WCHAR>;
extern template void appendByProfile<char>(const BasicProfile<char>&, const NetworkPath&,
                                           const SharedString&, SharedString&);
extern template void appendByProfile<WCHAR>(const BasicProfile<WCHAR>&, const WideNetworkPath&,
                                            const WideString&, WideString&);

typedef BasicPathConverter<char> PathConverter;
typedef BasicPathConverter<WCHAR> WidePathConverter;
