// The byte road's instances of every template of core/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "core/reg_key.h"
#include "core/shared_string.h"

#include "core/reg_key_impl.h"
#include "core/shared_string_impl.h"

template class BasicValueIterator<char>;
template class BasicRegKey<char>;
template class BasicSharedString<char>;
