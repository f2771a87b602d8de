// The module's single converter: one local folder and item name to one network path.
#pragma once

#include "core/module_heap.h"
#include "core/shared_string.h"
#include "enumerators/share_enumerator.h"
#include "functions/network_path.h"
#include "functions/share_table.h"

struct Profile;

class PathConverter {
public:
    PathConverter();
    ~PathConverter();

    // A new command's share sources: the shares are read from them at its first search.
    void setEnumerator(ShareEnumerator* source);
    ShareEnumerator* currentEnumerator() const { return enumerator.get(); }
    // The command is over: its share sources go, and with them COM, the XML document and
    // netapi32. Allocates nothing, so an owner's destructor may call it.
    void endCommand() { enumerator.reset(); }

    // Appends the item's network path to result; false when no usable share contains it or
    // its network drive cannot be reached. Throws veNotLocalPath or veShareEnum.
    bool convert(const SharedString& folder, const char* itemName, const Profile& profile,
                 const SharedString& separator, SharedString& result);

    bool findShare(const SharedString& itemPath);
    SharedString networkPath(const SharedString& computerName) const;

    bool isHidden = false;
    bool isSystem = false;
    bool isFirstMatch = false;
    // No share fits a path on a local fixed drive: its administrative share (C$) serves.
    bool useAdminShare = false;
    SharedString input;
    SharedString bestMatch;
    Owned<ShareEnumerator> enumerator;
    SharedString defaultComputerName;

private:
    MatchRules rules() const;
    ShareTable& readShares();
    const SharedString& folderBase(const SharedString& folder);
    bool finishSearch(ShareTable& shares, const char* restKey, int restLength);

    // The command's shares, read from the enumerator once.
    ShareTable table;
    bool sharesRead = false;
    bool sharesFailed = false;
    // The command's last folder: every item of a command lies in one folder.
    bool folderKnown = false;
    SharedString folderGiven;  // as convert got it
    SharedString base;         // the local folder with the backslash that names follow
    bool folderSelected = false;  // the table holds the selection for base
    SharedString nameKey;      // the item name's part of the key
    // The key of a name in ASCII, byte by byte, as the platform makes it; asked once per command.
    bool asciiKeysReady = false;
    unsigned char asciiKeys[128] = {};
    // input and bestMatch keep their first part from item to item: the folder, and the
    // winning share's name with the folder's rest.
    bool inputHoldsBase = false;
    int prefixWinner = -1;  // the share whose name and folder rest begin bestMatch
    int prefixLength = 0;
    // The item's text as it is written, in blocks reused from item to item.
    SharedString text;
    SharedString spare;

    // A profile without rules and quotes, taken apart once: what its pattern puts before and
    // after the share-relative path. The cached texts hold their blocks, so an unchanged block
    // is an unchanged text.
    SharedString cachedPattern;
    SharedString cachedComputerName;
    int patternSlots = -1;  // occurrences of "$1"; -1: not taken apart yet
    SharedString head;      // the pattern before "$1", the computer's name and its backslash
    SharedString tail;      // the pattern after "$1"

    void makeNameKey(const char* name, int length);
    void appendNetworkPath(SharedString& out, const SharedString& computerName) const;
    void takeApart(const Profile& profile);
    // Where the panel folder lies, asked once per command (setEnumerator starts one): every
    // item of a command lies in the same folder.
    const FolderPlace& placeOf(const SharedString& folder);
    FolderPlace folderPlace;
    SharedString placedFolder;
    bool folderPlaced = false;
};
