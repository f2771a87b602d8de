#include "plugin/string_list_impl.h"

template class BasicStringList<char>;
