#include "plugin/menu_builder.h"

#include <string.h>

namespace {
// The host draws at most this many characters of an item; Text keeps room for the zero.
constexpr size_t kMenuTextMax = 126;
}  // namespace

MenuBuilder::MenuBuilder(Host& host, int titleMessage, DWORD flags, const char* helpTopic)
    : host(host), title(host.message(titleMessage)), flags(flags), helpTopic(helpTopic) {}

MenuBuilder::~MenuBuilder() { moduleFree(items); }

FarMenuItem& MenuBuilder::appendRecord() {
    // One record more each time: menus here hold a handful of entries.
    items = static_cast<FarMenuItem*>(moduleRealloc(items, sizeof(FarMenuItem) * (count + 1)));
    FarMenuItem& record = items[count++];
    memset(&record, 0, sizeof record);
    return record;
}

int MenuBuilder::addItem(const char* text, int selected, int checked) {
    FarMenuItem& record = appendRecord();
    if (text) memcpy(record.Text, text, strnlen(text, kMenuTextMax));
    record.Selected = selected;
    record.Checked = checked;
    return count - 1;
}

int MenuBuilder::addSeparator() {
    appendRecord().Separator = 1;
    return count - 1;
}

int MenuBuilder::show() {
    MenuRequest request;
    request.flags = flags;
    request.title = title.data();
    request.helpTopic = helpTopic.data();
    request.items = items;
    request.itemCount = count;
    return host.menu(request);
}
