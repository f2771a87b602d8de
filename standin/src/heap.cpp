// The process heap over malloc. Each block carries a header with its size, so that
// HeapReAlloc can zero the added bytes, and a mark that catches foreign pointers.
#include "internal.h"

#include <standin/control.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

constexpr uint32_t kLiveMark = 0x48454150;  // "HEAP"
constexpr uint32_t kFreedMark = 0x46524545;  // "FREE"

struct alignas(16) Header {
    size_t size;
    uint32_t mark;
};

int gProcessHeap;  // its address is the heap's handle
long gLiveBlocks = 0;
long gAllocCalls = 0;  // HeapAlloc and HeapReAlloc calls, never reset
long gAllocations = 0;
long gFailCountdown = 0;
SIZE_T gLargestRequest = 0;
bool gFailAfter = false;
bool gExhausted = false;

// Counts one allocation call of bytes; true when it is to give no block.
bool refuseAllocation(SIZE_T bytes) {
    ++gAllocations;
    if (bytes > gLargestRequest) gLargestRequest = bytes;
    if (gExhausted) return true;
    if (gFailCountdown <= 0 || --gFailCountdown != 0) return false;
    gExhausted = gFailAfter;
    return true;
}

Header* headerOf(LPVOID block, const char* caller) {
    Header* header = static_cast<Header*>(block) - 1;
    if (header->mark == kFreedMark) {
        fprintf(stderr, "standin: %s of a block already freed\n", caller);
        standin_internal::fatal("heap misuse");
    }
    if (header->mark != kLiveMark) {
        fprintf(stderr, "standin: %s of a block not from the process heap\n", caller);
        standin_internal::fatal("heap misuse");
    }
    return header;
}

void checkHeap(HANDLE heap, const char* caller) {
    if (heap != &gProcessHeap) {
        fprintf(stderr, "standin: %s on a heap other than the process heap\n", caller);
        standin_internal::fatal("heap misuse");
    }
}

}  // namespace

namespace standin_internal {

void resetHeapFaults() {
    gAllocations = 0;
    gLargestRequest = 0;
    gFailCountdown = 0;
    gFailAfter = false;
    gExhausted = false;
}

void fatal(const char* what) {
    fprintf(stderr, "standin: fatal: %s\n", what);
    abort();
}

}  // namespace standin_internal

namespace standin {

long liveHeapBlocks() { return gLiveBlocks; }
long heapAllocCalls() { return gAllocCalls; }

long heapAllocations() { return gAllocations; }
SIZE_T largestHeapRequest() { return gLargestRequest; }

void failHeapAllocation(long nth, bool andAfter) {
    gFailCountdown = nth;
    gFailAfter = andAfter;
    gExhausted = false;
}

}  // namespace standin

extern "C" {

HANDLE WINAPI GetProcessHeap(void) { return &gProcessHeap; }

LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    checkHeap(heap, "HeapAlloc");
    ++gAllocCalls;
    if (refuseAllocation(bytes)) return nullptr;
    Header* header = static_cast<Header*>(malloc(sizeof(Header) + bytes));
    if (!header) return nullptr;
    header->size = bytes;
    header->mark = kLiveMark;
    if (flags & HEAP_ZERO_MEMORY)
        memset(header + 1, 0, bytes);
    else
        memset(header + 1, 0xCD, bytes);  // like a debug heap: nobody relies on the contents
    ++gLiveBlocks;
    return header + 1;
}

LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes) {
    checkHeap(heap, "HeapReAlloc");
    if (!block) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ++gAllocCalls;
    Header* header = headerOf(block, "HeapReAlloc");
    if (refuseAllocation(bytes)) return nullptr;
    size_t oldSize = header->size;
    Header* moved = static_cast<Header*>(realloc(header, sizeof(Header) + bytes));
    if (!moved) return nullptr;
    moved->size = bytes;
    if (bytes > oldSize) {
        memset(reinterpret_cast<char*>(moved + 1) + oldSize,
               (flags & HEAP_ZERO_MEMORY) ? 0 : 0xCD, bytes - oldSize);
    }
    return moved + 1;
}

BOOL WINAPI HeapFree(HANDLE heap, DWORD flags, LPVOID block) {
    checkHeap(heap, "HeapFree");
    if (!block) return TRUE;
    Header* header = headerOf(block, "HeapFree");
    header->mark = kFreedMark;
    free(header);
    --gLiveBlocks;
    return TRUE;
}

}  // extern "C"
