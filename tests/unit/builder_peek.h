// What the builders gathered, for the tests that look inside them; the builders name this
// struct their friend, so none of it is the commands' to use.
#pragma once

#include "plugin/dialog_builder.h"
#include "plugin/menu_builder.h"
#include "plugin/message_builder.h"

struct BuilderPeek {
    template <class C>
    static const C* const* lineTexts(const BasicMessageBuilder<C>& box) {
        return box.lines.data();
    }
    template <class C>
    static int lineCount(const BasicMessageBuilder<C>& box) {
        return box.lines.size();
    }
    template <class C>
    static int buttonCount(const BasicMessageBuilder<C>& box) {
        return box.buttonsNumber;
    }
    template <class C>
    static int itemCount(const BasicMenuBuilder<C>& menu) {
        return menu.items.size();
    }
    template <class C>
    static int itemCount(const BasicDialogBuilder<C>& dialog) {
        return dialog.records.size();
    }
    template <class C>
    static const BasicDialogEntry<C>* itemRecords(const BasicDialogBuilder<C>& dialog) {
        return dialog.records.data();
    }
    template <class C>
    static BasicDialogItem<C>* item(const BasicDialogBuilder<C>& dialog, int index) {
        return dialog.items[index];
    }
    template <class C>
    static BasicDialogItem<C>* defaultButton(const BasicDialogBuilder<C>& dialog) {
        return dialog.defaultItem;
    }
    template <class C>
    static BasicDialogItem<C>* focusedItem(const BasicDialogBuilder<C>& dialog) {
        return dialog.focusItem;
    }
};
