// Gathers the parameters of one host menu and owns the records it hands to the host.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/shared_string.h"
#include "plugin/far_api.h"
#include "plugin/host.h"

class MenuBuilder : public ModuleObject {
public:
    // helpTopic may be null (no topic).
    MenuBuilder(Host& host, int titleMessage, DWORD flags, const char* helpTopic);
    ~MenuBuilder();
    MenuBuilder(const MenuBuilder&) = delete;
    MenuBuilder& operator=(const MenuBuilder&) = delete;

    // Both return the new record's index.
    int addItem(const char* text, int selected, int checked);
    int addSeparator();
    // The host's answer: the chosen index, negative when cancelled.
    int show();

    const FarMenuItem* menuItems() const { return items.data(); }
    int itemCount() const { return items.size(); }

private:
    FarMenuItem& appendRecord();

    Host& host;
    SharedString title;
    DWORD flags;
    SharedString helpTopic;
    ModuleVector<FarMenuItem> items;
};
