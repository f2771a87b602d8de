#include "plugin/string_list.h"

#include <string.h>

StringList::StringList(int32_t growthStep, bool ownsTexts)
    : growthStep(growthStep),
      elementSize(ownsTexts ? static_cast<int32_t>(sizeof(char*)) : 4),
      ownsTexts(ownsTexts) {}

StringList::~StringList() { release(); }

void StringList::grow() {
    if (count < capacity) return;
    capacity += growthStep;
    elements = moduleRealloc(elements, static_cast<size_t>(capacity) * elementSize);
}

void StringList::append(const char* text) {
    grow();
    if (!text) text = "";
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(moduleAlloc(size));
    memcpy(copy, text, size);
    static_cast<char**>(elements)[count++] = copy;
}

void StringList::appendNumber(int32_t number) {
    grow();
    static_cast<int32_t*>(elements)[count++] = number;
}

void StringList::release() {
    if (ownsTexts)
        for (int32_t i = 0; i < count; ++i) moduleFree(static_cast<char**>(elements)[i]);
    moduleFree(elements);
    elements = nullptr;
    count = 0;
    capacity = 0;
}
