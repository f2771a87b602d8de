#include "plugin/menu_builder_impl.h"

template class BasicMenuBuilder<char>;
