#include "functions/functions.h"

#include "functions/functions_impl.h"

template SharedString resolveDrive<char>(const char*);
template bool isDriveLetterPath<char>(const SharedString&);
