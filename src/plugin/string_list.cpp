#include "plugin/string_list.h"

#include <string.h>

StringList::StringList(int32_t growthStep) : growthStep(growthStep > 0 ? growthStep : 1) {}

StringList::~StringList() { release(); }

void StringList::grow() {
    if (count < capacity) return;
    // The capacity grows only once the array has: a failure leaves the list as it was.
    elements = static_cast<char**>(
        moduleRealloc(elements, static_cast<size_t>(capacity + growthStep) * sizeof(char*)));
    capacity += growthStep;
}

void StringList::append(const char* text) {
    grow();
    if (!text) text = "";
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(moduleAlloc(size));
    memcpy(copy, text, size);
    elements[count++] = copy;
}

void StringList::release() {
    for (int32_t i = 0; i < count; ++i) moduleFree(elements[i]);
    moduleFree(elements);
    elements = nullptr;
    count = 0;
    capacity = 0;
}
