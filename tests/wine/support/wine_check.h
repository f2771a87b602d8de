// A small check framework for the Win32 test programs run under Wine, with helpers for the
// parts of the machine the tests set up: registry values, SUBST drives, the clipboard, child
// processes of the test itself (also in Win9x mode).
//
//   TEST_CASE(name) { CHECK(...); CHECK_EQ_INT(a, b); CHECK_EQ_STR(a, b); }
//   CHILD_CASE(name) { ... }   // runs only in a child started by runSelf/runSelfInWin9xMode
//   for (const Row& row : rows) { SCOPE("row %s", row.label); CHECK_EQ_INT(...); }
//
// main() runs every TEST_CASE in the order of registration (or only the cases named on the
// command line), prints "[ OK ] name" or "[FAIL] name: file:line message" per case (further
// failures of the case on indented lines below), then "[SKIP] child: reason" for each child
// case it left out, and exits with the number of failed cases.
// REQUIRE(cond) ends the case at a failed condition. "--list" prints the case names.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace wc {

typedef void (*CaseFn)();

struct Registrar {
    Registrar(const char* name, CaseFn fn, bool childOnly);
};

// Thrown by REQUIRE to leave the current case.
struct Abort {};

bool check(bool ok, const char* expression, const char* file, int line);
bool checkEqInt(long long actual, long long expected, const char* actualText,
                const char* expectedText, const char* file, int line);
// A byte text for CHECK_EQ_STR: std::string or a C text, where a null pointer is its own value.
struct Bytes {
    Bytes(const std::string& text) : bytes(text), isNull(false) {}
    Bytes(const char* text) : bytes(text ? text : ""), isNull(text == nullptr) {}
    std::string bytes;
    bool isNull;
};
bool checkEqStr(const Bytes& actual, const Bytes& expected, const char* actualText,
                const char* expectedText, const char* file, int line);
bool checkEqWide(const std::wstring& actual, const std::wstring& expected,
                 const char* actualText, const char* expectedText, const char* file, int line);
void fail(const char* file, int line, const std::string& message);

// Bytes as a quoted C-like literal: printable ASCII as is, \\ \" \r \n \t, others \xHH.
std::string escape(const std::string& bytes);
std::string escape(const std::wstring& text);  // L"...", non-ASCII as \uHHHH
std::string format(const char* fmt, ...);

// Labels the failures reported while it lives (table rows): "... [row 3]".
class Scope {
public:
    explicit Scope(const std::string& label);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// The test program itself.
std::string exePath();                            // full Windows path of this .exe
std::string exeDir();                             // its folder, no trailing backslash
std::string besideExe(const char* fileName);      // exeDir() + "\\" + fileName
const char* currentCase();

// A fresh empty folder under the system's temporary folder; removed with its files at exit.
std::string makeTempDir();
bool writeFile(const std::string& path, const std::string& bytes);
bool readFile(const std::string& path, std::string* bytes);

// Registry. Paths are below the root, without a leading backslash.
bool regSetDword(HKEY root, const char* path, const char* name, DWORD value);
bool regSetString(HKEY root, const char* path, const char* name, const char* text,
                  DWORD type = REG_SZ);
bool regSetValue(HKEY root, const char* path, const char* name, DWORD type, const void* data,
                 DWORD size);
bool regGetDword(HKEY root, const char* path, const char* name, DWORD* value,
                 DWORD* type = nullptr);
bool regGetValue(HKEY root, const char* path, const char* name, std::string* data,
                 DWORD* type = nullptr);
bool regDeleteValue(HKEY root, const char* path, const char* name);
bool regDeleteTree(HKEY root, const char* path);  // the key and all below; true when gone
bool regKeyExists(HKEY root, const char* path);

// SUBST drives ("S:"). defineDrive adds a definition; removeDrive takes back the given one
// (the newest when target is null).
bool defineDrive(const char* drive, const char* target);
bool removeDrive(const char* drive, const char* target = nullptr);
std::string queryDrive(const char* drive);  // the first target, "" when none
char freeDriveLetter();                      // a letter with no drive, from 'R' on; 0 if none

class SubstDrive {
public:
    SubstDrive(const char* drive, const char* target);
    ~SubstDrive();
    bool ok() const { return defined; }
    SubstDrive(const SubstDrive&) = delete;
    SubstDrive& operator=(const SubstDrive&) = delete;

private:
    std::string drive, target;
    bool defined;
};

// Clipboard. Text formats are read up to their terminating zero.
bool clipboardHas(UINT format);
bool clipboardBytes(UINT format, std::string* bytes);
bool clipboardWide(std::wstring* text);            // CF_UNICODETEXT
bool setClipboardBytes(UINT format, const std::string& bytes);  // terminator added
bool emptyClipboard();

// Child processes: this program again with "--case NAME", the same console, waited for.
// Returns the child's exit code (its failed case count), or -1 when it could not be started.
// env: variables set for the child only (an empty value removes the variable).
int runSelf(const char* caseName, const std::map<std::string, std::string>& env = {});
// The same, in a copy of this program for which Wine reports the Win9x family
// (HKCU\Software\Wine\AppDefaults\<copy>.exe, Version "win98"); nothing global changes.
// A 64-bit program skips the child (the Win9x family has no 64-bit Windows): it reports it as
// skipped and returns 0.
int runSelfInWin9xMode(const char* caseName, const std::map<std::string, std::string>& env = {});
// The same, in a copy of this program in a fresh temporary folder that holds only the named
// files from beside this one: DLLs not taken along are the system's there.
int runCopyOfSelf(const char* caseName, const std::vector<std::string>& companions,
                  const std::map<std::string, std::string>& env = {});
// The same in the given folder, which may hold other files already, the companions' subfolders
// ("Ravelin3\\Ravelin3.dll") made on the way, the child's current folder currentDir (none:
// this one's).
int runCopyOfSelfIn(const std::string& folder, const char* caseName,
                    const std::vector<std::string>& companions,
                    const std::map<std::string, std::string>& env = {},
                    const std::string& currentDir = "");
DWORD platformId();  // GetVersionExA's dwPlatformId in this process

// This machine's name known apart from the calls the plug-in makes: the variable COMPUTERNAME
// that Wine sets in every process's environment (the host name, upper case), as it stands and
// in a code page (CP_OEMCP: as the plug-in writes it; CP_ACP). "" when the variable is absent.
std::wstring computerNameWide();
std::string computerName(UINT codePage);

}  // namespace wc

#define WC_CAT2(a, b) a##b
#define WC_CAT(a, b) WC_CAT2(a, b)

#define TEST_CASE(name)                                                  \
    static void wc_case_##name();                                        \
    static ::wc::Registrar wc_registrar_##name(#name, wc_case_##name, false); \
    static void wc_case_##name()

#define CHILD_CASE(name)                                                 \
    static void wc_case_##name();                                        \
    static ::wc::Registrar wc_registrar_##name(#name, wc_case_##name, true); \
    static void wc_case_##name()

#define CHECK(cond) ::wc::check(static_cast<bool>(cond), #cond, __FILE__, __LINE__)
#define REQUIRE(cond)                                                    \
    do {                                                                 \
        if (!::wc::check(static_cast<bool>(cond), #cond, __FILE__, __LINE__)) throw ::wc::Abort(); \
    } while (0)
#define CHECK_EQ_INT(actual, expected)                                                       \
    ::wc::checkEqInt(static_cast<long long>(actual), static_cast<long long>(expected), #actual, \
                     #expected, __FILE__, __LINE__)
#define CHECK_EQ_STR(actual, expected) \
    ::wc::checkEqStr((actual), (expected), #actual, #expected, __FILE__, __LINE__)
#define CHECK_EQ_WSTR(actual, expected) \
    ::wc::checkEqWide((actual), (expected), #actual, #expected, __FILE__, __LINE__)
#define SCOPE(...) ::wc::Scope WC_CAT(wc_scope_, __LINE__)(::wc::format(__VA_ARGS__))
