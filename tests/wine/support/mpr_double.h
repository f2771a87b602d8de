// Control surface of our mpr.dll test double (tools/mpr_double), the network provider as the
// plug-in asks it: drive letters connected to remote names, and the answers of failing ones.
// A test in the same process reaches it through the loaded "mpr" module.
#pragma once

#include <windows.h>

#include <string>

extern "C" {

// No drive connected, no failures, no calls seen.
typedef void(WINAPI* MprDoubleResetFn)(void);
// The drive ("Z:") stands for remote (ANSI), e.g. "\\\\SERVER\\SHARE".
typedef void(WINAPI* MprDoubleConnectFn)(const char* drive, const char* remote);
// The same in UTF-16: the W calls give remote as it is, the A calls in the ANSI code page.
typedef void(WINAPI* MprDoubleConnectWFn)(const wchar_t* drive, const wchar_t* remote);
// Both calls answer error for the drive (ERROR_CONNECTION_UNAVAIL, ...).
typedef void(WINAPI* MprDoubleFailFn)(const char* drive, DWORD error);
// Every WNetGetUniversalNameA answers code (0: as the drives say).
typedef void(WINAPI* MprDoubleUniversalResultFn)(DWORD code);
// The calls since the reset, one line each: "WNetGetUniversalNameA(Z:\)",
// "WNetGetConnectionA(Z:)", the W calls' arguments in UTF-8.
// Returns the length of the whole text; copies as much as fits, terminated.
typedef DWORD(WINAPI* MprDoubleCallsFn)(char* buffer, DWORD size);

typedef DWORD(WINAPI* WNetGetUniversalNameAFn)(LPCSTR localPath, DWORD infoLevel, LPVOID buffer,
                                               LPDWORD bufferSize);
typedef DWORD(WINAPI* WNetGetConnectionAFn)(LPCSTR localName, LPSTR remoteName, LPDWORD length);

}  // extern "C"

// The control functions of the double loaded in this process; all null when the module named
// "mpr" is not our double (or is not loaded: call LoadLibraryA("mpr") first).
struct MprDouble {
    MprDoubleResetFn reset = nullptr;
    MprDoubleConnectFn connect = nullptr;
    MprDoubleConnectWFn connectWide = nullptr;
    MprDoubleFailFn fail = nullptr;
    MprDoubleUniversalResultFn universalResult = nullptr;
    MprDoubleCallsFn callsFn = nullptr;

    explicit operator bool() const {
        return reset && connect && connectWide && fail && universalResult && callsFn;
    }
    std::string calls() const {
        if (!callsFn) return std::string();
        std::string text(callsFn(nullptr, 0) + 1, '\0');
        callsFn(&text[0], static_cast<DWORD>(text.size()));
        text.resize(text.size() - 1);
        return text;
    }
};

inline MprDouble mprDouble() {
    typedef void (*AnyFunction)();
    MprDouble api;
    HMODULE module = GetModuleHandleA("mpr");
    if (!module) return api;
    auto find = [module](const char* name) {
        return reinterpret_cast<AnyFunction>(GetProcAddress(module, name));
    };
    api.reset = reinterpret_cast<MprDoubleResetFn>(find("MprDoubleReset"));
    api.connect = reinterpret_cast<MprDoubleConnectFn>(find("MprDoubleConnect"));
    api.connectWide = reinterpret_cast<MprDoubleConnectWFn>(find("MprDoubleConnectW"));
    api.fail = reinterpret_cast<MprDoubleFailFn>(find("MprDoubleFail"));
    api.universalResult =
        reinterpret_cast<MprDoubleUniversalResultFn>(find("MprDoubleUniversalResult"));
    api.callsFn = reinterpret_cast<MprDoubleCallsFn>(find("MprDoubleCalls"));
    if (!api) api = MprDouble();
    return api;
}
