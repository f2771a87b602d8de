// The growable lists handed to the host by GetPluginInfo.
#pragma once

#include "core/module_heap.h"

#include <stdint.h>

class StringList : public ModuleObject {
public:
    StringList(int32_t growthStep, bool ownsTexts);
    ~StringList();
    void append(const char* text);  // the text lists copy the text; null is stored as ""
    void appendNumber(int32_t number);
    void release();

    const char* const* texts() const { return static_cast<const char* const*>(elements); }
    int32_t* numbers() const { return static_cast<int32_t*>(elements); }
    int32_t size() const { return count; }

private:
    void grow();

    void* elements = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t growthStep;
    int32_t elementSize;
    bool ownsTexts;
};
