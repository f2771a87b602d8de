// The share table of the UTF-16 road.
#include "functions/share_table.h"

#include "functions/share_table_impl.h"

template class BasicShareTable<WCHAR>;
