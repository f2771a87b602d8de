// The check framework's runner and the machine helpers of wine_check.h.
#include "support/wine_check.h"

#include "core/owners.h"
#include "host_double.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <exception>

namespace wc {

namespace {

// Collects the test cases that Registrar objects add, runs the chosen ones one at a time from
// main, and gives them checks and helpers for files, registry, drives, clipboard and child
// processes. A failed check only adds text to a shared list; runCase empties that list before each
// case and report prints it afterwards. The process exits with the number of failed cases, and a
// case that starts this program again through runProgram gets the child's result as that same
// number.
struct Case {
    const char* name;
    CaseFn fn;
    bool childOnly;
};

// The list is built on the first call, so a Registrar constructed during static initialisation
// finds it ready, whatever order the source files are initialised in.
std::vector<Case>& cases() {
    static std::vector<Case> list;
    return list;
}

// Points at the running case's name and is "" between cases. crashFilter needs it because it has
// no Case at hand.
const char* gCurrent = "";
std::vector<std::string> gFailures;  // of the current case
std::vector<std::string> gSkips;     // of the current case: "child: reason"
// A stack with the innermost label last; fail copies the labels into its text at once, since they
// are popped before the report is printed.
std::vector<std::string> gScopes;
// Filled by makeTempDir and removed by main after the last case, so a folder stays usable after
// the case that made it.
std::vector<std::string> gTempDirs;
int gFailedCases = 0;
bool gChild = false;

// Returns a pointer into file, not a copy. Both separators count, because __FILE__ may mix them:
// "tests/wine\a.cpp" gives "a.cpp".
const char* baseName(const char* file) {
    const char* base = file;
    for (const char* p = file; *p; ++p) {
        if (*p == '/' || *p == '\\') base = p + 1;
    }
    return base;
}

// Prints the first failure on the case's own line and the others below it. A case counts once in
// gFailedCases however many failures it has, and skips do not make it fail.
void report(const char* name) {
    const char* tag = gChild ? "  child " : "";
    if (gFailures.empty()) {
        printf("%s[ OK ] %s\n", tag, name);
    } else {
        ++gFailedCases;
        printf("%s[FAIL] %s: %s\n", tag, name, gFailures[0].c_str());
        for (size_t i = 1; i < gFailures.size(); ++i) {
            printf("%s       %s\n", tag, gFailures[i].c_str());
        }
    }
    for (const std::string& skip : gSkips) printf("%s[SKIP] %s\n", tag, skip.c_str());
    fflush(stdout);
}

// Turns a crash into an ordinary failure of the current case. report raises gFailedCases before it
// becomes the exit code, so a parent sees a non-zero result. The process ends here, so the
// remaining cases do not run; the return only satisfies the signature.
LONG WINAPI crashFilter(EXCEPTION_POINTERS* info) {
    gFailures.push_back(format("crashed with exception 0x%08lX at %p",
                               info->ExceptionRecord->ExceptionCode,
                               info->ExceptionRecord->ExceptionAddress));
    report(gCurrent);
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(gFailedCases));
    return EXCEPTION_EXECUTE_HANDLER;
}

void runCase(const Case& c) {
    gCurrent = c.name;
    gFailures.clear();
    gSkips.clear();
    gScopes.clear();
    // Abort adds no text of its own, so whoever throws it must have called fail first, or the case
    // would be reported as OK. Other exceptions become failures here and the next case still runs.
    try {
        c.fn();
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        gFailures.push_back(std::string("unexpected exception: ") + e.what());
    } catch (...) {
        gFailures.push_back("unexpected exception");
    }
    report(c.name);
    gCurrent = "";
}

// Deletes the contents first, since RemoveDirectoryA refuses a folder that is not empty.
void removeTree(const std::string& dir) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            // Without this the recursion would enter the folder itself and its parent.
            if (name == "." || name == "..") continue;
            std::string full = dir + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(full);
            } else {
                // DeleteFileA refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(find, &data));
        // The search handle keeps the folder in use, so it must be closed before the folder is
        // removed.
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}

// A failed open gives an empty key; callers test the key instead of an error code.
UniqueRegKey openKey(HKEY root, const char* path, REGSAM access) {
    UniqueRegKey key;
    if (RegOpenKeyExA(root, path, 0, access, key.put()) != ERROR_SUCCESS) key.release();
    return key;
}

// Adds the quotes and escapes nothing, so arg must hold no quote and must not end in a backslash.
std::string quoteArg(const std::string& arg) { return "\"" + arg + "\""; }

}  // namespace

Registrar::Registrar(const char* name, CaseFn fn, bool childOnly) {
    // Only the pointer to the name is stored, so the text must live as long as the program; a
    // literal does.
    cases().push_back(Case{name, fn, childOnly});
}

// ---- checks -------------------------------------------------------------------------------

void fail(const char* file, int line, const std::string& message) {
    std::string text = format("%s:%d %s", baseName(file), line, message.c_str());
    // Outermost scope first, as in "a.cpp:12 message [outer] [inner]". Recording does not stop the
    // case.
    for (const std::string& scope : gScopes) text += " [" + scope + "]";
    gFailures.push_back(text);
}

bool check(bool ok, const char* expression, const char* file, int line) {
    if (!ok) fail(file, line, std::string("CHECK(") + expression + ") failed");
    return ok;
}

// Shows both values in decimal and in hex, so flags and handles can be read too: -1 appears as -1
// (0xFFFFFFFFFFFFFFFF).
bool checkEqInt(long long actual, long long expected, const char* actualText,
                const char* expectedText, const char* file, int line) {
    if (actual == expected) return true;
    fail(file, line, format("%s == %s: got %lld (0x%llX), expected %lld (0x%llX)", actualText,
                            expectedText, actual, actual, expected, expected));
    return false;
}

bool checkEqStr(const Bytes& actual, const Bytes& expected, const char* actualText,
                const char* expectedText, const char* file, int line) {
    // A null string and an empty one are different here, so null against "" fails and prints as
    // (null) against an empty literal.
    if (actual.isNull == expected.isNull && actual.bytes == expected.bytes) return true;
    std::string got = actual.isNull ? "(null)" : escape(actual.bytes);
    std::string want = expected.isNull ? "(null)" : escape(expected.bytes);
    fail(file, line, format("%s == %s: got %s, expected %s", actualText, expectedText,
                            got.c_str(), want.c_str()));
    return false;
}

bool checkEqWide(const std::wstring& actual, const std::wstring& expected,
                 const char* actualText, const char* expectedText, const char* file, int line) {
    if (actual == expected) return true;
    fail(file, line, format("%s == %s: got %s, expected %s", actualText, expectedText,
                            escape(actual).c_str(), escape(expected).c_str()));
    return false;
}

// The host double's own literals, which its records print with.
std::string escape(const std::string& bytes) { return HostDouble::quote(bytes); }

std::string escape(const std::wstring& text) {
    // Copies unit by unit, which loses nothing because wchar_t has 16 bits on Windows.
    return HostDouble::quote(std::u16string(text.begin(), text.end()));
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = ::formatV(fmt, args);
    va_end(args);
    return text;
}

Scope::Scope(const std::string& label) { gScopes.push_back(label); }
Scope::~Scope() {
    // runCase empties the stack when a case starts, so a Scope that was alive before then may find
    // nothing to pop.
    if (!gScopes.empty()) gScopes.pop_back();
}

// ---- the program ----------------------------------------------------------------------------

std::string exePath() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, n);
}

// The result has no trailing separator; besideExe adds it.
std::string exeDir() {
    std::string path = exePath();
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string besideExe(const char* fileName) { return exeDir() + "\\" + fileName; }

const char* currentCase() { return gCurrent; }

std::string makeTempDir() {
    char base[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, base);
    std::string root = n ? std::string(base, n) : std::string("C:\\");
    if (root.back() != '\\') root += '\\';
    static unsigned serial = 0;
    for (;;) {
        // The process id keeps parent and child apart, and the serial separates folders within one
        // process, for example ravelin-1234-1 and then ravelin-1234-2.
        std::string dir = root + format("ravelin-%lu-%u", GetCurrentProcessId(), ++serial);
        if (CreateDirectoryA(dir.c_str(), nullptr)) {
            gTempDirs.push_back(dir);
            return dir;
        }
        // Only a name already taken, such as a leftover of an earlier process with the same id, is
        // worth another try. Any other error would repeat forever, so it ends with an empty
        // string.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::string();
    }
}

bool writeFile(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    // A write that stored fewer bytes than asked counts as a failure too.
    return ok && written == bytes.size();
}

bool readFile(const std::string& path, std::string* bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // Cleared only after the file has opened, so a file that cannot be opened leaves the caller's
    // string as it was.
    bytes->clear();
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(h, chunk, sizeof(chunk), &got, nullptr) && got > 0) bytes->append(chunk, got);
    CloseHandle(h);
    return true;
}

// ---- registry -------------------------------------------------------------------------------

bool regSetValue(HKEY root, const char* path, const char* name, DWORD type, const void* data,
                 DWORD size) {
    UniqueRegKey key;
    // Creates the key and any missing parents, so callers need not prepare the path.
    if (RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    return RegSetValueExA(key.get(), name, 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

bool regSetDword(HKEY root, const char* path, const char* name, DWORD value) {
    return regSetValue(root, path, name, REG_DWORD, &value, sizeof(value));
}

bool regSetString(HKEY root, const char* path, const char* name, const char* text, DWORD type) {
    // The size includes the terminating zero, as the registry expects for string types: "win98" is
    // stored as 6 bytes.
    return regSetValue(root, path, name, type, text, static_cast<DWORD>(strlen(text) + 1));
}

bool regGetValue(HKEY root, const char* path, const char* name, std::string* data, DWORD* type) {
    UniqueRegKey key = openKey(root, path, KEY_QUERY_VALUE);
    if (!key) return false;
    DWORD size = 0;
    DWORD kind = 0;
    // The first query asks only for the size and the second fills the buffer. For string types the
    // data then usually includes the terminating zero.
    LONG result = RegQueryValueExA(key.get(), name, nullptr, &kind, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        data->assign(size, '\0');
        result = RegQueryValueExA(key.get(), name, nullptr, &kind,
                                  reinterpret_cast<BYTE*>(size ? &(*data)[0] : nullptr), &size);
        data->resize(size);
    }
    // Written whenever the key opened, even if the value was not found; a key that did not open
    // leaves *type untouched.
    if (type) *type = kind;
    return result == ERROR_SUCCESS;
}

// Tests the size and not the type: a REG_SZ "abc" with its zero is also 4 bytes and would pass. A
// caller that cares about the type must look at *type.
bool regGetDword(HKEY root, const char* path, const char* name, DWORD* value, DWORD* type) {
    std::string data;
    if (!regGetValue(root, path, name, &data, type) || data.size() != 4) return false;
    memcpy(value, data.data(), 4);
    return true;
}

bool regDeleteValue(HKEY root, const char* path, const char* name) {
    UniqueRegKey key = openKey(root, path, KEY_SET_VALUE);
    return key && RegDeleteValueA(key.get(), name) == ERROR_SUCCESS;
}

// RegDeleteKeyA does not delete a key that has subkeys on NT systems, so the children go first,
// each by its own recursive call.
bool regDeleteTree(HKEY root, const char* path) {
    std::vector<std::string> children;
    {
        UniqueRegKey key = openKey(root, path, KEY_READ | KEY_WRITE);
        // A key that is already absent counts as deleted.
        if (!key) return !regKeyExists(root, path);
        char name[256];
        for (DWORD i = 0;; ++i) {
            // The call overwrites size with the length of the name it found, so it has to be reset
            // for each key.
            DWORD size = sizeof(name);
            if (RegEnumKeyExA(key.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS) {
                break;
            }
            // Names are gathered before anything is deleted, because deleting a subkey during the
            // enumeration would shift the indexes and skip others.
            children.push_back(name);
        }
    }
    for (const std::string& child : children) {
        regDeleteTree(root, (std::string(path) + "\\" + child).c_str());
    }
    RegDeleteKeyA(root, path);
    // Success is judged by whether the key is gone, which also covers a child that could not be
    // deleted.
    return !regKeyExists(root, path);
}

bool regKeyExists(HKEY root, const char* path) {
    return static_cast<bool>(openKey(root, path, KEY_QUERY_VALUE));
}

// ---- SUBST drives ---------------------------------------------------------------------------

bool defineDrive(const char* drive, const char* target) {
    return DefineDosDeviceA(0, drive, target) != 0;
}

bool removeDrive(const char* drive, const char* target) {
    // With a target, only the definition that maps to exactly this target is removed; with null,
    // the drive's most recent definition goes.
    DWORD flags = DDD_REMOVE_DEFINITION | (target ? DDD_EXACT_MATCH_ON_REMOVE : 0);
    return DefineDosDeviceA(flags, drive, target) != 0;
}

std::string queryDrive(const char* drive) {
    char target[4096];
    DWORD n = QueryDosDeviceA(drive, target, sizeof(target));
    // The buffer receives a list of zero-terminated strings with the current mapping first;
    // building the string from the pointer keeps just that one.
    return n ? std::string(target) : std::string();
}

char freeDriveLetter() {
    DWORD used = GetLogicalDrives();
    for (char letter = 'R'; letter <= 'Y'; ++letter) {
        std::string drive = std::string(1, letter) + ":";
        // Bit 0 of the mask is A:, so R: is bit 17. The device query also rules out a letter that
        // is defined but absent from the mask. The result is 0 when R to Y are all taken.
        if (!(used & (1u << (letter - 'A'))) && queryDrive(drive.c_str()).empty()) return letter;
    }
    return 0;
}

SubstDrive::SubstDrive(const char* drive, const char* target)
    : drive(drive), target(target), defined(defineDrive(drive, target)) {}

SubstDrive::~SubstDrive() {
    // Removes only a mapping this object made, and by its exact target, so another definition of
    // the same letter stays.
    if (defined) removeDrive(drive.c_str(), target.c_str());
}

// ---- clipboard ------------------------------------------------------------------------------

bool clipboardHas(UINT format) { return IsClipboardFormatAvailable(format) != 0; }

// Reading and writing go through the host double's own clipboard code.
bool clipboardBytes(UINT format, std::string* bytes) { return hostClipboardText(format, bytes); }

bool clipboardWide(std::wstring* text) {
    std::u16string wide;
    bool ok = hostClipboardUnicode(&wide);
    // text is replaced even when the read fails, so callers that ignore the result do not keep an
    // old value.
    text->assign(wide.begin(), wide.end());
    return ok;
}

bool setClipboardBytes(UINT format, const std::string& bytes) {
    return hostClipboardSet(format, bytes);
}

bool emptyClipboard() { return hostClipboardEmpty(); }

// ---- child processes ------------------------------------------------------------------------

namespace {

// Runs one case of program in a child and waits for it without a time limit. Returns the child's
// exit code, 0 when the case passed, or -1 when the process could not be started. An empty value
// in env removes that variable for the child.
int runProgram(const std::string& program, const char* caseName,
               const std::map<std::string, std::string>& env, const std::string& currentDir = "") {
    // The child inherits our environment; set its own variables around the start only.
    std::map<std::string, std::pair<bool, std::string>> saved;
    for (const auto& entry : env) {
        char old[32768];
        DWORD n = GetEnvironmentVariableA(entry.first.c_str(), old, sizeof(old));
        // A length of 0 means unset or empty, and both are restored as unset. A result as large as
        // the buffer or larger means the value did not fit.
        bool had = n > 0 && n < sizeof(old);
        saved[entry.first] = std::make_pair(had, std::string(old, had ? n : 0));
        SetEnvironmentVariableA(entry.first.c_str(),
                                entry.second.empty() ? nullptr : entry.second.c_str());
    }
    std::string commandLine = quoteArg(program) + " --case " + quoteArg(caseName);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // Empties the parent's buffer so that its earlier lines come before the child's in a shared
    // output.
    fflush(stdout);
    BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                  nullptr, currentDir.empty() ? nullptr : currentDir.c_str(),
                                  &startup, &process);
    // The child received its own copy of the environment when it was created, so ours can be
    // restored before the wait.
    for (const auto& entry : saved) {
        SetEnvironmentVariableA(entry.first.c_str(),
                                entry.second.first ? entry.second.second.c_str() : nullptr);
    }
    if (!started) return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace

// caseName must be a registered name: the child counts an unknown one as a failure and returns 1.
int runSelf(const char* caseName, const std::map<std::string, std::string>& env) {
    return runProgram(exePath(), caseName, env);
}

int runSelfInWin9xMode(const char* caseName, const std::map<std::string, std::string>& env) {
    if (sizeof(void*) == 8) {
        // Leaves a note that report prints as [SKIP]. The 0 returned below reads as a pass, so the
        // calling case does not fail.
        gSkips.push_back(std::string(caseName) +
                         ": Win9x mode, 32-bit only (the Win9x family has no 64-bit Windows)");
        return 0;
    }
    // A copy beside the original (so the DLLs beside it are found) with a name of its own:
    // Wine's per-program setting then touches no other program.
    std::string path = exePath();
    size_t slash = path.find_last_of("\\/");
    std::string dir = path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    // For example, check.exe becomes check-win9x.exe.
    std::string copyName = name.substr(0, dot) + "-win9x.exe";
    std::string copyPath = dir + "\\" + copyName;
    if (!CopyFileA(path.c_str(), copyPath.c_str(), FALSE)) return -1;
    std::string key = "Software\\Wine\\AppDefaults\\" + copyName;
    int code = -1;
    if (regSetString(HKEY_CURRENT_USER, key.c_str(), "Version", "win98")) {
        code = runProgram(copyPath, caseName, env);
    }
    // Runs even when setting the value failed, since the key may have been created by then. It
    // must follow the child's exit, because Wine looks the setting up by program name.
    regDeleteTree(HKEY_CURRENT_USER, key.c_str());
    // The file can stay locked briefly after the process ends, so deletion is tried up to 50 times
    // with 20 ms between tries, about one second in all. Giving up does not change the result.
    for (int attempt = 0; attempt < 50 && !DeleteFileA(copyPath.c_str()); ++attempt) Sleep(20);
    return code;
}

int runCopyOfSelf(const char* caseName, const std::vector<std::string>& companions,
                  const std::map<std::string, std::string>& env) {
    // makeTempDir records the folder, so main removes it with the copies inside.
    std::string dir = makeTempDir();
    if (dir.empty()) return -1;
    return runCopyOfSelfIn(dir, caseName, companions, env);
}

int runCopyOfSelfIn(const std::string& dir, const char* caseName,
                    const std::vector<std::string>& companions,
                    const std::map<std::string, std::string>& env, const std::string& currentDir) {
    std::string path = exePath();
    std::string copyPath = dir + "\\" + path.substr(path.find_last_of("\\/") + 1);
    if (!CopyFileA(path.c_str(), copyPath.c_str(), FALSE)) return -1;
    for (const std::string& file : companions) {
        // Creates each folder on the way: "a\b\c.dll" makes a, then a\b. The result is ignored
        // because the folder may already exist; if it is really missing, the copy below fails.
        for (size_t at = file.find('\\'); at != std::string::npos; at = file.find('\\', at + 1))
            CreateDirectoryA((dir + "\\" + file.substr(0, at)).c_str(), nullptr);
        if (!CopyFileA(besideExe(file.c_str()).c_str(), (dir + "\\" + file).c_str(), FALSE))
            return -1;
    }
    // An empty currentDir lets the child start in the parent's current folder, not in dir.
    return runProgram(copyPath, caseName, env, currentDir);
}

DWORD platformId() {
    OSVERSIONINFOA version = {};
    // GetVersionExA fails unless the structure's size is filled in first.
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    return version.dwPlatformId;
}

std::wstring computerNameWide() {
    wchar_t name[256] = {};
    DWORD n = GetEnvironmentVariableW(L"COMPUTERNAME", name, 256);
    // A name that does not fit makes the call return the size it needs, 256 or more, and that
    // gives an empty string just like a missing variable.
    return n > 0 && n < 256 ? std::wstring(name, n) : std::wstring();
}

std::string computerName(UINT codePage) {
    std::wstring wide = computerNameWide();
    if (wide.empty()) return std::string();
    char bytes[512] = {};
    // The length is passed explicitly, so n counts no terminating zero and the string is exactly
    // the name.
    int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes,
                                sizeof(bytes), nullptr, nullptr);
    return n > 0 ? std::string(bytes, n) : std::string();
}

}  // namespace wc

int main(int argc, char** argv) {
    using wc::cases;
    SetUnhandledExceptionFilter(wc::crashFilter);
    // Keeps Windows from opening error boxes, which would leave an unattended run waiting. Child
    // processes inherit this mode.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--list") {
            for (const auto& c : cases()) printf("%s%s\n", c.name, c.childOnly ? " (child)" : "");
            return 0;
        }
        if (arg == "--case" && i + 1 < argc) {
            // Only changes the prefix of the printed lines, so a child's results stand out from
            // its parent's.
            wc::gChild = true;
            wanted.push_back(argv[++i]);
        } else {
            wanted.push_back(arg);
        }
    }
    int run = 0;
    for (const auto& c : cases()) {
        bool named = false;
        for (const std::string& w : wanted) named = named || w == c.name;
        // Without names every case runs except the child-only ones; with names just those run,
        // child-only or not. The order is that of registration, not of the arguments.
        if (wanted.empty() ? c.childOnly : !named) continue;
        wc::runCase(c);
        ++run;
    }
    // Each argument has to account for one case that ran: two names with one match give 1 against
    // 2 and fail the run. For the same reason a name must not be given twice.
    if (!wanted.empty() && run != static_cast<int>(wanted.size())) {
        printf("[FAIL] unknown case name among the arguments\n");
        ++wc::gFailedCases;
    }
    for (const std::string& dir : wc::gTempDirs) wc::removeTree(dir);
    fflush(stdout);
    return wc::gFailedCases;
}
