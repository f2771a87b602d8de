// A host dialog assembled from item objects: the builder lays them out, shows the dialog and
// lets the items take their states back.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "plugin/host.h"
#include "plugin/text_store.h"

#include <stdint.h>

template <class C>
class BasicDialogItem;

template <class C>
class BasicDialogBuilder : public ModuleObject {
public:
    // Makes the builder's own frame, item 0, titled by the message.
    BasicDialogBuilder(BasicHost<C>& host, int titleMessage, const char* helpTopic);
    ~BasicDialogBuilder();
    BasicDialogBuilder(const BasicDialogBuilder&) = delete;
    BasicDialogBuilder& operator=(const BasicDialogBuilder&) = delete;

    // The item that closed the dialog, or null when it was cancelled.
    BasicDialogItem<C>* run();

private:
    friend class BasicDialogItem<C>;
    friend struct BuilderPeek;  // the tests' view of what was gathered
    BasicDialogEntry<C>* append(BasicDialogItem<C>* item);
    void forget(BasicDialogItem<C>* item);
    void layOut();

    BasicHost<C>& host;
    TextStore<C> texts;
    ModuleVector<BasicDialogEntry<C>> records;
    ModuleVector<BasicDialogItem<C>*> items;
    const char* helpTopic;
    BasicDialogItem<C>* defaultItem = nullptr;
    BasicDialogItem<C>* focusItem = nullptr;
    int32_t marginX = 2;
    int32_t marginY = 1;
};

template <class C>
class BasicDialogItem : public ModuleObject {
public:
    virtual ~BasicDialogItem();
    // After a committing button closed the dialog.
    virtual void commit() {}
    // Before the dialog is shown.
    virtual void prepare() {}

    // kItemDisabled and the other item flags.
    void addFlags(unsigned flags) { record->flags |= flags; }

    BasicDialogBuilder<C>* builder;
    bool owned = false;
    BasicDialogEntry<C>* record;  // inside the builder's records; re-pointed whenever they move
    bool commits = false;

protected:
    // message < 0: no text.
    BasicDialogItem(BasicDialogBuilder<C>* builder, DialogKind kind, int message = -1);
};

// Horizontal position meaning "on the row of the previous button".
constexpr int kSameRow = 0x4000;

template <class C>
class BasicFrameItem : public BasicDialogItem<C> {
public:
    BasicFrameItem(BasicDialogBuilder<C>* builder, int x1, int y1, int x2, int y2,
                   int titleMessage);
};

template <class C>
class BasicTextItem : public BasicDialogItem<C> {
public:
    // x1 -1: placed by the layout; kSameRow: beside the previous item.
    BasicTextItem(BasicDialogBuilder<C>* builder, int message, int x1);
};

template <class C>
class BasicSeparatorItem : public BasicDialogItem<C> {
public:
    explicit BasicSeparatorItem(BasicDialogBuilder<C>* builder);
};

template <class C>
class BasicCheckBoxItem : public BasicDialogItem<C> {
public:
    BasicCheckBoxItem(BasicDialogBuilder<C>* builder, int message, uint8_t* option);
    void commit() override;

    uint8_t* option;
};

template <class C>
class BasicButtonItem : public BasicDialogItem<C> {
public:
    // x1 -1: placed by the layout; kSameRow: on the previous button's row.
    BasicButtonItem(BasicDialogBuilder<C>* builder, int message, int x1);
};

extern template class BasicDialogBuilder<char>;
extern template class BasicDialogBuilder<WCHAR>;
extern template class BasicDialogItem<char>;
extern template class BasicDialogItem<WCHAR>;
extern template class BasicFrameItem<char>;
extern template class BasicFrameItem<WCHAR>;
extern template class BasicTextItem<char>;
extern template class BasicTextItem<WCHAR>;
extern template class BasicSeparatorItem<char>;
extern template class BasicSeparatorItem<WCHAR>;
extern template class BasicCheckBoxItem<char>;
extern template class BasicCheckBoxItem<WCHAR>;
extern template class BasicButtonItem<char>;
extern template class BasicButtonItem<WCHAR>;

using DialogBuilder = BasicDialogBuilder<char>;
using DialogItem = BasicDialogItem<char>;
using FrameItem = BasicFrameItem<char>;
using TextItem = BasicTextItem<char>;
using SeparatorItem = BasicSeparatorItem<char>;
using CheckBoxItem = BasicCheckBoxItem<char>;
using ButtonItem = BasicButtonItem<char>;
