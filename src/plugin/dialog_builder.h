// A host dialog assembled from item objects: the builder lays them out, shows the dialog and
// lets the items take their states back.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/shared_string.h"
#include "plugin/far_api.h"
#include "plugin/host.h"

#include <stdint.h>

class DialogItem;

class DialogBuilder : public ModuleObject {
public:
    // Makes the builder's own frame, item 0, titled by the message.
    DialogBuilder(Host& host, int titleMessage, const char* helpTopic);
    ~DialogBuilder();
    DialogBuilder(const DialogBuilder&) = delete;
    DialogBuilder& operator=(const DialogBuilder&) = delete;

    // The item that closed the dialog, or null when it was cancelled.
    DialogItem* run();

    int itemCount() const { return records.size(); }
    const FarDialogItem* itemRecords() const { return records.data(); }
    DialogItem* item(int index) const { return items[index]; }
    DialogItem* defaultButton() const { return defaultItem; }
    DialogItem* focusedItem() const { return focusItem; }

private:
    friend class DialogItem;
    FarDialogItem* append(DialogItem* item);
    void forget(DialogItem* item);
    void layOut();

    Host& host;
    ModuleVector<FarDialogItem> records;
    ModuleVector<DialogItem*> items;
    SharedString helpTopic;
    DialogItem* defaultItem = nullptr;
    DialogItem* focusItem = nullptr;
    int32_t marginX = 2;
    int32_t marginY = 1;
};

class DialogItem : public ModuleObject {
public:
    virtual ~DialogItem();
    // After a committing button closed the dialog.
    virtual void commit() {}
    // Before the dialog is shown.
    virtual void prepare() {}

    void addFlags(DWORD flags) { record->Flags |= flags; }
    FarDialogItem* itemRecord() const { return record; }

    DialogBuilder* builder;
    bool owned = false;
    FarDialogItem* record;  // inside the builder's records; re-pointed whenever they move
    bool commits = false;

protected:
    // message < 0: no text.
    DialogItem(DialogBuilder* builder, int type, int message = -1);
};

// Horizontal position meaning "on the row of the previous button".
constexpr int kSameRow = 0x4000;

class FrameItem : public DialogItem {
public:
    FrameItem(DialogBuilder* builder, int x1, int y1, int x2, int y2, int titleMessage);
};

class TextItem : public DialogItem {
public:
    // x1 -1: placed by the layout; kSameRow: beside the previous item.
    TextItem(DialogBuilder* builder, int message, int x1);
};

class SeparatorItem : public DialogItem {
public:
    explicit SeparatorItem(DialogBuilder* builder);
};

class CheckBoxItem : public DialogItem {
public:
    CheckBoxItem(DialogBuilder* builder, int message, uint8_t* option);
    void commit() override;

    uint8_t* option;
};

class ButtonItem : public DialogItem {
public:
    // x1 -1: placed by the layout; kSameRow: on the previous button's row.
    ButtonItem(DialogBuilder* builder, int message, int x1);
};
