// The module's single converter: one local folder and item name to one network path.
#pragma once

#include "core/module_heap.h"
#include "core/shared_string.h"
#include "enumerators/share_enumerator.h"
#include "functions/network_path.h"

struct Profile;

class PathConverter {
public:
    PathConverter();
    ~PathConverter();

    void setEnumerator(ShareEnumerator* source);
    ShareEnumerator* currentEnumerator() const { return enumerator.get(); }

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
    void considerShare(uint32_t type, const SharedString& name, const SharedString& path);
    bool firstFound = false;  // with isFirstMatch: a surviving share has won this search
    // Where the panel folder lies, asked once per command (setEnumerator starts one): every
    // item of a command lies in the same folder.
    const FolderPlace& placeOf(const SharedString& folder);
    FolderPlace folderPlace;
    SharedString placedFolder;
    bool folderPlaced = false;
};
