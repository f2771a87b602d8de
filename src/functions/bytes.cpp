// The byte road's instances of every template of functions/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "functions/functions.h"
#include "functions/network_path.h"
#include "functions/path_converter.h"
#include "functions/share_table.h"

#include "functions/functions_impl.h"
#include "functions/network_path_impl.h"
#include "functions/path_converter_impl.h"
#include "functions/share_table_impl.h"

template SharedString resolveDrive<char>(const char*);
template bool isDriveLetterPath<char>(const SharedString&);
template FolderPlace placeFolder<char>(const SharedString&);
template bool isNetworkPath<char>(const SharedString&);
template DriveConnection askProvider<char>(const SharedString&, SharedString&);
template SharedString adminShareMatch<char>(const SharedString&);
template class BasicPathConverter<char>;
template void appendByProfile<char>(const BasicProfile<char>&, const NetworkPath&,
                                    const SharedString&, SharedString&);
template class BasicShareTable<char>;
