#include "plugin/menu_builder.h"

#include <string.h>

namespace {
// The host draws at most this many characters of an item; Text keeps room for the zero.
constexpr size_t kMenuTextMax = 126;
}  // namespace

MenuBuilder::MenuBuilder(Host& host, int titleMessage, DWORD flags, const char* helpTopic)
    : host(host), title(host.message(titleMessage)), flags(flags), helpTopic(helpTopic) {}

MenuBuilder::~MenuBuilder() = default;

FarMenuItem& MenuBuilder::appendRecord() { return items[items.appendZero()]; }

int MenuBuilder::addItem(const char* text, int selected, int checked) {
    FarMenuItem& record = appendRecord();
    if (text) memcpy(record.Text, text, strnlen(text, kMenuTextMax));
    record.Selected = selected;
    record.Checked = checked;
    return items.size() - 1;
}

int MenuBuilder::addSeparator() {
    appendRecord().Separator = 1;
    return items.size() - 1;
}

int MenuBuilder::show() {
    MenuRequest request;
    request.flags = flags;
    request.title = title.data();
    request.helpTopic = helpTopic.data();
    request.items = items.data();
    request.itemCount = items.size();
    return host.menu(request);
}
