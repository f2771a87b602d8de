// Gathers the description of one host menu and owns its texts.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "plugin/host.h"
#include "plugin/text_store.h"

template <class C>
class BasicMenuBuilder : public ModuleObject {
public:
    // helpTopic may be null (no topic); flags: kMenuWrap.
    BasicMenuBuilder(BasicHost<C>& host, int titleMessage, unsigned flags, const char* helpTopic);
    BasicMenuBuilder(const BasicMenuBuilder&) = delete;
    BasicMenuBuilder& operator=(const BasicMenuBuilder&) = delete;

    // Both return the new item's index.
    int addItem(const C* text, int selected, int checked);
    int addSeparator();
    // The bottom line, a message of the language file.
    void setBottom(int message);
    void setBottomText(const C* text);
    // Virtual key codes ended by 0 that close the menu too; the array outlives show.
    void setBreakKeys(const int* keys) { breakKeys = keys; }
    // The host's answer: the chosen (or highlighted, for a break key) index, negative when
    // cancelled; breakCode, when given, gets the break key's index or -1.
    int show(int* breakCode = nullptr);

    const BasicMenuEntry<C>* menuItems() const { return items.data(); }

private:
    friend struct BuilderPeek;  // the tests' view of what was gathered
    BasicHost<C>& host;
    TextStore<C> texts;
    const C* title;
    unsigned flags;
    const char* helpTopic;
    const C* bottom = nullptr;
    const int* breakKeys = nullptr;
    ModuleVector<BasicMenuEntry<C>> items;
};
extern template class BasicMenuBuilder<char>;
extern template class BasicMenuBuilder<WCHAR>;
using MenuBuilder = BasicMenuBuilder<char>;
