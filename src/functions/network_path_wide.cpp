// The network paths of the UTF-16 road.
#include "functions/network_path.h"

#include "functions/network_path_impl.h"

template WideFolderPlace placeFolder<WCHAR>(const WideString&);
template bool isNetworkPath<WCHAR>(const WideString&);
template DriveConnection askProvider<WCHAR>(const WideString&, WideString&);
template WideString adminShareMatch<WCHAR>(const WideString&);
