// A growable list of texts handed to the host by GetPluginInfo; the list owns its copies.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"

#include <stdint.h>

class StringList : public ModuleObject {
public:
    explicit StringList(int32_t growthStep);
    ~StringList();
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    void append(const char* text);  // copies the text; null is stored as ""
    void release();

    const char* const* texts() const { return elements.data(); }
    int32_t size() const { return elements.size(); }

private:
    ModuleVector<char*> elements;
};
