// The convert command's cost against its floor: the real Ravelin.dll in the host double's ANSI
// face and Ravelin3.dll in its Unicode face under Wine, N selected items in one folder and S
// shares in one source (config.xml, the NT server's registry key, the network listing of our
// netapi32 double), and in the same process the bare platform calls that one reading of that
// source, the result text and the clipboard need: the ANSI calls beside Ravelin.dll, the wide
// ones beside Ravelin3.dll, with the one request per item through which FAR 3 alone hands a
// plug-in the names (the ANSI host hands them over in one record).
//
//   ravelin-bench.exe [--dll PATH] [--wide-dll PATH] [--reps R] [--items 1,100,...]
//                     [--shares 1,10,...] [--sources 0,1,2]   (config.xml, registry, network)
//                     [--startup 0|1]
//
// First the start-up (unless --startup 0): Ravelin.dll loaded, its SetStartupInfo run and the
// DLL unloaded, beside an empty DLL of the same build (BenchEmpty.dll) loaded and unloaded,
// each timed over 20 cycles. Then one table: per source, shares and items, for each DLL the medians of the whole command
// (panel, menu, conversion, clipboard) and of its floor, and the median of the ratios of each
// command to the floor run right beside it. Without Ravelin3.dll at --wide-dll (by default
// Ravelin3\Ravelin3.dll beside the program) the Unicode half is left out with a message.
// Exits 1 when a command gives a wrong result.
#include "host_double.h"
#include "wide_face.h"
#include "machine.h"
#include "support/netapi_double.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <msxml.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A root of the benchmark's own: measure clears it before and after use, and options kept under
// other roots are not touched.
const char kRoot[] = "Software\\Ravelin Bench\\Plugins";
const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
const wchar_t kNtKeyWide[] = L"SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
// The same order as the digits of kSourceOptions; kWideOptionNames repeats it for the settings
// store.
const char* const kOptionNames[6] = {"isHidden", "isSystem", "isFirstMatch",
                                     "enumXML",  "enumNet",  "enumReg"};
const char16_t* const kWideOptionNames[6] = {u"isHidden", u"isSystem", u"isFirstMatch",
                                             u"enumXML",  u"enumNet",  u"enumReg"};

// The values index kSourceNames and kSourceOptions and are also the numbers --sources takes, so
// the order must not change in one place only.
enum Source { kXml, kRegistry, kNetwork };
const char* const kSourceNames[] = {"config.xml", "NT registry key", "network listing"};
// Exactly one way of listing shares is on in each string: "000001" is enumReg alone. Both the
// plug-in and the floor then read a single source.
const char* const kSourceOptions[] = {"000100", "000001", "000010"};

// The counter's frequency is fixed while the system runs, so it is asked for once and kept. Ticks
// times 1000 over ticks per second gives milliseconds.
double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Taken by value because it sorts. For an even count the two middle values are averaged: 1, 2, 3,
// 10 gives 2.5. There must be at least one value, which main ensures by raising reps to 1.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Fixed width keeps the names of shares 0 to 999 equally long, so none is the beginning of
// another: share 7 is SHARE007, at C:\BENCH\SHARE007.
std::string shareName(int i) {
    char text[16];
    snprintf(text, sizeof text, "SHARE%03d", i);
    return text;
}
std::string sharePath(int i) { return "C:\\BENCH\\" + shareName(i); }
std::string itemName(int i) {
    char text[24];
    snprintf(text, sizeof text, "FILE%05d.TXT", i);
    return text;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// In the OEM code page, because the ANSI command's result is compared in CF_OEMTEXT. The
// conversion works in place and covers only the characters counted in size; the zeros the buffer
// started with still end the text.
std::string computerNameOem() {
    char name[64] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size)) return std::string();
    CharToOemBuffA(name, name, size);
    return name;
}

std::wstring computerNameWide() {
    wchar_t name[64] = {};
    DWORD size = sizeof name / sizeof name[0];
    if (!GetComputerNameW(name, &size)) return std::wstring();
    return std::wstring(name, size);
}

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "1,100" gives 1 and 100, and an empty text an empty list. atoi stops at the comma by itself and
// gives 0 for a part that is not a number; the loop then skips to the next comma.
std::vector<int> parseList(const char* text) {
    std::vector<int> values;
    for (const char* p = text; *p;) {
        values.push_back(atoi(p));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
    }
    return values;
}

// ---- the machine: the shares of one source ---------------------------------------------------

void clearRegistryShares(int count) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNtKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    // Only the benchmark's own names are removed. A value that does not exist is no error here, so
    // the call can be made before anything was written.
    for (int i = 0; i < count; ++i) RegDeleteValueA(key, shareName(i).c_str());
    RegCloseKey(key);
}

bool writeRegistryShares(int count) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kNtKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        // A REG_MULTI_SZ is a run of texts, each with its NUL, closed by one more NUL. The zeros
        // are appended as single characters because appending a literal stops at its first NUL and
        // would lose them.
        std::string data = "CSCFlags=0";
        data += '\0';
        data += "MaxUses=4294967295";
        data += '\0';
        data += "Path=" + sharePath(i);
        data += '\0';
        data += "Permissions=0";
        data += '\0';
        data += "Type=0";
        data += '\0';
        data += '\0';
        // After the first failure nothing more is written; the key is still closed and the caller
        // hears of it through ok.
        ok = ok && RegSetValueExA(key, shareName(i).c_str(), 0, REG_MULTI_SZ,
                                  reinterpret_cast<const BYTE*>(data.data()),
                                  static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return ok;
}

// The element layout has to match the query /profiles/shares/share in readXml, and the attributes
// the names read there.
std::string configXml(int count) {
    std::string xml = "<?xml version=\"1.0\"?>\r\n<profiles>\r\n<shares>\r\n";
    for (int i = 0; i < count; ++i)
        xml += "<share name=\"" + shareName(i) + "\" path=\"" + sharePath(i) + "\"/>\r\n";
    return xml + "</shares>\r\n</profiles>\r\n";
}

// ---- the floor: what one command cannot do without -------------------------------------------

// A share as a reading keeps it: ANSI texts for the ANSI floor, UTF-16 ones for the wide floor.
template <class Char>
struct ReadShare {
    std::basic_string<Char> name, path;
};

// length -1: up to the terminator, which the kept text then leaves out.
void keepText(const wchar_t* text, int length, std::string* kept) {
    kept->clear();
    // A length of zero is an error for WideCharToMultiByte, so an empty text is settled here.
    if (!text || length == 0) return;
    char buffer[520];
    // With length -1 the count includes the terminator, which is taken off on the next line. A
    // failed call, for example when the text does not fit the buffer, gives 0 and leaves the kept
    // text empty.
    int n = WideCharToMultiByte(CP_ACP, 0, text, length, buffer, sizeof buffer, nullptr, nullptr);
    if (n > 0 && length < 0) --n;
    kept->assign(buffer, n > 0 ? n : 0);
}
// The wide floor uses the platform's UTF-16 as it comes.
void keepText(const wchar_t* text, int length, std::wstring* kept) {
    if (!text) kept->clear();
    else if (length < 0) kept->assign(text);
    else kept->assign(text, length);
}

void readRegistry(std::vector<ReadShare<char>>& shares) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNtKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    char name[256];
    char data[1024];
    for (DWORD index = 0;; ++index) {
        // Both sizes are input and output: each call replaces them with what it stored, so they
        // must be set to the full buffers again for every value.
        DWORD nameSize = sizeof name;
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type,
                          reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS)
            break;
        ReadShare<char> share;
        share.name.assign(name, nameSize);
        // The search is bounded by dataSize because registry data need not end in a NUL. Each step
        // goes past one text and its terminator; "Path=" is five characters, and a line with
        // nothing after it leaves the path empty.
        for (DWORD at = 0; at < dataSize;) {  // the line "Path=..."
            const char* line = data + at;
            size_t length = strnlen(line, dataSize - at);
            if (length > 5 && memcmp(line, "Path=", 5) == 0) share.path.assign(line + 5, length - 5);
            at += static_cast<DWORD>(length) + 1;
        }
        shares.push_back(share);
    }
    RegCloseKey(key);
}

void readRegistry(std::vector<ReadShare<wchar_t>>& shares) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kNtKeyWide, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    wchar_t name[256];
    wchar_t data[1024];
    for (DWORD index = 0;; ++index) {
        // The name's size is counted in characters but the data's in bytes, which is why only the
        // latter is divided by the size of a wchar_t before the lines are walked.
        DWORD nameSize = sizeof name / sizeof name[0];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        if (RegEnumValueW(key, index, name, &nameSize, nullptr, &type,
                          reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS)
            break;
        ReadShare<wchar_t> share;
        share.name.assign(name, nameSize);
        DWORD units = dataSize / sizeof(wchar_t);
        for (DWORD at = 0; at < units;) {  // the line "Path=..."
            const wchar_t* line = data + at;
            size_t length = wcsnlen(line, units - at);
            if (length > 5 && wmemcmp(line, L"Path=", 5) == 0) share.path.assign(line + 5, length - 5);
            at += static_cast<DWORD>(length) + 1;
        }
        shares.push_back(share);
    }
    RegCloseKey(key);
}

// Laid over the buffer NetShareEnum fills for level 2, so the order and types of the fields must
// be those of SHARE_INFO_2, including the ones that are not used here.
struct ShareInfo2 {
    wchar_t* netname;
    DWORD type;
    wchar_t* remark;
    DWORD permissions, maxUses, currentUses;
    wchar_t* path;
    wchar_t* passwd;
};

template <class Char>
void readNetwork(std::vector<ReadShare<Char>>& shares) {
    // Loaded and released for each reading as part of its cost. main holds the library for the
    // whole run, so this does not unload the double and its shares with it.
    HMODULE library = LoadLibraryA("netapi32");
    if (!library) return;
    auto list = netDoubleFunction<NetShareEnumFn>(library, "NetShareEnum");
    auto release = netDoubleFunction<NetApiBufferFreeFn>(library, "NetApiBufferFree");
    BYTE* buffer = nullptr;
    DWORD read = 0, total = 0, resume = 0;
    // Level 2 is the one that carries the local path. The length asked for is
    // MAX_PREFERRED_LENGTH, so the listing comes in one piece and the resume handle is not needed
    // for a second call.
    if (list && release && list(nullptr, 2, &buffer, 0xFFFFFFFFu, &read, &total, &resume) == 0) {
        const ShareInfo2* records = reinterpret_cast<const ShareInfo2*>(buffer);
        for (DWORD i = 0; i < read; ++i) {
            ReadShare<Char> share;
            keepText(records[i].netname, -1, &share.name);
            keepText(records[i].path, -1, &share.path);
            shares.push_back(share);
        }
    }
    // The list is allocated by the library and has to go back through its own function, after the
    // names and paths have been copied out of it.
    if (buffer && release) release(buffer);
    FreeLibrary(library);
}

template <class Char>
void readXml(const std::wstring& file, std::vector<ReadShare<Char>>& shares) {
    // A thread that already has COM running gets S_FALSE, which is a success and must be balanced
    // as well. Only a real failure skips CoUninitialize at the end.
    HRESULT com = CoInitialize(nullptr);
    CLSID clsid;
    IXMLDOMDocument* document = nullptr;
    if (SUCCEEDED(CLSIDFromProgID(L"Msxml.DOMDocument", &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                   reinterpret_cast<void**>(&document)))) {
        // The file's bytes handed over, as the plug-ins do: given a name the component would
        // read it as a URL, and by default in the background.
        VARIANT source;
        VariantInit(&source);
        HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            DWORD size = GetFileSize(handle, nullptr), read = 0;
            SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, size);
            void* data = nullptr;
            if (bytes && SUCCEEDED(SafeArrayAccessData(bytes, &data))) {
                ReadFile(handle, data, size, &read, nullptr);
                SafeArrayUnaccessData(bytes);
                // From here the VARIANT owns the array, and VariantClear frees it at the end. If
                // the file could not be opened the VARIANT stays empty, so the load fails and no
                // shares are added.
                source.vt = VT_ARRAY | VT_UI1;
                source.parray = bytes;
            }
            CloseHandle(handle);
        }
        VARIANT_BOOL loaded = VARIANT_FALSE;
        IXMLDOMNodeList* list = nullptr;
        // Has to come before load, which then returns only after the document has been parsed.
        document->put_async(VARIANT_FALSE);
        BSTR query = SysAllocString(L"/profiles/shares/share");
        BSTR nameAttribute = SysAllocString(L"name");
        BSTR pathAttribute = SysAllocString(L"path");
        if (SUCCEEDED(document->load(source, &loaded)) && loaded == VARIANT_TRUE &&
            SUCCEEDED(document->selectNodes(query, &list)) && list) {
            LONG count = 0;
            list->get_length(&count);
            for (LONG i = 0; i < count; ++i) {
                IXMLDOMNode* node = nullptr;
                IXMLDOMElement* element = nullptr;
                if (SUCCEEDED(list->get_item(i, &node)) && node &&
                    SUCCEEDED(node->QueryInterface(IID_IXMLDOMElement,
                                                   reinterpret_cast<void**>(&element)))) {
                    ReadShare<Char> share;
                    VARIANT value;
                    VariantInit(&value);
                    if (SUCCEEDED(element->getAttribute(nameAttribute, &value)) &&
                        value.vt == VT_BSTR)
                        keepText(value.bstrVal, SysStringLen(value.bstrVal), &share.name);
                    // The same VARIANT takes the path next, so the name's string must be freed
                    // first. An attribute that is missing does not come as VT_BSTR and leaves its
                    // field empty.
                    VariantClear(&value);
                    if (SUCCEEDED(element->getAttribute(pathAttribute, &value)) &&
                        value.vt == VT_BSTR)
                        keepText(value.bstrVal, SysStringLen(value.bstrVal), &share.path);
                    VariantClear(&value);
                    shares.push_back(share);
                    element->Release();
                }
                if (node) node->Release();
            }
            list->Release();
        }
        SysFreeString(query);
        SysFreeString(nameAttribute);
        SysFreeString(pathAttribute);
        VariantClear(&source);
        document->Release();
    }
    if (SUCCEEDED(com)) CoUninitialize();
}

template <class Char>
void readSource(Source source, const std::wstring& configFile, std::vector<ReadShare<Char>>& shares) {
    if (source == kXml) readXml(configFile, shares);
    if (source == kRegistry) readRegistry(shares);
    if (source == kNetwork) readNetwork(shares);
}

void putFormat(UINT format, const void* bytes, SIZE_T size) {
    // The clipboard demands a movable block. Once SetClipboardData succeeds the block belongs to
    // the system and must not be freed here; only a refused one is.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block) return;
    void* memory = GlobalLock(block);
    if (memory) memcpy(memory, bytes, size);
    GlobalUnlock(block);
    if (!SetClipboardData(format, block)) GlobalFree(block);
}

// Where the folder's drive leads, as every command must learn it: whether it is a SUBST drive
// (QueryDosDevice) and whether the network provider has mapped it (WNetGetUniversalName).
DWORD queryDevice(const char* drive, char* target, DWORD size) {
    return QueryDosDeviceA(drive, target, size);
}
DWORD queryDevice(const wchar_t* drive, wchar_t* target, DWORD size) {
    return QueryDosDeviceW(drive, target, size);
}
template <class Char>
struct UniversalName {
    typedef DWORD(WINAPI* Fn)(const Char*, DWORD, void*, DWORD*);
    static const char* exportName() {
        return sizeof(Char) == 1 ? "WNetGetUniversalNameA" : "WNetGetUniversalNameW";
    }
};

template <class Char>
void resolveDrive(const std::basic_string<Char>& folder) {
    Char target[1024];
    queryDevice(folder.substr(0, 2).c_str(), target, sizeof target / sizeof target[0]);
    HMODULE mpr = LoadLibraryA("mpr");
    if (!mpr) return;
    auto universal = netDoubleFunction<typename UniversalName<Char>::Fn>(
        mpr, UniversalName<Char>::exportName());
    Char answer[1024];
    DWORD size = sizeof answer;
    if (universal) universal(folder.substr(0, 3).c_str(), 1, answer, &size);
    FreeLibrary(mpr);
}

// One reading of the source, the share that contains the folder, the text of every item from
// its name where the host keeps it, and the clipboard in its three formats: what the ANSI
// command has to do at the least.
std::string runFloor(Source source, const std::wstring& configFile, const std::string& folder,
                     const PanelInfo& panel, const std::string& computer) {
    resolveDrive(folder);
    std::vector<ReadShare<char>> shares;
    readSource(source, configFile, shares);

    std::string key = folder;
    CharUpperBuffA(&key[0], static_cast<DWORD>(key.size()));
    const ReadShare<char>* found = nullptr;
    for (ReadShare<char>& share : shares) {
        CharUpperBuffA(&share.path[0], static_cast<DWORD>(share.path.size()));
        if (share.path.size() <= key.size() &&
            memcmp(key.data(), share.path.data(), share.path.size()) == 0 &&
            (key.size() == share.path.size() || key[share.path.size()] == '\\')) {
            found = &share;
            break;
        }
    }
    std::string prefix = "\\\\" + computer + "\\" + (found ? found->name : std::string()) + "\\";
    std::string text;
    for (int i = 0; i < panel.SelectedItemsNumber; ++i) {
        if (i) text += "\r\n";
        text += prefix;
        text += panel.SelectedItems[i].FindData.cFileName;
    }

    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        putFormat(CF_OEMTEXT, text.c_str(), text.size() + 1);
        std::string ansi(text);
        OemToCharBuffA(ansi.c_str(), &ansi[0], static_cast<DWORD>(ansi.size()));
        putFormat(CF_TEXT, ansi.c_str(), ansi.size() + 1);
        std::vector<wchar_t> wide(text.size() + 1);
        MultiByteToWideChar(CP_OEMCP, 0, text.c_str(), -1, wide.data(),
                            static_cast<int>(wide.size()));
        putFormat(CF_UNICODETEXT, wide.data(), wide.size() * sizeof(wchar_t));
        CloseClipboard();
    }
    return text;
}

// The same for the Unicode command with the wide calls: the source read in UTF-16, the
// platform's wide upper-casing, each name as FAR 3 hands it over (one FCTL_GETSELECTEDPANELITEM
// into a block big enough, the least its interface allows), the clipboard in the one format
// the host's CopyToClipboard gives.
std::wstring runWideFloor(Source source, const std::wstring& configFile,
                          const std::wstring& folder, WideHostDouble& host,
                          const std::wstring& computer) {
    resolveDrive(folder);
    std::vector<ReadShare<wchar_t>> shares;
    readSource(source, configFile, shares);

    std::wstring key = folder;
    CharUpperBuffW(&key[0], static_cast<DWORD>(key.size()));
    const ReadShare<wchar_t>* found = nullptr;
    for (ReadShare<wchar_t>& share : shares) {
        CharUpperBuffW(&share.path[0], static_cast<DWORD>(share.path.size()));
        if (share.path.size() <= key.size() &&
            wmemcmp(key.data(), share.path.data(), share.path.size()) == 0 &&
            (key.size() == share.path.size() || key[share.path.size()] == L'\\')) {
            found = &share;
            break;
        }
    }
    std::wstring prefix =
        L"\\\\" + computer + L"\\" + (found ? found->name : std::wstring()) + L"\\";
    std::wstring text;
    const size_t selected = host.heldPanel().layout.selected.size();
    static std::vector<unsigned char> block(4096);
    for (size_t i = 0; i < selected; ++i) {
        farw::FarGetPluginPanelItem get = {sizeof get, block.size(),
                                           reinterpret_cast<farw::PluginPanelItem*>(block.data())};
        if (host.requestActivePanel(farw::FCTL_GETSELECTEDPANELITEM, static_cast<intptr_t>(i),
                                    &get) <= 0)
            continue;
        if (i) text += L"\r\n";
        text += prefix;
        text += reinterpret_cast<const wchar_t*>(get.Item->FileName);
    }

    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        putFormat(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        CloseClipboard();
    }
    return text;
}

// ---- one configuration: a source with S shares, each DLL loaded once -------------------------

struct Measured {
    bool done = false;
    double total = 0, floor = 0;  // medians
    double ratio = 0;             // the median of each run's total over the floor run beside it
};

struct Row {
    Source source;
    int shares, items;
    Measured ansi, wide;
};

bool copyFile(const std::string& from, const std::string& to) {
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

// Each command is timed right beside a floor run, the order alternating, so that the load of
// a busy machine falls on both alike.
template <class Command, class Floor>
Measured timeBeside(int reps, Command command, Floor floorRun) {
    std::vector<double> totals, floors, ratios;
    for (int r = 0; r < reps; ++r) {
        double total, floor;
        if (r % 2 == 0) {
            total = command();
            floor = floorRun();
        } else {
            floor = floorRun();
            total = command();
        }
        totals.push_back(total);
        floors.push_back(floor);
        ratios.push_back(total / floor);
    }
    Measured measured;
    measured.done = true;
    measured.total = median(totals);
    measured.floor = median(floors);
    measured.ratio = median(ratios);
    return measured;
}

PanelSetup benchPanel(const std::string& curDir, int count) {
    PanelSetup panel;
    panel.curDir = curDir;
    for (int i = 0; i < count; ++i) panel.items.push_back({itemName(i), true, 0});
    return panel;
}

bool measureAnsi(Source source, int shares, const std::vector<int>& itemCounts, int reps,
                 const std::string& folder, const std::wstring& configWide,
                 std::vector<Row>& rows, size_t firstRow) {
    HostDouble host(makePluginModule(folder + "\\Ravelin.dll"));
    host.setRootKey(kRoot);
    host.setCheapPanels(true);
    if (!host.load()) {
        fprintf(stderr, "bench: %s\n", host.module().error().c_str());
        return false;
    }
    bool ok = true;
    const std::string computer = computerNameOem();
    // The last share is the one that matches, so the floor's search has to pass all the others
    // before it finds it.
    const std::string curDir = sharePath(shares - 1);
    for (size_t at = 0; at < itemCounts.size(); ++at) {
        int count = itemCounts[at];
        host.setPanel(benchPanel(curDir, count));
        // The panel as the host hands it over; with cheap panels the plug-in reads these
        // same records.
        PanelInfo info;
        // Asked for again after each setPanel: info describes the records of the current panel,
        // and runFloor reads the item names through it during the timing.
        HostDouble::controlService(INVALID_HANDLE_VALUE, FCTL_GETPANELINFO, &info);
        auto command = [&] {
            // Clearing the records and queuing the answer are the host's own work and stay outside
            // the measured time, which covers openPlugin alone.
            host.clearRecords();
            host.queueAnswer(0);  // the clipboard profile
            double start = nowMs();
            host.openPlugin();
            return nowMs() - start;
        };
        auto floorRun = [&] {
            double start = nowMs();
            runFloor(source, configWide, curDir, info, computer);
            return nowMs() - start;
        };
        // Both once before timing; the command's result must be the floor's text.
        std::string expected = runFloor(source, configWide, curDir, info, computer);
        command();
        std::string clip;
        // A wrong result is reported and turns the exit code to 1, but the configuration is still
        // timed, so the table keeps all its rows.
        if (!hostClipboardText(CF_OEMTEXT, &clip) || clip != expected ||
            !host.messageBoxes.empty()) {
            fprintf(stderr, "bench: Ravelin.dll, %s, %d shares, %d items: wrong result (%zu "
                    "bytes, %zu expected, %zu boxes)\n", kSourceNames[source], shares, count,
                    clip.size(), expected.size(), host.messageBoxes.size());
            ok = false;
        }
        rows[firstRow + at].ansi = timeBeside(reps, command, floorRun);
        fprintf(stderr, ".");
    }
    host.exitFar();
    host.unload();
    return ok;
}

bool measureWide(Source source, int shares, const std::vector<int>& itemCounts, int reps,
                 const std::string& folder, const std::wstring& configWide,
                 std::vector<Row>& rows, size_t firstRow) {
    WideHostDouble host(makeWidePluginModule(folder + "\\Ravelin3.dll"));
    host.setCheapPanels(true);
    // The options in the host's settings store under the plug-in's GUID, there before the
    // load that reads them.
    if (!host.load()) {
        fprintf(stderr, "bench: %s %s\n", host.module().error().c_str(), host.rejection().c_str());
        return false;
    }
    WideSettingsKey& options = host.settings(host.pluginGuid());
    options.values.clear();
    options.subkeys.clear();
    for (int i = 0; i < 6; ++i) {
        WideSetting value;
        value.type = farw::FST_QWORD;
        value.number = kSourceOptions[source][i] - '0';
        options.values[kWideOptionNames[i]] = value;
    }
    host.exitFar();
    host.unload();
    if (!host.load()) {
        fprintf(stderr, "bench: %s %s\n", host.module().error().c_str(), host.rejection().c_str());
        return false;
    }
    WidePluginInfoCall info = host.getPluginInfo();
    if (info.pluginMenu.empty()) {
        fprintf(stderr, "bench: Ravelin3.dll announces no item of the plug-ins menu\n");
        return false;
    }
    const farw::Uuid item = info.pluginMenu[0].guid;
    bool ok = true;
    const std::wstring computer = computerNameWide();
    const std::string curDir = sharePath(shares - 1);
    const std::wstring curDirWide(curDir.begin(), curDir.end());
    for (size_t at = 0; at < itemCounts.size(); ++at) {
        int count = itemCounts[at];
        host.setPanel(benchPanel(curDir, count));
        auto command = [&] {
            host.clearRecords();
            host.queueAnswer(0);  // the clipboard profile
            double start = nowMs();
            host.open(&item);
            return nowMs() - start;
        };
        auto floorRun = [&] {
            double start = nowMs();
            runWideFloor(source, configWide, curDirWide, host, computer);
            return nowMs() - start;
        };
        std::wstring expected = runWideFloor(source, configWide, curDirWide, host, computer);
        command();
        std::u16string clip;
        bool same = hostClipboardUnicode(&clip) && clip.size() == expected.size() &&
                    wmemcmp(reinterpret_cast<const wchar_t*>(clip.data()), expected.data(),
                            expected.size()) == 0;
        if (!same || !host.messageBoxes.empty()) {
            fprintf(stderr, "bench: Ravelin3.dll, %s, %d shares, %d items: wrong result (%zu "
                    "units, %zu expected, %zu boxes)\n", kSourceNames[source], shares, count,
                    clip.size(), expected.size(), host.messageBoxes.size());
            ok = false;
        }
        rows[firstRow + at].wide = timeBeside(reps, command, floorRun);
        fprintf(stderr, ".");
    }
    host.exitFar();
    host.unload();
    return ok;
}

// The machine set up for one source with S shares, then each DLL in a folder of its own with
// its language files and config.xml, a row per item count.
bool measure(Source source, int shares, const std::vector<int>& itemCounts, int reps,
             const std::string& dll, const std::string& wideDll, std::vector<Row>& rows) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The process number keeps two runs at the same time apart. GetTempPathA gives a path that
    // already ends with a backslash.
    std::string folder = std::string(temp) + "ravelin-bench-" + std::to_string(GetCurrentProcessId());
    std::string wideFolder = folder + "\\Ravelin3";
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* file : {"Ravelin.dll", "RavelinEng.lng", "RavelinRus.lng"}) {
        if (!copyFile(folderOf(dll) + "\\" + file, folder + "\\" + file)) {
            fprintf(stderr, "bench: cannot copy %s beside %s\n", file, dll.c_str());
            return false;
        }
    }
    if (!wideDll.empty()) {
        CreateDirectoryA(wideFolder.c_str(), nullptr);
        for (const char* file : {"RavelinEng.lng", "RavelinRus.lng"}) {
            if (!copyFile(folderOf(wideDll) + "\\" + file, wideFolder + "\\" + file)) {
                fprintf(stderr, "bench: cannot copy %s beside %s\n", file, wideDll.c_str());
                return false;
            }
        }
        if (!copyFile(wideDll, wideFolder + "\\Ravelin3.dll")) {
            fprintf(stderr, "bench: cannot copy %s\n", wideDll.c_str());
            return false;
        }
    }
    std::string config = folder + "\\config.xml";
    std::string wideConfig = wideFolder + "\\config.xml";
    DeleteFileA(config.c_str());
    DeleteFileA(wideConfig.c_str());
    // config.xml is written only when it is the source being measured; for the other two none lies
    // beside either DLL.
    if (source == kXml && (!machine::writeFile(config, configXml(shares)) ||
                           (!wideDll.empty() && !machine::writeFile(wideConfig, configXml(shares)))))
        return false;
    std::wstring configWide(config.begin(), config.end());
    std::wstring wideConfigWide(wideConfig.begin(), wideConfig.end());

    // The network double is emptied in the same way below. What an earlier configuration or a
    // broken run left would otherwise be counted with the shares of this one.
    clearRegistryShares(100);
    if (source == kRegistry && !writeRegistryShares(shares)) {
        fprintf(stderr, "bench: cannot write the registry's shares\n");
        return false;
    }
    NetDouble net = netDouble();
    net.reset();
    if (source == kNetwork) {
        for (int i = 0; i < shares; ++i) {
            std::string narrowName = shareName(i), narrowPath = sharePath(i);
            std::wstring name(narrowName.begin(), narrowName.end());
            std::wstring path(narrowPath.begin(), narrowPath.end());
            net.addShare(name.c_str(), 0, path.c_str());
        }
    }
    clearStoredOptions(kRoot);
    for (int i = 0; i < 6; ++i)
        writeStoredOption(kRoot, kOptionNames[i], kSourceOptions[source][i] - '0');

    // The rows are added before anything is measured, and both halves fill them by firstRow plus
    // the position of the item count. A half that is left out keeps done at false in its rows.
    size_t firstRow = rows.size();
    for (int count : itemCounts) {
        Row row;
        row.source = source;
        row.shares = shares;
        row.items = count;
        rows.push_back(row);
    }
    bool ok = measureAnsi(source, shares, itemCounts, reps, folder, configWide, rows, firstRow);
    if (!wideDll.empty())
        ok = measureWide(source, shares, itemCounts, reps, wideFolder, wideConfigWide, rows,
                         firstRow) && ok;

    // Undoes the set-up once both hosts have unloaded their DLLs, as a loaded DLL cannot be
    // deleted. RemoveDirectory takes empty folders only, so the files go first and the inner
    // folder before the outer one.
    clearStoredOptions(kRoot);
    clearRegistryShares(100);
    net.reset();
    for (const char* file : {"Ravelin3.dll", "RavelinEng.lng", "RavelinRus.lng", "config.xml"})
        DeleteFileA((wideFolder + "\\" + file).c_str());
    RemoveDirectoryA(wideFolder.c_str());
    for (const char* file : {"Ravelin.dll", "RavelinEng.lng", "RavelinRus.lng", "config.xml"})
        DeleteFileA((folder + "\\" + file).c_str());
    RemoveDirectoryA(folder.c_str());
    return ok;
}

// ---- the start-up: the ANSI DLL loaded, SetStartupInfo, unloaded; against an empty DLL -------

typedef void(WINAPI* SetStartupInfoFn)(const PluginStartupInfo* info);

// One load, start (when a record is given) and unloading, timed over cycles of them, ms each.
double startCycles(const std::string& dll, const PluginStartupInfo* info, int cycles) {
    double start = nowMs();
    for (int i = 0; i < cycles; ++i) {
        HMODULE module = LoadLibraryA(dll.c_str());
        if (!module) return -1;
        if (info) {
            auto setStartupInfo = netDoubleFunction<SetStartupInfoFn>(module, "SetStartupInfo");
            if (setStartupInfo) setStartupInfo(info);
        }
        FreeLibrary(module);
    }
    return (nowMs() - start) / cycles;
}

// Ravelin.dll as FAR starts it (its eight options stored, as after the options dialog), side by
// side with an empty DLL of the same build; both from one folder.
bool measureStartup(const std::string& dll, const std::string& emptyDll, int reps,
                    Measured& measured, Measured& loadOnly) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder =
        std::string(temp) + "ravelin-bench-start-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string plugin = folder + "\\Ravelin.dll", empty = folder + "\\BenchEmpty.dll";
    if (!copyFile(dll, plugin) || !copyFile(emptyDll, empty)) {
        fprintf(stderr, "bench: cannot copy %s and %s\n", dll.c_str(), emptyDll.c_str());
        return false;
    }
    clearStoredOptions(kRoot);
    const char* const allOptions[8] = {"isHidden", "isSystem", "isFirstMatch",  "enumXML",
                                       "enumNet",  "enumReg",  "useAdminShare", "useDnsName"};
    for (const char* name : allOptions) writeStoredOption(kRoot, name, 0);

    alignas(8) unsigned char record[HostDouble::kStartupRecordRoom] = {};
    PluginStartupInfo* info = reinterpret_cast<PluginStartupInfo*>(record);
    info->StructSize = HostDouble::kStartupInfoSize;
    snprintf(info->ModuleName, sizeof info->ModuleName, "%s", plugin.c_str());
    info->ModuleNumber = 1;
    info->RootKey = kRoot;
    info->Menu = &HostDouble::menuService;
    info->Dialog = &HostDouble::dialogService;
    info->Message = &HostDouble::messageService;
    info->GetMsg = &HostDouble::getMsgService;
    info->Control = &HostDouble::controlService;

    const int cycles = 20;  // a load takes a fraction of a millisecond: timed in groups
    bool ok = startCycles(plugin, info, 1) >= 0 && startCycles(empty, nullptr, 1) >= 0;
    if (ok) {
        measured = timeBeside(reps, [&] { return startCycles(plugin, info, cycles); },
                              [&] { return startCycles(empty, nullptr, cycles); });
        // The same without SetStartupInfo: what the DLL's image and run-time start cost alone.
        loadOnly = timeBeside(reps, [&] { return startCycles(plugin, nullptr, cycles); },
                              [&] { return startCycles(empty, nullptr, cycles); });
    } else {
        fprintf(stderr, "bench: cannot load %s or %s\n", plugin.c_str(), empty.c_str());
    }
    clearStoredOptions(kRoot);
    DeleteFileA(plugin.c_str());
    DeleteFileA(empty.c_str());
    RemoveDirectoryA(folder.c_str());
    fprintf(stderr, ".");
    return ok;
}

// Always prints three cells, with dashes for a DLL that was not measured, so the columns stay in
// line with the table's header.
void printMeasured(const Measured& m) {
    if (m.done) printf(" %.3f | %.3f | %.2f |", m.total, m.floor, m.ratio);
    else printf(" - | - | - |");
}

}  // namespace

int main(int argc, char** argv) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string dll = folderOf(self) + "\\Ravelin.dll";
    std::string wideDll = folderOf(self) + "\\Ravelin3\\Ravelin3.dll";
    int reps = 15;
    std::vector<int> items = {1, 100, 1000, 10000};
    std::vector<int> shareCounts = {1, 10, 100};
    std::vector<int> sources = {kXml, kRegistry, kNetwork};  // 0 config.xml, 1 registry, 2 network
    bool startupRow = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--dll") dll = argv[i + 1];
        else if (option == "--wide-dll") wideDll = argv[i + 1];
        else if (option == "--reps") reps = atoi(argv[i + 1]);
        else if (option == "--items") items = parseList(argv[i + 1]);
        else if (option == "--shares") shareCounts = parseList(argv[i + 1]);
        else if (option == "--sources") sources = parseList(argv[i + 1]);
        else if (option == "--startup") startupRow = atoi(argv[i + 1]) != 0;
    }
    if (reps < 1) reps = 1;
    if (!wideDll.empty() && !fileExists(wideDll)) {
        fprintf(stderr, "bench: no Unicode DLL at %s: Ravelin3.dll is left out\n", wideDll.c_str());
        wideDll.clear();
    }

    // The host process has COM going, so that a reading's own start and end of COM are cheap for
    // the plug-in and for the floor alike.
    CoInitialize(nullptr);
    // Our netapi32 double, held for the run so that its shares outlive the plug-in's loading.
    HMODULE netapi = LoadLibraryA("netapi32");
    // The network provider held as well: the XML component keeps it loaded once used, so
    // otherwise what a command pays to load it would depend on the rows before it.
    HMODULE mpr = LoadLibraryA("mpr");
    if (!netapi || !netDouble()) {
        fprintf(stderr, "bench: the system folder's netapi32.dll is not the test double "
                        "(scripts/wine-run puts it there)\n");
        return 1;
    }

    std::vector<Row> rows;
    Measured startup, loadOnly;
    bool ok = true;
    if (startupRow)
        ok = measureStartup(dll, folderOf(self) + "\\BenchEmpty.dll", reps, startup, loadOnly);
    for (int source : sources) {
        if (source < kXml || source > kNetwork) continue;
        for (int shares : shareCounts)
            ok = measure(static_cast<Source>(source), shares, items, reps, dll, wideDll, rows) && ok;
    }
    fprintf(stderr, "\n");

    if (startup.done) {
        printf("| start-up of Ravelin.dll | Ravelin.dll ms | empty DLL: load, unload, ms |"
               " Ravelin.dll / empty |\n");
        printf("|---|---:|---:|---:|\n");
        printf("| load, SetStartupInfo, unload |");
        printMeasured(startup);
        printf("\n| load, unload |");
        printMeasured(loadOnly);
        printf("\n\n");
    }
    printf("| share source | shares | items | Ravelin.dll ms | ANSI floor ms | total / floor |"
           " Ravelin3.dll ms | wide floor ms | total / floor |\n");
    printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Row& row : rows) {
        printf("| %s | %d | %d |", kSourceNames[row.source], row.shares, row.items);
        printMeasured(row.ansi);
        printMeasured(row.wide);
        printf("\n");
    }
    // The slope between the two largest selections: the cost of one more item.
    if (items.size() >= 2) {
        int large = items[items.size() - 1], smaller = items[items.size() - 2];
        printf("\n| share source | shares | Ravelin.dll us per item | Ravelin3.dll us per item |\n");
        printf("|---|---:|---:|---:|\n");
        for (const Row& a : rows) {
            if (a.items != smaller) continue;
            for (const Row& b : rows) {
                if (b.source != a.source || b.shares != a.shares || b.items != large) continue;
                printf("| %s | %d |", kSourceNames[a.source], a.shares);
                const Measured* pairs[2][2] = {{&a.ansi, &b.ansi}, {&a.wide, &b.wide}};
                for (auto& pair : pairs) {
                    if (pair[0]->done && pair[1]->done)
                        printf(" %.3f |", 1000.0 * (pair[1]->total - pair[0]->total) / (large - smaller));
                    else
                        printf(" - |");
                }
                printf("\n");
            }
        }
        printf("\n(us per item: from %d to %d items)\n", smaller, large);
    }
    if (mpr) FreeLibrary(mpr);
    FreeLibrary(netapi);
    CoUninitialize();
    return ok ? 0 : 1;
}
