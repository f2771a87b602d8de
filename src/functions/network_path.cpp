#include "functions/network_path.h"

#include "functions/network_path_impl.h"

template FolderPlace placeFolder<char>(const SharedString&);
template bool isNetworkPath<char>(const SharedString&);
template DriveConnection askProvider<char>(const SharedString&, SharedString&);
template SharedString adminShareMatch<char>(const SharedString&);
