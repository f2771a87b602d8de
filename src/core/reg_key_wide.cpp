// The registry key of UTF-16 texts, through the W calls; in a file of its own, so that a DLL of
// byte texts alone does not carry it.
#include "core/reg_key.h"

#include "core/reg_key_impl.h"

template class BasicValueIterator<WCHAR>;
template class BasicRegKey<WCHAR>;
