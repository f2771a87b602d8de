// Our netapi32.dll double: it is the "netapi32" that a program run through wine-run loads (from
// the prefix's system folder), and it serves its scripted share list the way NetShareEnum hands
// out level-2 records.
#include "support/held_net_double.h"
#include "support/wine_check.h"

#include <string>
#include <vector>

namespace {

const DWORD kMaxPreferredLength = 0xFFFFFFFFu;
const DWORD kSpecial = 0x80000000u;

// The double held for the case, with the two listing calls it serves.
struct Loaded : HeldNetDouble {
    explicit Loaded(bool fresh = true) : HeldNetDouble(fresh) {
        if (!module) return;
        typedef void (*AnyFunction)();
        shareEnum = reinterpret_cast<NetShareEnumFn>(
            reinterpret_cast<AnyFunction>(GetProcAddress(module.get(), "NetShareEnum")));
        bufferFree = reinterpret_cast<NetApiBufferFreeFn>(
            reinterpret_cast<AnyFunction>(GetProcAddress(module.get(), "NetApiBufferFree")));
    }
    NetShareEnumFn shareEnum = nullptr;
    NetApiBufferFreeFn bufferFree = nullptr;
};

struct Listed {
    DWORD result;
    std::vector<std::wstring> names;
    std::vector<DWORD> types;
    std::vector<std::wstring> paths;  // "<null>" for a null path
    DWORD entriesRead;
    DWORD totalEntries;
    DWORD resume;
};

std::wstring text(const wchar_t* value) { return value ? std::wstring(value) : L"<null>"; }

Listed listOnce(const Loaded& api, DWORD resume) {
    Listed out = {};
    BYTE* buffer = nullptr;
    out.resume = resume;
    out.result = api.shareEnum(nullptr, 2, &buffer, kMaxPreferredLength, &out.entriesRead,
                               &out.totalEntries, &out.resume);
    LibraryBuffer<NetApiBufferFreeFn> owned;
    owned.setFree(api.bufferFree);
    owned.reset(buffer);
    const NetDoubleShareInfo2* records = reinterpret_cast<const NetDoubleShareInfo2*>(buffer);
    for (DWORD i = 0; buffer && i < out.entriesRead; ++i) {
        out.names.push_back(text(records[i].netname));
        out.types.push_back(records[i].type);
        out.paths.push_back(text(records[i].path));
    }
    return out;
}

std::string moduleFileName(HMODULE module) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, n);
}

std::string lower(std::string text) {
    if (!text.empty()) CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

}  // namespace

// The double stands where Windows keeps netapi32, and nothing of the tests' own is beside the
// program, where a search by name would look first.
TEST_CASE(loaded_by_name_is_the_double_in_the_system_folder) {
    Loaded api;
    REQUIRE(api.module);
    CHECK(api.shareEnum != nullptr);
    CHECK(api.bufferFree != nullptr);
    CHECK(static_cast<bool>(api.control));
    char system[MAX_PATH] = {};
    UINT length = GetSystemDirectoryA(system, MAX_PATH);
    REQUIRE(length > 0 && length < MAX_PATH);
    CHECK_EQ_STR(lower(moduleFileName(api.module.get())),
                 lower(std::string(system) + "\\netapi32.dll"));
    for (const char* file : {"netapi32.dll", "mpr.dll"})
        CHECK(GetFileAttributesA(wc::besideExe(file).c_str()) == INVALID_FILE_ATTRIBUTES);
}

TEST_CASE(level_2_records_with_special_types_and_null_paths) {
    Loaded api;
    REQUIRE(api.control);
    api.control.addShare(L"Docs", 0, L"C:\\Data\\Docs");
    api.control.addShare(L"ADMIN$", kSpecial, L"C:\\windows");
    api.control.addShare(L"IPC$", kSpecial | 3, nullptr);
    api.control.addShare(L"Caf\u00e9", 0, L"C:\\Caf\u00e9");
    Listed listed = listOnce(api, 0);
    CHECK_EQ_INT(listed.result, 0);
    CHECK_EQ_INT(listed.entriesRead, 4);
    CHECK_EQ_INT(listed.totalEntries, 4);
    REQUIRE(listed.names.size() == 4);
    CHECK_EQ_WSTR(listed.names[0], L"Docs");
    CHECK_EQ_WSTR(listed.paths[0], L"C:\\Data\\Docs");
    CHECK_EQ_INT(listed.types[1], kSpecial);
    CHECK_EQ_INT(listed.types[2], kSpecial | 3);
    CHECK_EQ_WSTR(listed.paths[2], L"<null>");
    CHECK_EQ_WSTR(listed.names[3], L"Caf\u00e9");
    NetDoubleCounts counts = api.control.counters();
    CHECK_EQ_INT(counts.listCalls, 1);
    CHECK_EQ_INT(counts.lastLevel, 2);
    CHECK_EQ_INT(counts.lastPrefMaxLen, kMaxPreferredLength);
    CHECK_EQ_INT(counts.lastServerNull, 1);
    CHECK_EQ_INT(counts.liveBuffers, 0);
    CHECK_EQ_INT(counts.badFrees, 0);
}

TEST_CASE(chunks_answer_more_data_and_follow_the_resume_handle) {
    Loaded api;
    REQUIRE(api.control);
    const wchar_t* names[] = {L"A", L"B", L"C", L"D", L"E"};
    for (const wchar_t* name : names) api.control.addShare(name, 0, L"C:\\");
    api.control.setChunk(2);
    struct Step {
        DWORD resumeIn, result, entries, resumeOut;
        const wchar_t* first;
    };
    const Step steps[] = {
        {0, 234, 2, 2, L"A"}, {2, 234, 2, 4, L"C"}, {4, 0, 1, 5, L"E"}, {5, 0, 0, 5, nullptr}};
    for (const Step& step : steps) {
        SCOPE("resume %lu", step.resumeIn);
        Listed listed = listOnce(api, step.resumeIn);
        CHECK_EQ_INT(listed.result, step.result);
        CHECK_EQ_INT(listed.entriesRead, step.entries);
        CHECK_EQ_INT(listed.totalEntries, 5);
        CHECK_EQ_INT(listed.resume, step.resumeOut);
        if (step.first && CHECK(!listed.names.empty())) CHECK_EQ_WSTR(listed.names[0], step.first);
    }
    NetDoubleCounts counts = api.control.counters();
    CHECK_EQ_INT(counts.listCalls, 4);
    CHECK_EQ_INT(counts.lastResumeIn, 5);
    CHECK_EQ_INT(counts.liveBuffers, 0);
}

TEST_CASE(failure_codes_give_no_buffer_until_cleared) {
    Loaded api;
    REQUIRE(api.control);
    api.control.addShare(L"Docs", 0, L"C:\\Docs");
    const DWORD codes[] = {5, 2114, 50};
    for (DWORD code : codes) {
        SCOPE("code %lu", code);
        api.control.setResult(code);
        BYTE* buffer = reinterpret_cast<BYTE*>(1);
        DWORD read = 9, total = 9, resume = 0;
        CHECK_EQ_INT(api.shareEnum(nullptr, 2, &buffer, kMaxPreferredLength, &read, &total,
                                   &resume),
                     code);
        CHECK(buffer == nullptr);
        CHECK_EQ_INT(read, 0);
    }
    api.control.setResult(0);
    CHECK_EQ_INT(listOnce(api, 0).entriesRead, 1);
}

TEST_CASE(buffer_accounting) {
    Loaded api;
    REQUIRE(api.control);
    api.control.addShare(L"Docs", 0, L"C:\\Docs");
    BYTE* buffer = nullptr;
    DWORD read = 0, total = 0, resume = 0;
    CHECK_EQ_INT(api.shareEnum(nullptr, 2, &buffer, kMaxPreferredLength, &read, &total, &resume),
                 0);
    CHECK_EQ_INT(api.control.counters().liveBuffers, 1);
    CHECK_EQ_INT(api.bufferFree(buffer), 0);
    CHECK_EQ_INT(api.control.counters().liveBuffers, 0);
    CHECK(api.bufferFree(buffer) != 0);  // twice
    CHECK_EQ_INT(api.bufferFree(nullptr), 0);
    NetDoubleCounts counts = api.control.counters();
    CHECK_EQ_INT(counts.freeCalls, 3);
    CHECK_EQ_INT(counts.badFrees, 1);
    CHECK_EQ_INT(api.shareEnum(nullptr, 1, &buffer, kMaxPreferredLength, &read, &total, &resume),
                 124);  // only level 2 is served
}

CHILD_CASE(script_file_child) {
    Loaded api(false);  // no reset: the script is what this process is to see
    REQUIRE(api.shareEnum && api.bufferFree);
    Listed listed = listOnce(api, 0);
    CHECK_EQ_INT(listed.result, 234);  // chunk 2 of 3
    CHECK_EQ_INT(listed.totalEntries, 3);
    REQUIRE(listed.names.size() == 2);
    CHECK_EQ_WSTR(listed.names[0], L"Public");
    CHECK_EQ_WSTR(listed.paths[0], L"C:\\Public Files");
    CHECK_EQ_WSTR(listed.names[1], L"\u041e\u0431\u0449\u0430\u044f");
    CHECK_EQ_INT(listed.types[1], 0);
    listed = listOnce(api, 2);
    REQUIRE(listed.names.size() == 1);
    CHECK_EQ_WSTR(listed.names[0], L"C$");
    CHECK_EQ_INT(listed.types[0], kSpecial);
    CHECK_EQ_WSTR(listed.paths[0], L"<null>");
    CHECK_EQ_INT(netDouble().counters().scriptLoaded, 1);
}

TEST_CASE(script_file_for_a_whole_process) {
    std::string dir = wc::makeTempDir();
    REQUIRE(!dir.empty());
    std::string script = dir + "\\shares.txt";
    REQUIRE(wc::writeFile(script,
                          "\xEF\xBB\xBF# shares of the demo machine\r\n"
                          "!chunk 2\r\n"
                          "Public|0|C:\\Public Files\r\n"
                          "\xD0\x9E\xD0\xB1\xD1\x89\xD0\xB0\xD1\x8F|0x0|C:\\Common\r\n"
                          "\r\n"
                          "C$|0x80000000\r\n"));
    CHECK_EQ_INT(wc::runSelf("script_file_child", {{"RAVELIN_NETAPI_SHARES", script}}), 0);
}
