#include "core/module_heap.h"

#include <windows.h>

void* moduleAlloc(size_t size) {
    void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
    if (!block) throw OutOfMemory();
    return block;
}

void moduleFree(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}
