// The clipboard and global memory. A block handed to SetClipboardData belongs to the
// clipboard from then on; the clipboard frees it when the format is replaced or emptied.
#include "internal.h"

#include <standin/control.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace standin_internal;

namespace {

// Stands in for the Win32 clipboard and global memory, with its whole state in one Clipboard
// object reached through clip(). GlobalAlloc enters a block in the blocks map under its handle,
// and SetClipboardData marks that block as owned by the clipboard and files it under a format.
// Replacing or emptying a format goes through dropFormat, which frees the block too.
// EmptyClipboard, SetClipboardData and CloseClipboard fail unless OpenClipboard has succeeded
// first, while the functions in namespace standin work on the same state without that check.
constexpr DWORD kErrorInvalidHandle = 6;
constexpr DWORD kErrorNotLocked = 158;
constexpr DWORD kErrorClipboardNotOpen = 1418;

struct Block {
    UINT flags;
    size_t size;
    char* data;
    int locks;
    bool clipboardOwned;
    char* token;  // what a movable block's handle points at, never the data
};

struct Clipboard {
    std::map<HGLOBAL, Block> blocks;
    std::map<UINT, HGLOBAL> formats;
    // Holds the keys of formats, each once, in the order they were placed. Code that adds a format
    // calls dropFormat first, which keeps duplicates out.
    std::vector<UINT> order;
    bool open = false;
    int heldTries = 0;  // -1: held until let go
    int openCalls = 0;
    int allocCountdown = 0;
    int lockCountdown = 0;
    UINT refusedFormat = 0;
    int setCountdown = 0;
    int setCalls = 0;
};

// The object is never destroyed, so calls made from static destructors at exit still find it.
Clipboard& clip() {
    static Clipboard* instance = new Clipboard;  // lives as long as the process
    return *instance;
}

// Counts calls towards one injected failure. With 2, the first call leaves 1 and returns false,
// the second reaches 0 and returns true, and later calls return false because 0 means switched
// off.
bool countDown(int& countdown) {
    if (countdown <= 0) return false;
    return --countdown == 0;
}

void freeBlock(HGLOBAL handle) {
    Clipboard& c = clip();
    auto it = c.blocks.find(handle);
    if (it == c.blocks.end()) return;
    free(it->second.data);
    free(it->second.token);
    c.blocks.erase(it);
}

// The format is taken by value because EmptyClipboard passes a key out of the very map entry
// erased here. A format placed with null memory has no block to free.
void dropFormat(UINT format) {
    Clipboard& c = clip();
    auto it = c.formats.find(format);
    if (it == c.formats.end()) return;
    if (it->second) freeBlock(it->second);
    c.formats.erase(it);
    c.order.erase(std::remove(c.order.begin(), c.order.end(), format), c.order.end());
}

HGLOBAL newBlock(UINT flags, size_t bytes) {
    // At least one byte is allocated, so an empty fixed block still has a handle of its own; size
    // keeps the requested 0.
    char* data = static_cast<char*>(malloc(bytes ? bytes : 1));
    memset(data, (flags & GMEM_ZEROINIT) ? 0 : 0xCD, bytes);  // nobody relies on the contents
    Block block{flags, bytes, data, 0, false, nullptr};
    HGLOBAL handle = data;
    // A movable block gets a separate one-byte allocation as its handle, so using the handle as a
    // pointer without GlobalLock does not reach the data. A fixed block's handle is its data
    // pointer.
    if (flags & GMEM_MOVEABLE) {
        block.token = static_cast<char*>(malloc(1));
        handle = block.token;
    }
    clip().blocks[handle] = block;
    return handle;
}

// The pointer stays valid while other blocks come and go, since map entries do not move.
// SetClipboardData relies on this when it drops the old format's block after finding the new one.
Block* findBlock(HGLOBAL handle) {
    auto it = clip().blocks.find(handle);
    return it == clip().blocks.end() ? nullptr : &it->second;
}

// The calls that need the clipboard opened fail without it, as the system's do.
bool isOpen(const Clipboard& c) {
    if (!c.open) SetLastError(kErrorClipboardNotOpen);
    return c.open;
}

}  // namespace

namespace standin_internal {

// Frees every block, including those a caller still holds, before the maps are replaced; the maps
// hold raw pointers and would otherwise leak them.
void resetClipboard() {
    Clipboard& c = clip();
    while (!c.blocks.empty()) freeBlock(c.blocks.begin()->first);
    c = Clipboard();
}

}  // namespace standin_internal

namespace standin {

void failOpenClipboard(bool fail) { clip().heldTries = fail ? -1 : 0; }

// With 2, the next two OpenClipboard calls fail and the third succeeds. It shares its field with
// failOpenClipboard, so the later call wins.
void holdClipboard(int tries) { clip().heldTries = tries; }

int openClipboardCalls() { return clip().openCalls; }

void failGlobalAlloc(int nth) { clip().allocCountdown = nth; }

void failGlobalLock(int nth) { clip().lockCountdown = nth; }

bool clipboardHas(UINT format) { return clip().formats.count(format) != 0; }

// Returns the block's full size, any terminator included. A missing format and one without data
// both give an empty string.
std::string clipboardData(UINT format) {
    auto it = clip().formats.find(format);
    if (it == clip().formats.end() || !it->second) return std::string();
    const Block* block = findBlock(it->second);
    return block ? std::string(block->data, block->size) : std::string();
}

std::vector<UINT> clipboardFormats() { return clip().order; }

// Places data as if another program had: no open clipboard is needed, and neither the call
// counters nor the injected failures are touched. No terminator is added.
void setClipboardText(UINT format, const std::string& bytes) {
    dropFormat(format);
    HGLOBAL handle = newBlock(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    Block* block = findBlock(handle);
    memcpy(block->data, bytes.data(), bytes.size());
    block->clipboardOwned = true;
    clip().formats[format] = handle;
    clip().order.push_back(format);
}

bool clipboardOpen() { return clip().open; }

long liveGlobalBlocks() {
    long count = 0;
    for (const auto& entry : clip().blocks)
        if (!entry.second.clipboardOwned) ++count;
    return count;
}

long clipboardGlobalBlocks() {
    long count = 0;
    for (const auto& entry : clip().blocks)
        if (entry.second.clipboardOwned) ++count;
    return count;
}

void failClipboardFormat(UINT format) { clip().refusedFormat = format; }

void failSetClipboardData(int nth) { clip().setCountdown = nth; }

int setClipboardDataCalls() { return clip().setCalls; }

// Fixed blocks do not show up here, because GlobalLock counts locks for movable blocks only.
long lockedGlobalBlocks() {
    long count = 0;
    for (const auto& entry : clip().blocks)
        if (entry.second.locks > 0) ++count;
    return count;
}

}  // namespace standin

extern "C" {

BOOL WINAPI OpenClipboard(HWND owner) {
    Clipboard& c = clip();
    ++c.openCalls;
    if (c.heldTries != 0) {  // busy: another window holds it
        if (c.heldTries > 0) --c.heldTries;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.open = true;
    return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
    Clipboard& c = clip();
    if (!isOpen(c)) return FALSE;
    while (!c.formats.empty()) dropFormat(c.formats.begin()->first);
    c.order.clear();
    return TRUE;
}

// Ownership passes only at the end, so after any failure the caller still has to free the memory.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory) {
    Clipboard& c = clip();
    if (!isOpen(c)) return nullptr;
    ++c.setCalls;
    bool refused = c.refusedFormat != 0 && format == c.refusedFormat;
    // Runs even when the format is already refused, so the countdown advances on each call made
    // with the clipboard open.
    if (countDown(c.setCountdown)) refused = true;
    if (refused) {  // as when the system cannot copy or keep the data
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Null memory is accepted and places a format without data; success then returns null as well.
    Block* block = memory ? findBlock(memory) : nullptr;
    if (memory && !block) {
        SetLastError(kErrorInvalidHandle);
        return nullptr;
    }
    if (block && block->clipboardOwned) {  // already the clipboard's, under another format
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    dropFormat(format);
    if (block) block->clipboardOwned = true;
    c.formats[format] = memory;
    c.order.push_back(format);
    return memory;
}

BOOL WINAPI CloseClipboard(void) {
    Clipboard& c = clip();
    if (!isOpen(c)) return FALSE;
    c.open = false;
    return TRUE;
}

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (countDown(clip().allocCountdown)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return newBlock(flags, bytes);
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
    Block* block = findBlock(memory);
    if (!block) {
        SetLastError(kErrorInvalidHandle);
        return nullptr;
    }
    // Reached only for a valid handle, so failed lookups do not use up the countdown.
    if (countDown(clip().lockCountdown)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (block->flags & GMEM_MOVEABLE) ++block->locks;
    return block->data;
}

// The last unlock returns FALSE with NO_ERROR, so callers need the error code to tell it from a
// failure. After two locks, the calls give TRUE, then FALSE with NO_ERROR, then FALSE with
// kErrorNotLocked.
BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    Block* block = findBlock(memory);
    if (!block) {
        SetLastError(kErrorInvalidHandle);
        return FALSE;
    }
    if (!(block->flags & GMEM_MOVEABLE)) return TRUE;
    if (block->locks == 0) {
        SetLastError(kErrorNotLocked);
        return FALSE;
    }
    if (--block->locks > 0) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    Block* block = findBlock(memory);
    if (!block) {
        SetLastError(kErrorInvalidHandle);
        return memory;
    }
    // The format entry goes before the block, so that formats never keeps a handle to freed
    // memory. The loop must stop after the erase, which invalidates the iterator.
    if (block->clipboardOwned) {  // the clipboard loses the data, as it would on Windows
        Clipboard& c = clip();
        for (auto it = c.formats.begin(); it != c.formats.end(); ++it) {
            if (it->second == memory) {
                c.order.erase(std::remove(c.order.begin(), c.order.end(), it->first),
                              c.order.end());
                c.formats.erase(it);
                break;
            }
        }
    }
    freeBlock(memory);
    return nullptr;
}

}  // extern "C"
