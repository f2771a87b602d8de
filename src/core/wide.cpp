// The UTF-16 road's instances of every template of core/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "core/reg_key.h"
#include "core/shared_string.h"

#include "core/reg_key_impl.h"
#include "core/shared_string_impl.h"

#include <windows.h>

WideStringBlock* sharedWideEmpty() { return emptyBlockOf<WCHAR>(); }

template class BasicValueIterator<WCHAR>;
template class BasicRegKey<WCHAR>;
template class BasicSharedString<WCHAR>;
