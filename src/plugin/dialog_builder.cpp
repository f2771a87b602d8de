#include "plugin/dialog_builder.h"

#include <string.h>

namespace {
// Data holds 512 bytes; the host reads at most 510 characters and the zero.
constexpr size_t kDataTextMax = 510;
// The width a separator claims: it is drawn across the frame anyway.
constexpr int kSeparatorReach = 4;
}  // namespace

DialogBuilder::DialogBuilder(Host& host, int titleMessage, const char* helpTopic)
    : host(host), records(16), items(16), helpTopic(helpTopic) {
    FrameItem* frame = new FrameItem(this, 0, 0, 0, 0, titleMessage);
    frame->owned = true;
}

DialogBuilder::~DialogBuilder() {
    for (int i = 0; i < items.size(); ++i) {
        DialogItem* item = items[i];
        if (!item) continue;
        if (item->owned) {
            delete item;
        } else {
            item->builder = nullptr;  // it may outlive the builder
        }
    }
}

// Items made in the caller's scope may die before the builder: it must not touch them later.
void DialogBuilder::forget(DialogItem* item) {
    for (int i = 0; i < items.size(); ++i)
        if (items[i] == item) items[i] = nullptr;
}

FarDialogItem* DialogBuilder::append(DialogItem* item) {
    // Room in both first: a failure must not leave an item without its record.
    records.reserve(records.size() + 1);
    items.reserve(items.size() + 1);
    records.appendZero();
    items.append(item);
    // The records may have moved: every item finds its own again.
    for (int i = 0; i < items.size(); ++i) items[i]->record = &records[i];
    return &records[records.size() - 1];
}

void DialogBuilder::layOut() {
    int row = marginY;
    int width = 0;
    for (int i = 1; i < records.size(); ++i) {
        FarDialogItem& r = records[i];
        if (r.X1 == -1) {
            r.Y1 = ++row;
            if (!(r.Flags & DIF_SEPARATOR)) r.X1 = marginX + 3;
        } else if (r.X1 == kSameRow) {
            FarDialogItem& previous = records[i - 1];
            r.Flags |= DIF_CENTERGROUP;
            r.Y1 = previous.Y1;
            previous.Flags |= DIF_CENTERGROUP;
            r.X1 = 0;
        }
        int reach;
        if (r.Flags & DIF_SEPARATOR) {
            reach = kSeparatorReach;
        } else {
            int text = static_cast<int>(strnlen(r.Data, sizeof r.Data));
            if (r.Type == DI_TEXT)
                reach = r.X1 + text;
            else if (r.Type == DI_CHECKBOX)
                reach = r.X1 + text + 4;  // the box and a space before the text
            else
                reach = r.X1;
        }
        if (reach > width) width = reach;
    }

    defaultItem = nullptr;
    focusItem = nullptr;
    for (int i = 0; i < records.size(); ++i) {
        FarDialogItem& r = records[i];
        r.DefaultButton = 0;
        r.Focus = 0;
        if (!defaultItem && r.Type == DI_BUTTON) {
            defaultItem = items[i];
            r.DefaultButton = 1;
        }
        if (!focusItem && r.Type > DI_DOUBLEBOX) {
            focusItem = items[i];
            r.Focus = 1;
        }
    }

    FarDialogItem& frame = records[0];
    frame.X1 = marginX + 1;
    frame.Y1 = marginY;
    frame.X2 = frame.X1 + width - 1;
    frame.Y2 = row + 1;
}

DialogItem* DialogBuilder::run() {
    layOut();
    for (int i = 0; i < items.size(); ++i) items[i]->prepare();
    const FarDialogItem& frame = records[0];
    int closed = host.dialog(frame.X2 + marginX + 2, frame.Y2 + marginY + 1, helpTopic.data(),
                             records.data(), records.size());
    // Esc, or an answer that names no item.
    if (closed < 0 || closed >= items.size()) return nullptr;
    DialogItem* closing = items[closed];
    if (!closing->commits) return closing;
    for (int i = 0; i < items.size(); ++i) items[i]->commit();
    return closing;
}

DialogItem::DialogItem(DialogBuilder* builder, int type, int message)
    : builder(builder), record(nullptr) {
    record = builder->append(this);
    record->Type = type;
    record->X1 = -1;
    record->Y1 = -1;
    if (message >= 0) {
        const char* text = builder->host.message(message);
        memcpy(record->Data, text, strnlen(text, kDataTextMax));
    }
}

DialogItem::~DialogItem() {
    if (builder) builder->forget(this);
}

FrameItem::FrameItem(DialogBuilder* builder, int x1, int y1, int x2, int y2, int titleMessage)
    : DialogItem(builder, DI_DOUBLEBOX, titleMessage) {
    record->X1 = x1;
    record->Y1 = y1;
    record->X2 = x2;
    record->Y2 = y2;
}

TextItem::TextItem(DialogBuilder* builder, int message, int x1)
    : DialogItem(builder, DI_TEXT, message) {
    record->X1 = x1;
}

SeparatorItem::SeparatorItem(DialogBuilder* builder) : DialogItem(builder, DI_TEXT) {
    record->Flags = DIF_SEPARATOR;
}

CheckBoxItem::CheckBoxItem(DialogBuilder* builder, int message, uint8_t* option)
    : DialogItem(builder, DI_CHECKBOX, message), option(option) {
    record->Selected = *option ? 1 : 0;
}

void CheckBoxItem::commit() { *option = record->Selected ? 1 : 0; }

ButtonItem::ButtonItem(DialogBuilder* builder, int message, int x1)
    : DialogItem(builder, DI_BUTTON, message) {
    record->X1 = x1;
}
