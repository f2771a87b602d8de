// Last error, version, computer name, MS-DOS device names, drive types; and the reset of the
// whole machine.
#include "internal.h"

#include <standin/control.h>

#include <string.h>

#include <map>
#include <string>
#include <vector>

using namespace standin_internal;

namespace {

constexpr DWORD kErrorBufferOverflow = 111;
constexpr DWORD kVersionExSize = 156;  // OSVERSIONINFOEXA

// setDosDevice and failDosDevice each fill their own fields, so an entry may hold an error without
// being defined, or both at once; QueryDosDeviceA looks at the error first.
struct Device {
    bool defined = false;
    std::string answer;  // the strings with their terminators and the closing zero
    DWORD error = 0;
};

// Holds both what the setters arrange and what the calls record. The initial values are also the
// state after a reset, so a new field needs its default here and nothing more.
struct System {
    DWORD lastError = 0;
    DWORD platform = VER_PLATFORM_WIN32_NT;
    DWORD major = 5;
    DWORD minor = 1;
    std::string computerName = "HOST";
    bool failComputerName = false;
    int computerNameCalls = 0;
    std::string dnsName = "host.corp.example";
    bool failDnsName = false;
    int dnsNameCalls = 0;
    std::map<std::string, Device> devices;  // by upper-case device name
    int dosDeviceCalls = 0;
    std::vector<DWORD> dosDeviceSizes;
    std::map<char, UINT> driveTypes = {{'C', DRIVE_FIXED}};  // by upper-case letter
    std::vector<std::string> driveTypeQueries;
    std::vector<DWORD> sleeps;
    std::map<std::string, std::u16string> environment;  // by upper-case name
};

System& sys() {
    // Never deleted, so calls made while other static objects are being destroyed still find it;
    // made on first use, so calls before main work too.
    static System* instance = new System;  // lives as long as the process
    return *instance;
}

// Folds only ASCII a to z, whatever the locale: "c:" becomes "C:", and bytes above 127 stay as
// they are. Setters and lookups must both go through it or the map keys will not meet. The pointer
// must not be null.
std::string deviceKey(const char* device) {
    std::string key = device;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

DWORD buildNumber(DWORD platform, DWORD major, DWORD minor) {
    // For example, 4.10 gives 0x040A0000 with 1998 (0x07CE) in the low word, so 0x040A07CE.
    if (platform == VER_PLATFORM_WIN32_WINDOWS)  // 9x: the version in the high word
        return (major << 24) | (minor << 16) | (major == 4 && minor == 10 ? 1998 : 950);
    if (major == 5 && minor == 0) return 2195;
    if (major == 5 && minor == 1) return 2600;
    if (major == 5 && minor == 2) return 3790;
    if (major == 6 && minor == 1) return 7601;
    // An NT version outside the list is still reported, with build 0.
    return 0;
}

}  // namespace

namespace standin_internal {

// Assigns over the one instance instead of replacing it, so references already taken from sys()
// stay valid and see the defaults.
void resetSystem() { sys() = System(); }

}  // namespace standin_internal

namespace standin {

// Each group of state has its own reset function; a new group must be called from here too, or its
// state carries over from one test to the next.
void reset() {
    resetSystem();
    resetCodePages();
    resetRegistry();
    resetClipboard();
    resetLibraries();
    resetCom();
    resetFiles();
    resetHeapFaults();
}

void setPlatform(DWORD platformId, DWORD major, DWORD minor) {
    sys().platform = platformId;
    sys().major = major;
    sys().minor = minor;
}

// Null is taken as the empty name, which giveName still reports as a success of length 0 when
// there is room for the terminator.
void setComputerName(const char* ansiName) { sys().computerName = ansiName ? ansiName : ""; }

void failComputerName(bool fail) { sys().failComputerName = fail; }

int computerNameCalls() { return sys().computerNameCalls; }

void setDnsName(const char* ansiName) { sys().dnsName = ansiName ? ansiName : ""; }
void failDnsName(bool fail) { sys().failDnsName = fail; }
int dnsNameCalls() { return sys().dnsNameCalls; }

std::vector<DWORD> sleeps() { return sys().sleeps; }

void setEnvironmentVariable(const char* name, const std::u16string& value) {
    sys().environment[deviceKey(name)] = value;
}

void setDosDevice(const char* device, const std::string& targets) {
    // Trailing zeros are dropped and exactly two put back, so callers may pass the list with or
    // without its terminators: "X", "X\0" and "X\0\0" all become X and two zeros. Zeros between
    // strings stay.
    std::string answer = targets;
    while (!answer.empty() && answer.back() == '\0') answer.pop_back();
    answer.append(2, '\0');
    Device& entry = sys().devices[deviceKey(device)];
    // The error field is left alone, so a failure set earlier by failDosDevice stays in force
    // until that is called again with 0.
    entry.defined = true;
    entry.answer = answer;
}

void failDosDevice(const char* device, DWORD error) {
    // Creates the entry if needed but does not define it, so a device known only by its failure is
    // left out of the list of names.
    sys().devices[deviceKey(device)].error = error;
}

int dosDeviceCalls() { return sys().dosDeviceCalls; }

std::vector<DWORD> dosDeviceBufferSizes() { return sys().dosDeviceSizes; }

void setDriveType(const char* root, UINT type) {
    std::string key = deviceKey(root);
    // Only the first character counts, so "d", "D:" and "d:\\" all set drive D; an empty root is
    // ignored.
    if (!key.empty()) sys().driveTypes[key[0]] = type;
}

std::vector<std::string> driveTypeQueries() { return sys().driveTypeQueries; }

}  // namespace standin

namespace {
// The few system texts the tests meet, as Windows words them.
const char* systemText(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.\r\n";
        case ERROR_ACCESS_DENIED: return "Access is denied.\r\n";
        case ERROR_INVALID_DATA: return "The data is invalid.\r\n";
        case ERROR_NOT_SUPPORTED: return "The request is not supported.\r\n";
        default: return nullptr;
    }
}
template <class C>
DWORD formatSystemText(DWORD flags, DWORD code, C* buffer, DWORD size) {
    const char* text = systemText(code);
    // Of the flags only this bit is looked at. The text goes into the caller's buffer, so that
    // must not be null.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!text) {
        SetLastError(317);  // ERROR_MR_MID_NOT_FOUND
        return 0;
    }
    DWORD length = static_cast<DWORD>(strlen(text));
    // The length leaves out the terminator, so equal is still too small: "Access is denied." with
    // its line break is 19 characters, fails with size 19 and returns 19 with size 20.
    if (size <= length) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Runs to length inclusive to copy the terminator. The texts are plain ASCII, so the cast
    // alone widens them for the W call.
    for (DWORD i = 0; i <= length; ++i) buffer[i] = static_cast<C>(text[i]);
    return length;
}

// The machine's names are kept in ANSI: the A calls give the bytes, the W calls widen them.
std::string nameUnits(const std::string& ansi, char*) { return ansi; }
// The unused pointer only selects the overload for the caller's character type.
std::u16string nameUnits(const std::string& ansi, WCHAR*) {
    return fromAnsi(ansi.data(), ansi.size());
}

// One of the machine's names into the caller's room, sizes in characters: the length without
// the terminator when it fits, else the room needed with it.
template <class C>
BOOL giveName(const std::string& ansiName, bool fail, C* buffer, LPDWORD size) {
    // A forced failure comes before the argument checks and leaves the caller's size untouched.
    if (fail) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // A null buffer is accepted with size 0, to ask for the room needed. Since needed is at least
    // 1, such a call ends in the overflow branch and never reaches the copy.
    if (!size || (!buffer && *size)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::basic_string<C> name = nameUnits(ansiName, static_cast<C*>(nullptr));
    DWORD needed = static_cast<DWORD>(name.size()) + 1;
    // For "HOST" needed is 5: a size of 4 fails and comes back as 5, while a size of 5 succeeds
    // and comes back as 4.
    if (*size < needed) {
        *size = needed;
        SetLastError(kErrorBufferOverflow);
        return FALSE;
    }
    memcpy(buffer, name.c_str(), needed * sizeof(C));
    *size = needed - 1;
    return TRUE;
}
}  // namespace

extern "C" {

// One value for the whole process, where Windows keeps one per thread. The calls here set it only
// on failure, so after a success it still holds the earlier code.
DWORD WINAPI GetLastError(void) { return sys().lastError; }

void WINAPI SetLastError(DWORD code) { sys().lastError = code; }

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info) {
    // Both structure sizes are accepted, but only the fields the shorter one has are filled; the
    // rest of the longer one keeps what the caller put there.
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
                  info->dwOSVersionInfoSize != kVersionExSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const System& s = sys();
    info->dwMajorVersion = s.major;
    info->dwMinorVersion = s.minor;
    info->dwBuildNumber = buildNumber(s.platform, s.major, s.minor);
    info->dwPlatformId = s.platform;
    memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
    return TRUE;
}

BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size) {
    System& s = sys();
    ++s.computerNameCalls;
    return giveName(s.computerName, s.failComputerName, buffer, size);
}

DWORD WINAPI QueryDosDeviceA(LPCSTR device, LPSTR target, DWORD size) {
    System& s = sys();
    ++s.dosDeviceCalls;
    // Recorded before any check, so failed calls and those with too small a buffer are seen as
    // well.
    s.dosDeviceSizes.push_back(size);
    std::string answer;
    if (device) {
        auto it = s.devices.find(deviceKey(device));
        if (it != s.devices.end() && it->second.error) {
            SetLastError(it->second.error);
            return 0;
        }
        if (it == s.devices.end() || !it->second.defined) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        answer = it->second.answer;
    } else {  // no name: the list of every device name
        // The names come in map order, each with its terminator, then a closing zero: C: and D:
        // give 7 bytes.
        for (const auto& entry : s.devices) {
            if (!entry.second.defined) continue;
            answer += entry.first;
            answer += '\0';
        }
        answer += '\0';
        // With no device defined the list is still two zeros, like an empty target list.
        if (answer.size() == 1) answer += '\0';
    }
    if (!target || size < answer.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(target, answer.data(), answer.size());
    return static_cast<DWORD>(answer.size());
}

// The value's length; too small a buffer: the units it needs, its zero counted; none: 0.
DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
    std::string key;
    // Units outside ASCII become '?' in the key; a null name gives the empty key.
    for (const WCHAR* at = name; at && *at; ++at) key += static_cast<char>(*at < 0x80 ? *at : '?');
    auto found = sys().environment.find(deviceKey(key.c_str()));
    if (found == sys().environment.end()) {
        SetLastError(203);  // ERROR_ENVVAR_NOT_FOUND
        return 0;
    }
    const std::u16string& value = found->second;
    // A value of 3 units needs size 4: size 3 returns 4 and writes nothing, size 4 returns 3.
    if (!buffer || size <= value.size()) return static_cast<DWORD>(value.size() + 1);
    memcpy(buffer, value.data(), value.size() * sizeof(WCHAR));
    buffer[value.size()] = 0;
    return static_cast<DWORD>(value.size());
}

BOOL WINAPI GetComputerNameW(LPWSTR buffer, LPDWORD size) {
    System& s = sys();
    ++s.computerNameCalls;
    return giveName(s.computerName, s.failComputerName, buffer, size);
}

DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size,
                            va_list*) {
    return formatSystemText(flags, messageId, buffer, size);
}

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer,
                            DWORD size, va_list*) {
    return formatSystemText(flags, messageId, buffer, size);
}

// Not declared by windows.h: the module finds them through GetProcAddress, as on Windows.
BOOL WINAPI GetComputerNameExA(int format, LPSTR buffer, LPDWORD size) {
    System& s = sys();
    // Counted apart from the computer name calls, with a name and a failure switch of its own.
    ++s.dnsNameCalls;
    if (format != 3) standin_internal::fatal("GetComputerNameExA for a name other than the DNS one");
    return giveName(s.dnsName, s.failDnsName, buffer, size);
}

BOOL WINAPI GetComputerNameExW(int format, LPWSTR buffer, LPDWORD size) {
    System& s = sys();
    ++s.dnsNameCalls;
    if (format != 3) standin_internal::fatal("GetComputerNameExW for a name other than the DNS one");
    return giveName(s.dnsName, s.failDnsName, buffer, size);
}

// The same devices by their ANSI names; sizes in characters.
DWORD WINAPI QueryDosDeviceW(LPCWSTR device, LPWSTR target, DWORD size) {
    std::string name = device ? toAnsi(device, wideLength(device)) : std::string();
    System& s = sys();
    std::string answer;
    DWORD got = 0;
    {
        // The ANSI call with room enough answers, then the answer is widened.
        std::vector<char> bytes(size + 1);
        // This call does the counting and sets the error for a failed lookup. It gets a private
        // buffer, so a null target is not noticed until the check below.
        got = QueryDosDeviceA(device ? name.c_str() : nullptr, bytes.data(), size);
        if (!got) return 0;
        // Assigned by count, because the answer has zeros inside it and a plain C string copy
        // would stop at the first.
        answer.assign(bytes.data(), got);
    }
    s.dosDeviceSizes.back() = size;
    std::u16string wide = fromAnsi(answer.data(), answer.size());
    if (!target || size < wide.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(target, wide.data(), wide.size() * sizeof(WCHAR));
    return static_cast<DWORD>(wide.size());
}

UINT WINAPI GetDriveTypeW(LPCWSTR rootPath) {
    std::string root = rootPath ? toAnsi(rootPath, wideLength(rootPath)) : std::string();
    // The query is logged there, once and in ANSI.
    return GetDriveTypeA(rootPath ? root.c_str() : nullptr);
}

// Returns at once; the requested time is only noted, so tests do not wait.
void WINAPI Sleep(DWORD milliseconds) { sys().sleeps.push_back(milliseconds); }

// Only a drive's root names a drive ("C:\\"); anything else has no root there.
UINT WINAPI GetDriveTypeA(LPCSTR rootPath) {
    System& s = sys();
    std::string root = rootPath ? rootPath : "";
    // Logged as the caller wrote it, before the case is folded; null is logged as an empty string.
    s.driveTypeQueries.push_back(root);
    std::string key = deviceKey(root.c_str());
    // "c:\\" passes and finds drive C, while "C:" and "C:\\windows" are refused for their length.
    if (key.size() != 3 || key[1] != ':' || key[2] != '\\') return DRIVE_NO_ROOT_DIR;
    auto it = s.driveTypes.find(key[0]);
    return it == s.driveTypes.end() ? DRIVE_NO_ROOT_DIR : it->second;
}

}  // extern "C"
