#include "core/module_heap.h"

#include <windows.h>

void* moduleAlloc(size_t size) {
    void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
    if (!block) throw OutOfMemory();
    return block;
}

// A failed HeapReAlloc leaves the block where and as it was.
void* moduleRealloc(void* block, size_t size) {
    if (!block) return moduleAlloc(size);
    void* moved = HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, size);
    if (!moved) throw OutOfMemory();
    return moved;
}

void moduleFree(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}
