#include "functions/share_table.h"

#include "functions/share_table_impl.h"

template class BasicShareTable<char>;
