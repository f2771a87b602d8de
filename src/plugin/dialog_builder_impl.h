// The dialog builder's code for either character type;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "plugin/dialog_builder.h"

namespace {
// The width a separator claims: it is drawn across the frame anyway.
constexpr int kSeparatorReach = 4;
}  // namespace

template <class C>
BasicDialogBuilder<C>::BasicDialogBuilder(BasicHost<C>& host, int titleMessage,
                                          const char* helpTopic)
    : host(host), records(16), items(16), helpTopic(helpTopic ? helpTopic : "") {
    BasicFrameItem<C>* frame = new BasicFrameItem<C>(this, 0, 0, 0, 0, titleMessage);
    frame->owned = true;
}

template <class C>
BasicDialogBuilder<C>::~BasicDialogBuilder() {
    for (int i = 0; i < items.size(); ++i) {
        BasicDialogItem<C>* item = items[i];
        if (!item) continue;
        if (item->owned) {
            delete item;
        } else {
            item->builder = nullptr;  // it may outlive the builder
        }
    }
}

// Items made in the caller's scope may die before the builder: it must not touch them later.
template <class C>
void BasicDialogBuilder<C>::forget(BasicDialogItem<C>* item) {
    for (int i = 0; i < items.size(); ++i)
        if (items[i] == item) items[i] = nullptr;
}

template <class C>
BasicDialogEntry<C>* BasicDialogBuilder<C>::append(BasicDialogItem<C>* item) {
    // Room in both first: a failure must not leave an item without its record.
    records.reserve(records.size() + 1);
    items.reserve(items.size() + 1);
    records.appendZero();
    items.append(item);
    // The records may have moved: every item finds its own again.
    for (int i = 0; i < items.size(); ++i) items[i]->record = &records[i];
    return &records[records.size() - 1];
}

template <class C>
void BasicDialogBuilder<C>::layOut() {
    int row = marginY;
    int width = 0;
    for (int i = 1; i < records.size(); ++i) {
        BasicDialogEntry<C>& r = records[i];
        if (r.x1 == -1) {
            r.y1 = ++row;
            if (r.kind != DialogKind::separator) r.x1 = marginX + 3;
        } else if (r.x1 == kSameRow) {
            BasicDialogEntry<C>& previous = records[i - 1];
            r.flags |= kItemCentreGroup;
            r.y1 = previous.y1;
            previous.flags |= kItemCentreGroup;
            r.x1 = 0;
        }
        int reach;
        int text = static_cast<int>(textLength(r.text, host.textLimits().dialogText));
        if (r.kind == DialogKind::separator)
            reach = kSeparatorReach;
        else if (r.kind == DialogKind::text)
            reach = r.x1 + text;
        else if (r.kind == DialogKind::checkBox)
            reach = r.x1 + text + 4;  // the box and a space before the text
        else
            reach = r.x1;
        if (reach > width) width = reach;
    }

    defaultItem = nullptr;
    focusItem = nullptr;
    for (int i = 0; i < records.size(); ++i) {
        BasicDialogEntry<C>& r = records[i];
        r.flags &= ~(kItemDefault | kItemFocus);
        if (!defaultItem && r.kind == DialogKind::button) {
            defaultItem = items[i];
            r.flags |= kItemDefault;
        }
        if (!focusItem && (r.kind == DialogKind::button || r.kind == DialogKind::checkBox)) {
            focusItem = items[i];
            r.flags |= kItemFocus;
        }
    }

    BasicDialogEntry<C>& frame = records[0];
    frame.x1 = marginX + 1;
    frame.y1 = marginY;
    frame.x2 = frame.x1 + width - 1;
    frame.y2 = row + 1;
}

template <class C>
BasicDialogItem<C>* BasicDialogBuilder<C>::run() {
    layOut();
    for (int i = 0; i < items.size(); ++i) items[i]->prepare();
    const BasicDialogEntry<C>& frame = records[0];
    BasicDialogSpec<C> dialog;
    dialog.width = frame.x2 + marginX + 2;
    dialog.height = frame.y2 + marginY + 1;
    dialog.helpTopic = helpTopic;
    dialog.items = records.data();
    dialog.itemCount = records.size();
    int closed = host.dialog(dialog);
    // Esc, or an answer that names no item.
    if (closed < 0 || closed >= items.size()) return nullptr;
    BasicDialogItem<C>* closing = items[closed];
    if (!closing->commits) return closing;
    for (int i = 0; i < items.size(); ++i) items[i]->commit();
    return closing;
}

template <class C>
BasicDialogItem<C>::BasicDialogItem(BasicDialogBuilder<C>* builder, DialogKind kind, int message)
    : builder(builder), record(nullptr) {
    // The text first: once appended, the item must not fail, or the builder would keep an
    // item whose destructor never runs.
    const C* text = message >= 0 ? builder->host.message(message) : nullptr;
    const C* copy = builder->texts.keep(text, cutLength(text, builder->host.textLimits().dialogText));
    record = builder->append(this);
    record->kind = kind;
    record->x1 = -1;
    record->y1 = -1;
    record->text = copy;
}

template <class C>
BasicDialogItem<C>::~BasicDialogItem() {
    if (builder) builder->forget(this);
}

template <class C>
BasicFrameItem<C>::BasicFrameItem(BasicDialogBuilder<C>* builder, int x1, int y1, int x2, int y2,
                                  int titleMessage)
    : BasicDialogItem<C>(builder, DialogKind::frame, titleMessage) {
    this->record->x1 = x1;
    this->record->y1 = y1;
    this->record->x2 = x2;
    this->record->y2 = y2;
}

template <class C>
BasicTextItem<C>::BasicTextItem(BasicDialogBuilder<C>* builder, int message, int x1)
    : BasicDialogItem<C>(builder, DialogKind::text, message) {
    this->record->x1 = x1;
}

template <class C>
BasicSeparatorItem<C>::BasicSeparatorItem(BasicDialogBuilder<C>* builder)
    : BasicDialogItem<C>(builder, DialogKind::separator) {}

template <class C>
BasicCheckBoxItem<C>::BasicCheckBoxItem(BasicDialogBuilder<C>* builder, int message,
                                        uint8_t* option)
    : BasicDialogItem<C>(builder, DialogKind::checkBox, message), option(option) {
    this->record->checked = *option ? 1 : 0;
}

template <class C>
void BasicCheckBoxItem<C>::commit() {
    *option = this->record->checked ? 1 : 0;
}

template <class C>
BasicButtonItem<C>::BasicButtonItem(BasicDialogBuilder<C>* builder, int message, int x1)
    : BasicDialogItem<C>(builder, DialogKind::button, message) {
    this->record->x1 = x1;
}
