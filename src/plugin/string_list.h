// A growable list of texts handed to the host by GetPluginInfo; the list owns its copies.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"

#include <windows.h>

#include <stdint.h>

template <class C>
class BasicStringList : public ModuleObject {
public:
    explicit BasicStringList(int32_t growthStep);
    ~BasicStringList();
    BasicStringList(const BasicStringList&) = delete;
    BasicStringList& operator=(const BasicStringList&) = delete;

    void append(const C* text);  // copies the text; null is stored as ""
    void release();

    const C* const* texts() const { return elements.data(); }
    int32_t size() const { return elements.size(); }

private:
    ModuleVector<C*> elements;
};
extern template class BasicStringList<char>;
extern template class BasicStringList<WCHAR>;
using StringList = BasicStringList<char>;
using WideStringList = BasicStringList<WCHAR>;
