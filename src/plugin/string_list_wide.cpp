// The UTF-16 instances, in an object of their own: a DLL of byte texts links none of them.
#include "plugin/string_list_impl.h"

template class BasicStringList<WCHAR>;
