#include "plugin/delivery.h"

#include "core/owners.h"
#include "plugin/help_topics.h"
#include "plugin/message_builder.h"

#include <windows.h>

#include <string.h>

namespace {

enum : UINT { kClipboardFlags = GMEM_MOVEABLE | GMEM_DDESHARE };

// Another program holding the clipboard mostly lets go within a moment: five tries over 100 ms.
constexpr int kOpenTries = 5;
constexpr DWORD kTryPause = 25;

bool openClipboard() {
    for (int tries = 1;; ++tries) {
        if (OpenClipboard(nullptr)) return true;
        if (tries == kOpenTries) return false;
        Sleep(kTryPause);
    }
}

// One clipboard format from a block of the given size; a block that cannot be had skips it.
template <class Fill>
void putFormat(UINT format, SIZE_T bytes, Fill fill) {
    UniqueGlobal block(GlobalAlloc(kClipboardFlags, bytes));
    if (!block) return;
    void* memory = GlobalLock(block.get());
    if (!memory) return;
    fill(memory);
    GlobalUnlock(block.get());
    // The system owns the block once it took it; a block it refused is still ours to free.
    if (SetClipboardData(format, block.get())) block.release();
}

}  // namespace

int CopyToClipboard(const char* text) {
    OSVERSIONINFOA version;
    memset(&version, 0, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);

    if (!text || !*text) return 1;
    int length = static_cast<int>(strlen(text));
    SIZE_T bytes = static_cast<SIZE_T>(length) + 1;

    if (!openClipboard()) return 0;
    EmptyClipboard();

    putFormat(CF_OEMTEXT, bytes, [&](void* memory) { memcpy(memory, text, bytes); });
    putFormat(CF_TEXT, bytes, [&](void* memory) {
        char* ansi = static_cast<char*>(memory);
        memcpy(ansi, text, bytes);
        OemToCharA(ansi, ansi);
    });
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        putFormat(CF_UNICODETEXT, bytes * 2, [&](void* memory) {
            MultiByteToWideChar(CP_OEMCP, 0, text, -1, static_cast<LPWSTR>(memory), length + 1);
        });
    }

    CloseClipboard();
    return 1;
}
