#include "core/module_heap.h"

#include <windows.h>

void* moduleAlloc(size_t size) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size); }

void* moduleRealloc(void* block, size_t size) {
    if (!block) return moduleAlloc(size);
    return HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, size);
}

void moduleFree(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}
