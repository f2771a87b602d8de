// The listing's texts on the byte road: converted to the ANSI code page.
#include "enumerators/net_share_enumerator.h"

SharedString listingText(const WCHAR* text, char*) {
    if (!text) return SharedString();
    // The code page of every other ANSI text of the module, whatever the thread's locale.
    const UINT codePage = CP_ACP;
    // A character the page lacks becomes "?", the mark of a lost one that matches nothing; a
    // UTF-8 page lacks none and takes no default character.
    const char* lostMark = "?";
    // Names and folders mostly fit a buffer on the stack: one conversion, no size asked first.
    char buffer[1024];
    int direct = WideCharToMultiByte(codePage, 0, text, -1, buffer, static_cast<int>(sizeof buffer),
                                     lostMark, nullptr);
    if (direct == 0 && GetLastError() == ERROR_INVALID_PARAMETER) {
        lostMark = nullptr;
        direct = WideCharToMultiByte(codePage, 0, text, -1, buffer, static_cast<int>(sizeof buffer),
                                     nullptr, nullptr);
    }
    if (direct > 0) return direct <= 1 ? SharedString() : SharedString(buffer, direct - 1);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return SharedString();
    int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, lostMark, nullptr);
    if (size <= 1) return SharedString();
    SharedString converted(nullptr, size);
    int written =
        WideCharToMultiByte(codePage, 0, text, -1, converted.buffer(), size, lostMark, nullptr);
    if (written <= 1) return SharedString();
    converted.releaseBuffer(written - 1);  // the count includes the terminator
    return converted;
}
