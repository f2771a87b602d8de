// Folders that are on the network already: UNC folders, SUBST drives onto UNC targets and
// drive letters the network provider has connected to a network resource; and the
// administrative share of a local fixed drive.
#pragma once

#include "core/shared_string.h"

// Where a panel folder lies once its SUBST drive has been put in its place.
struct FolderPlace {
    enum Kind {
        kLocal,        // path: the local folder, for the share search
        kNetwork,      // path: the folder's network path, \\SERVER\SHARE\...
        kUnreachable,  // a network drive whose remote name cannot be had: no item converts
        kNoPath,       // neither a drive-letter path nor a network path
    };
    Kind kind = kNoPath;
    SharedString path;  // OEM
};

// folder: the panel's folder (OEM). Asks for the SUBST target of its drive and then the
// network provider (mpr, loaded for the call) about the drive letter the folder lands on.
FolderPlace placeFolder(const SharedString& folder);

// \\SERVER\...: two backslashes and a server name; \\?\ and \\.\ name devices, not servers.
bool isNetworkPath(const SharedString& path);

// What the network provider says of a drive letter.
enum class DriveConnection {
    kLocal,        // not connected to a network resource, or no provider to ask
    kConnected,    // remote: the network name the drive stands for (OEM), \\SERVER\SHARE
    kUnreachable,  // a network drive whose remote name cannot be had now
};
// drive: the letter and its colon ("Z:").
DriveConnection askProvider(const SharedString& drive, SharedString& remote);

// The share-relative text of a path on a local fixed drive through the drive's
// administrative share: "C$\rest" for C:\rest, "C$\" for the root; empty for any other drive.
SharedString adminShareMatch(const SharedString& localPath);
