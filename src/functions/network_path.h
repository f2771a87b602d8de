// Folders that are on the network already: UNC folders, SUBST drives onto UNC targets and
// drive letters the network provider has connected to a network resource; and the
// administrative share of a local fixed drive. For both character types: the byte road's
// texts are OEM, the UTF-16 road's are converted nowhere and also know the \\?\ forms.
#pragma once

#include "core/shared_string.h"

// Where a panel folder lies once its SUBST drive has been put in its place.
template <class C>
struct BasicFolderPlace {
    enum Kind {
        kLocal,        // path: the local folder, for the share search
        kNetwork,      // path: the folder's network path, \\SERVER\SHARE\...
        kUnreachable,  // a network drive whose remote name cannot be had: no item converts
        kNoPath,       // neither a drive-letter path nor a network path
    };
    Kind kind = kNoPath;
    BasicSharedString<C> path;  // OEM on the byte road
};
typedef BasicFolderPlace<char> FolderPlace;
typedef BasicFolderPlace<WCHAR> WideFolderPlace;

// folder: the panel's folder (OEM on the byte road). Asks for the SUBST target of its drive and
// then the network provider (mpr, loaded for the call) about the drive letter the folder lands
// on. On the UTF-16 road \\?\C:\... is C:\... and \\?\UNC\S\X\... is \\S\X\...
template <class C>
BasicFolderPlace<C> placeFolder(const BasicSharedString<C>& folder);
inline FolderPlace placeFolder(const SharedString& folder) { return placeFolder<char>(folder); }

// \\SERVER\...: two backslashes and a server name; \\?\ and \\.\ name devices, not servers.
template <class C>
bool isNetworkPath(const BasicSharedString<C>& path);
inline bool isNetworkPath(const SharedString& path) { return isNetworkPath<char>(path); }

// What the network provider says of a drive letter.
enum class DriveConnection {
    kLocal,        // not connected to a network resource, or no provider to ask
    kConnected,    // remote: the network name the drive stands for (OEM), \\SERVER\SHARE
    kUnreachable,  // a network drive whose remote name cannot be had now
};
// drive: the letter and its colon ("Z:").
template <class C>
DriveConnection askProvider(const BasicSharedString<C>& drive, BasicSharedString<C>& remote);
inline DriveConnection askProvider(const SharedString& drive, SharedString& remote) {
    return askProvider<char>(drive, remote);
}

// The share-relative text of a path on a local fixed drive through the drive's
// administrative share: "C$\rest" for C:\rest, "C$\" for the root; empty for any other drive.
template <class C>
BasicSharedString<C> adminShareMatch(const BasicSharedString<C>& localPath);
inline SharedString adminShareMatch(const SharedString& localPath) {
    return adminShareMatch<char>(localPath);
}

extern template FolderPlace placeFolder<char>(const SharedString&);
extern template WideFolderPlace placeFolder<WCHAR>(const WideString&);
extern template bool isNetworkPath<char>(const SharedString&);
extern template bool isNetworkPath<WCHAR>(const WideString&);
extern template DriveConnection askProvider<char>(const SharedString&, SharedString&);
extern template DriveConnection askProvider<WCHAR>(const WideString&, WideString&);
extern template SharedString adminShareMatch<char>(const SharedString&);
extern template WideString adminShareMatch<WCHAR>(const WideString&);
