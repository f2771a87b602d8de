// The UTF-16 instances, in an object of their own: a DLL of byte texts links none of them.
#include "plugin/dialog_builder_impl.h"

#define RAVELIN_DIALOG_TYPES(C)            \
    template class BasicDialogBuilder<C>;  \
    template class BasicDialogItem<C>;     \
    template class BasicFrameItem<C>;      \
    template class BasicTextItem<C>;       \
    template class BasicSeparatorItem<C>;  \
    template class BasicCheckBoxItem<C>;   \
    template class BasicButtonItem<C>;
RAVELIN_DIALOG_TYPES(WCHAR)
#undef RAVELIN_DIALOG_TYPES
