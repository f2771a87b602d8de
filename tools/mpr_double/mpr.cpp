// mpr.dll of the tests: the network provider's WNetGetUniversalNameA/W (universal-name level) and
// WNetGetConnectionA/W over drive letters scripted through the MprDouble* exports
// (tests/wine/support/mpr_double.h), since Wine's provider knows no mapped drive. A letter it
// does not know answers ERROR_NOT_CONNECTED, as Wine's does. Never shipped.
//
// Wine's own DLLs that import mpr (wininet, below the XML component) find their two password
// calls here too, answering "not supported". With RAVELIN_MPR_REFUSE set in its environment
// the DLL refuses to load: a process without a provider.
#include <windows.h>

#include <map>
#include <string>

#include "../../tests/wine/support/mpr_double.h"

namespace {

const DWORD kNotSupported = 50;
const DWORD kMoreData = 234;
const DWORD kBadDevice = 1200;
const DWORD kNotConnected = 2250;
const DWORD kInvalidLevel = 124;
const DWORD kUniversalNameLevel = 1;

struct Drive {
    std::string remote;    // as the A calls give it: the ANSI code page's text
    std::wstring wide;     // as the W calls give it
    DWORD result = 0;
};

struct State {
    std::map<std::string, Drive> drives;  // by upper-case "X:"
    DWORD universalResult = 0;
    std::string calls;
};

State gState;

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The drive a local name or path begins with; null when none is scripted.
const Drive* driveOf(const std::string& name) {
    if (name.size() < 2 || name[1] != ':') return nullptr;
    auto it = gState.drives.find(upper(name.substr(0, 2)));
    return it == gState.drives.end() ? nullptr : &it->second;
}

bool isDriveName(const std::string& name) { return name.size() >= 2 && name[1] == ':'; }

std::wstring widened(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                static_cast<int>(wide.size()));
    wide.resize(n > 0 ? n : 0);
    return wide;
}

// ANSI text of a wide one, characters the code page lacks as '?' (as Windows gives A callers).
std::string narrowed(const std::wstring& text, UINT codePage = CP_ACP) {
    std::string bytes(text.size() * 4 + 1, '\0');
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &bytes[0],
                                static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(n > 0 ? n : 0);
    return bytes;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    char value[8];
    if (reason == DLL_PROCESS_ATTACH &&
        GetEnvironmentVariableA("RAVELIN_MPR_REFUSE", value, sizeof(value)) > 0)
        return FALSE;
    return TRUE;
}

// The universal name: the remote name and the path after the drive letter, as they stand.
DWORD WINAPI WNetGetUniversalNameA(LPCSTR localPath, DWORD infoLevel, LPVOID buffer,
                                   LPDWORD bufferSize) {
    std::string path = localPath ? localPath : "";
    gState.calls += "WNetGetUniversalNameA(" + path + ")\n";
    if (!localPath || !bufferSize) return ERROR_INVALID_PARAMETER;
    if (infoLevel != kUniversalNameLevel) return kInvalidLevel;
    if (gState.universalResult) return gState.universalResult;
    const Drive* drive = driveOf(path);
    if (!drive) return isDriveName(path) ? kNotConnected : kBadDevice;
    if (drive->result) return drive->result;
    std::string name = drive->remote + path.substr(2);
    DWORD needed = static_cast<DWORD>(sizeof(char*) + name.size() + 1);
    if (!buffer || *bufferSize < needed) {
        *bufferSize = needed;
        return kMoreData;
    }
    char* text = static_cast<char*>(buffer) + sizeof(char*);
    memcpy(text, name.c_str(), name.size() + 1);
    *static_cast<char**>(buffer) = text;
    *bufferSize = needed;
    return 0;
}

DWORD WINAPI WNetGetConnectionA(LPCSTR localName, LPSTR remoteName, LPDWORD length) {
    std::string name = localName ? localName : "";
    gState.calls += "WNetGetConnectionA(" + name + ")\n";
    if (!localName || !length) return ERROR_INVALID_PARAMETER;
    const Drive* drive = name.size() == 2 ? driveOf(name) : nullptr;
    if (!drive) return name.size() == 2 && isDriveName(name) ? kNotConnected : kBadDevice;
    if (drive->result) return drive->result;
    DWORD needed = static_cast<DWORD>(drive->remote.size() + 1);
    if (!remoteName || *length < needed) {
        *length = needed;
        return kMoreData;
    }
    memcpy(remoteName, drive->remote.c_str(), needed);
    return 0;
}

// The same answers in UTF-16 (the drive letter found by its ASCII form).
DWORD WINAPI WNetGetUniversalNameW(LPCWSTR localPath, DWORD infoLevel, LPVOID buffer,
                                   LPDWORD bufferSize) {
    std::wstring path = localPath ? localPath : L"";
    gState.calls += "WNetGetUniversalNameW(" + narrowed(path, CP_UTF8) + ")\n";
    if (!localPath || !bufferSize) return ERROR_INVALID_PARAMETER;
    if (infoLevel != kUniversalNameLevel) return kInvalidLevel;
    if (gState.universalResult) return gState.universalResult;
    std::string ascii = narrowed(path.substr(0, 2));
    const Drive* drive = driveOf(ascii);
    if (!drive) return isDriveName(ascii) ? kNotConnected : kBadDevice;
    if (drive->result) return drive->result;
    std::wstring name = drive->wide + path.substr(2);
    DWORD needed = static_cast<DWORD>(sizeof(wchar_t*) + (name.size() + 1) * sizeof(wchar_t));
    if (!buffer || *bufferSize < needed) {
        *bufferSize = needed;
        return kMoreData;
    }
    wchar_t* text = reinterpret_cast<wchar_t*>(static_cast<char*>(buffer) + sizeof(wchar_t*));
    memcpy(text, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    *static_cast<wchar_t**>(buffer) = text;
    *bufferSize = needed;
    return 0;
}

// length counts characters, the terminator included.
DWORD WINAPI WNetGetConnectionW(LPCWSTR localName, LPWSTR remoteName, LPDWORD length) {
    std::wstring name = localName ? localName : L"";
    gState.calls += "WNetGetConnectionW(" + narrowed(name, CP_UTF8) + ")\n";
    if (!localName || !length) return ERROR_INVALID_PARAMETER;
    std::string ascii = narrowed(name);
    const Drive* drive = name.size() == 2 ? driveOf(ascii) : nullptr;
    if (!drive) return name.size() == 2 && isDriveName(ascii) ? kNotConnected : kBadDevice;
    if (drive->result) return drive->result;
    DWORD needed = static_cast<DWORD>(drive->wide.size() + 1);
    if (!remoteName || *length < needed) {
        *length = needed;
        return kMoreData;
    }
    memcpy(remoteName, drive->wide.c_str(), needed * sizeof(wchar_t));
    return 0;
}

// Password caching, which wininet imports; nothing is cached here.
DWORD WINAPI WNetCachePassword(LPSTR resource, WORD resourceLength, LPSTR password,
                               WORD passwordLength, BYTE type, WORD flags) {
    return kNotSupported;
}

DWORD WINAPI WNetGetCachedPassword(LPSTR resource, WORD resourceLength, LPSTR password,
                                   LPWORD passwordLength, BYTE type) {
    return kNotSupported;
}

void WINAPI MprDoubleReset(void) { gState = State(); }

void WINAPI MprDoubleConnect(const char* drive, const char* remote) {
    Drive& entry = gState.drives[upper(drive ? drive : "")];
    entry.remote = remote ? remote : "";
    entry.wide = widened(entry.remote);
    entry.result = 0;
}

void WINAPI MprDoubleConnectW(const wchar_t* drive, const wchar_t* remote) {
    Drive& entry = gState.drives[upper(narrowed(drive ? drive : L""))];
    entry.wide = remote ? remote : L"";
    entry.remote = narrowed(entry.wide);
    entry.result = 0;
}

void WINAPI MprDoubleFail(const char* drive, DWORD error) {
    gState.drives[upper(drive ? drive : "")].result = error;
}

void WINAPI MprDoubleUniversalResult(DWORD code) { gState.universalResult = code; }

DWORD WINAPI MprDoubleCalls(char* buffer, DWORD size) {
    const std::string& text = gState.calls;
    if (buffer && size > 0) {
        DWORD n = text.size() < size ? static_cast<DWORD>(text.size()) : size - 1;
        memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return static_cast<DWORD>(text.size());
}

}  // extern "C"
