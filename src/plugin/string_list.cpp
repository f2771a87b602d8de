#include "plugin/string_list.h"

#include <string.h>

StringList::StringList(int32_t growthStep) : elements(growthStep) {}

StringList::~StringList() { release(); }

void StringList::append(const char* text) {
    // The room first: a failure leaves the list as it was.
    elements.reserveOne();
    if (!text) text = "";
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(moduleAlloc(size));
    memcpy(copy, text, size);
    elements.append(copy);
}

void StringList::release() {
    for (int32_t i = 0; i < elements.size(); ++i) moduleFree(elements[i]);
    elements.clear();
}
