// Another program holding the clipboard: a thread with a window of its own opens it and keeps
// it open until letGo (or the end of the scope).
#pragma once

#include <windows.h>

namespace wc {

class ClipboardHolder {
public:
    ClipboardHolder()
        : opened_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          thread_(CreateThread(nullptr, 0, &ClipboardHolder::hold, this, 0, nullptr)) {
        if (thread_) WaitForSingleObject(opened_, INFINITE);
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    ~ClipboardHolder() {
        letGo();
        CloseHandle(opened_);
        CloseHandle(release_);
    }

    // True once the other thread has the clipboard open.
    bool holding() const { return thread_ && holding_; }
    void letGo() {
        if (!thread_) return;
        SetEvent(release_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }

private:
    static DWORD WINAPI hold(void* param) {
        ClipboardHolder* self = static_cast<ClipboardHolder*>(param);
        HWND window = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      nullptr, nullptr);
        self->holding_ = window && OpenClipboard(window) != 0;
        SetEvent(self->opened_);
        WaitForSingleObject(self->release_, INFINITE);
        if (self->holding_) CloseClipboard();
        if (window) DestroyWindow(window);
        return 0;
    }

    HANDLE opened_;
    HANDLE release_;
    HANDLE thread_;
    bool holding_ = false;
};

}  // namespace wc
