// netapi32.dll of the tests: NetShareEnum at level 2 over a scripted share list, and
// NetApiBufferFree with buffer accounting. Never shipped.
//
// Scripting, in the same process: the NetDouble* exports (tests/wine/support/netapi_double.h).
// Whole runs: RAVELIN_NETAPI_SHARES names a UTF-8 file read at the first listing call after the
// DLL is loaded. Each line is NAME|TYPE|PATH (TYPE decimal or 0x hex; "NAME|TYPE" with no third
// field gives a null path); "!result N" makes every listing call fail with N, "!chunk N" hands
// out at most N entries per call; empty lines and lines starting with '#' are skipped. A path
// starting with '/' is taken as a Unix path (Z: is put before it).
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "../../tests/wine/support/netapi_double.h"

namespace {

const DWORD kErrorInvalidLevel = 124;

struct Share {
    std::wstring name;
    std::wstring path;
    DWORD type = 0;
    bool nullName = false;
    bool nullPath = false;
};

struct State {
    std::vector<Share> shares;
    DWORD result = 0;
    DWORD chunk = 0;
    bool scriptHandled = false;
    NetDoubleCounts counts = {};
    std::set<void*> buffers;
};

// Made anew each time the DLL is loaded: a fresh load reads the script file again.
State gState;

State& state() { return gState; }

std::wstring fromUtf8(const std::string& text) {
    if (text.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

std::string trimLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

DWORD parseNumber(const std::string& text) {
    return static_cast<DWORD>(strtoul(text.c_str(), nullptr, 0));
}

void applyScriptLine(State& s, const std::string& raw) {
    std::string line = trimLine(raw);
    if (line.empty() || line[0] == '#') return;
    if (line.compare(0, 8, "!result ") == 0) {
        s.result = parseNumber(line.substr(8));
        return;
    }
    if (line.compare(0, 7, "!chunk ") == 0) {
        s.chunk = parseNumber(line.substr(7));
        return;
    }
    size_t bar1 = line.find('|');
    if (bar1 == std::string::npos) return;
    size_t bar2 = line.find('|', bar1 + 1);
    Share share;
    share.name = fromUtf8(line.substr(0, bar1));
    if (bar2 == std::string::npos) {
        share.type = parseNumber(line.substr(bar1 + 1));
        share.nullPath = true;
    } else {
        share.type = parseNumber(line.substr(bar1 + 1, bar2 - bar1 - 1));
        share.path = fromUtf8(line.substr(bar2 + 1));
    }
    s.shares.push_back(share);
}

void loadScriptOnce(State& s) {
    if (s.scriptHandled) return;
    s.scriptHandled = true;
    char file[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA("RAVELIN_NETAPI_SHARES", file, sizeof(file));
    if (n == 0 || n >= sizeof(file)) return;
    std::string path = file;
    if (path[0] == '/') path = "Z:" + path;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    std::string content;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(h, chunk, sizeof(chunk), &got, nullptr) && got > 0) content.append(chunk, got);
    CloseHandle(h);
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) content.erase(0, 3);
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        applyScriptLine(s, content.substr(start, end - start));
        start = end + 1;
    }
    s.counts.scriptLoaded = 1;
}

// One block: the records, then every text they point at.
BYTE* buildBuffer(const std::vector<Share>& shares, size_t first, size_t count) {
    size_t bytes = count * sizeof(NetDoubleShareInfo2);
    for (size_t i = first; i < first + count; ++i) {
        bytes += (shares[i].name.size() + 1 + shares[i].path.size() + 1 + 1) * sizeof(wchar_t);
    }
    BYTE* block = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes));
    if (!block) return nullptr;
    NetDoubleShareInfo2* records = reinterpret_cast<NetDoubleShareInfo2*>(block);
    wchar_t* text = reinterpret_cast<wchar_t*>(block + count * sizeof(NetDoubleShareInfo2));
    auto place = [&text](const std::wstring& value) {
        wchar_t* at = text;
        value.copy(at, value.size());
        at[value.size()] = 0;
        text += value.size() + 1;
        return at;
    };
    for (size_t i = 0; i < count; ++i) {
        const Share& share = shares[first + i];
        NetDoubleShareInfo2& record = records[i];
        record.netname = share.nullName ? nullptr : place(share.name);
        if (share.nullName) text += share.name.size() + 1;
        record.type = share.type;
        record.remark = place(std::wstring());
        record.permissions = 0;
        record.maxUses = 0xFFFFFFFFu;
        record.currentUses = 0;
        record.path = share.nullPath ? nullptr : place(share.path);
        if (share.nullPath) text += share.path.size() + 1;
        record.passwd = nullptr;
    }
    return block;
}

}  // namespace

extern "C" {

DWORD WINAPI NetShareEnum(wchar_t* server, DWORD level, BYTE** buffer, DWORD prefMaxLen,
                          DWORD* entriesRead, DWORD* totalEntries, DWORD* resumeHandle) {
    State& s = state();
    loadScriptOnce(s);
    s.counts.listCalls++;
    s.counts.lastLevel = level;
    s.counts.lastPrefMaxLen = prefMaxLen;
    s.counts.lastResumeIn = resumeHandle ? *resumeHandle : 0;
    s.counts.lastServerNull = server == nullptr ? 1 : 0;
    if (buffer) *buffer = nullptr;
    if (entriesRead) *entriesRead = 0;
    if (totalEntries) *totalEntries = 0;
    if (!buffer || !entriesRead || !totalEntries) return ERROR_INVALID_PARAMETER;
    if (s.result != 0) return s.result;
    if (level != 2) return kErrorInvalidLevel;

    size_t total = s.shares.size();
    size_t first = resumeHandle ? *resumeHandle : 0;
    if (first > total) first = total;
    size_t count = total - first;
    if (s.chunk != 0 && count > s.chunk) count = s.chunk;
    *totalEntries = static_cast<DWORD>(total);
    if (count > 0) {
        BYTE* block = buildBuffer(s.shares, first, count);
        if (!block) return ERROR_NOT_ENOUGH_MEMORY;
        s.buffers.insert(block);
        s.counts.liveBuffers++;
        *buffer = block;
    }
    *entriesRead = static_cast<DWORD>(count);
    if (resumeHandle) *resumeHandle = static_cast<DWORD>(first + count);
    return first + count < total ? ERROR_MORE_DATA : 0;
}

DWORD WINAPI NetApiBufferFree(void* buffer) {
    State& s = state();
    s.counts.freeCalls++;
    if (!buffer) return 0;
    if (s.buffers.erase(buffer) == 0) {
        s.counts.badFrees++;
        return ERROR_INVALID_PARAMETER;
    }
    s.counts.liveBuffers--;
    HeapFree(GetProcessHeap(), 0, buffer);
    return 0;
}

void WINAPI NetDoubleReset(void) {
    State& s = state();
    s.shares.clear();
    s.result = 0;
    s.chunk = 0;
    s.scriptHandled = true;
    LONG live = s.counts.liveBuffers;
    s.counts = NetDoubleCounts();
    s.counts.liveBuffers = live;  // buffers still out stay counted until they come back
}

void WINAPI NetDoubleAddShare(const wchar_t* name, DWORD type, const wchar_t* path) {
    Share share;
    share.nullName = name == nullptr;
    share.nullPath = path == nullptr;
    if (name) share.name = name;
    if (path) share.path = path;
    share.type = type;
    state().shares.push_back(share);
}

void WINAPI NetDoubleSetResult(DWORD code) { state().result = code; }

void WINAPI NetDoubleSetChunk(DWORD entries) { state().chunk = entries; }

void WINAPI NetDoubleCounters(NetDoubleCounts* counts) {
    if (counts) *counts = state().counts;
}

}  // extern "C"
