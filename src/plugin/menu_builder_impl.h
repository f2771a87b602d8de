// The menu builder's code for either character type;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "plugin/menu_builder.h"

namespace {
// A title is a line of the language file; no host draws more of it.
constexpr size_t kTitleMax = 0x7fff;
}  // namespace

template <class C>
BasicMenuBuilder<C>::BasicMenuBuilder(BasicHost<C>& host, int titleMessage, unsigned flags,
                                      const char* helpTopic)
    : host(host), title(nullptr), flags(flags), helpTopic(helpTopic ? helpTopic : "") {
    const C* text = host.message(titleMessage);
    title = texts.keep(text, textLength(text, kTitleMax));
}

template <class C>
int BasicMenuBuilder<C>::addItem(const C* text, int selected, int checked) {
    // The entry's room first: a failure leaves no entry without its text.
    items.reserveOne();
    BasicMenuEntry<C> entry;
    entry.text = texts.keep(text, cutLength(text, host.textLimits().menuItem));
    entry.flags = (selected ? kItemSelected : 0u) | (checked ? kItemChecked : 0u);
    return items.append(entry);
}

template <class C>
int BasicMenuBuilder<C>::addSeparator() {
    items.reserveOne();
    BasicMenuEntry<C> entry;
    entry.text = texts.keep(nullptr, 0);
    entry.flags = kItemSeparator;
    return items.append(entry);
}

template <class C>
void BasicMenuBuilder<C>::setBottom(int message) {
    setBottomText(host.message(message));
}

template <class C>
void BasicMenuBuilder<C>::setBottomText(const C* text) {
    bottom = texts.keep(text, textLength(text, kTitleMax));
}

template <class C>
int BasicMenuBuilder<C>::show(int* breakCode) {
    if (breakCode) *breakCode = -1;
    BasicMenuSpec<C> menu;
    menu.flags = flags;
    menu.title = title;
    menu.bottom = bottom;
    menu.breakKeys = breakKeys;
    menu.breakCode = breakCode;
    menu.helpTopic = helpTopic;
    menu.items = items.data();
    menu.itemCount = items.size();
    return host.menu(menu);
}
