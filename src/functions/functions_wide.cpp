// The small routines of the UTF-16 road.
#include "functions/functions.h"

#include "functions/functions_impl.h"

template WideString resolveDrive<WCHAR>(const WCHAR*);
template bool isDriveLetterPath<WCHAR>(const WideString&);
