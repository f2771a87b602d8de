// The UTF-16 road's instances of every template of functions/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "functions/functions.h"
#include "functions/network_path.h"
#include "functions/path_converter.h"
#include "functions/share_table.h"

#include "functions/functions_impl.h"
#include "functions/network_path_impl.h"
#include "functions/path_converter_impl.h"
#include "functions/share_table_impl.h"

template WideString resolveDrive<WCHAR>(const WCHAR*);
template bool isDriveLetterPath<WCHAR>(const WideString&);
template WideFolderPlace placeFolder<WCHAR>(const WideString&);
template bool isNetworkPath<WCHAR>(const WideString&);
template DriveConnection askProvider<WCHAR>(const WideString&, WideString&);
template WideString adminShareMatch<WCHAR>(const WideString&);
template class BasicPathConverter<WCHAR>;
template void appendByProfile<WCHAR>(const BasicProfile<WCHAR>&, const WideNetworkPath&,
                                     const WideString&, WideString&);
template class BasicShareTable<WCHAR>;
