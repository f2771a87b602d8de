/*
 * Builds the machine that a demo of the ANSI plug-in runs on, and tells the user what it consists
 * of. setUpDemoMachine makes folders, registry shares, options and two SUBST drives from the
 * tables below, installs the plug-in, then asks the system what it reports and keeps the answers
 * in a DemoMachine. It stops at the first failure with a text in error and undoes nothing itself;
 * tearDownDemoMachine does that. describeDemoMachine turns the same tables and the stored answers
 * into lines of text. The tables are UTF-8 and are converted to ANSI for system calls, while the
 * answers are stored as ANSI and converted for display.
 */
#include "demo_machine.h"

#include "console_view.h"
#include "core/owners.h"
#include "host_double.h"
#include "machine.h"

#include <stdio.h>

#include <algorithm>

// Has to be one of the folders in kFolders, or the demo would start in a folder that
// setUpDemoMachine never makes.
const char* const kDemoStartFolder = "C:\\Data\\Reports";
const char* const kDemoSubstDrive = "S:";
// With S: standing for C:\Data, the file S:\Reports\May.txt is C:\Data\Reports\May.txt, which the
// registry share DATA covers.
const char* const kDemoSubstTarget = "C:\\Data";
const char* const kDemoNetworkDrive = "T:";
// kFolders holds a folder below this share, so drive T: has something to show.
const char* const kDemoNetworkShare = "\\\\FILESERVER\\Team";

namespace {

const char kNtShareKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";

// The parent folders are not listed separately: C:\Projects appears just as part of
// C:\Projects\Website, so makeFolder has to create the whole path.
struct DemoFolder {
    const char* path;  // UTF-8, as all texts here
    std::vector<const char*> files;
};

// Letters outside ASCII are ones that both the ANSI (1252) and the OEM (437) page hold.
const DemoFolder kFolders[] = {
    {"C:\\Data", {"Contacts.txt"}},
    {"C:\\Data\\Reports", {"May.txt", "June.txt"}},
    {"C:\\Data\\Annual Reports", {"Summary 2023.txt", "Budget.xls"}},
    {"C:\\Data\\Archive", {"Letters.txt"}},
    {"C:\\Données", {"Café.txt", "Menu du jour.txt"}},
    {"C:\\Projects\\Website", {"index.html", "style.css"}},
    {"C:\\Private", {"diary.txt"}},
    {"\\\\FILESERVER\\Team\\Plans", {"Plan.txt", "Budget.xls"}},
};

struct RegistryShare {
    const char* name;
    const char* path;
};

// ARCHIVE's folder lies in DATA's: an item there has a path through each.
const RegistryShare kRegistryShares[] = {{"DATA", "C:\\Data"}, {"ARCHIVE", "C:\\Data\\Archive"}};

// The lines of a share value as the NT server keeps them; the path is the third.
std::vector<std::string> shareLines(const std::string& ansiPath) {
    // The path goes in unchanged, in whatever encoding the caller uses: setUpDemoMachine passes
    // ANSI for the registry, describeDemoMachine passes UTF-8 for the screen.
    return {"CSCFlags=0", "MaxUses=4294967295", "Path=" + ansiPath, "Permissions=0", "Remark=",
            "Type=0"};
}

bool writeRegistryShare(const std::string& name, const std::vector<std::string>& lines) {
    std::string data;
    // The null is added as a character. As the string literal "\0" it would count as empty text
    // and the strings would run together.
    for (const std::string& line : lines) data += line + '\0';
    // The additional null ends the whole REG_MULTI_SZ list.
    data += '\0';
    UniqueRegKey key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kNtShareKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
        key.release();
        return false;
    }
    // Characters here are single bytes, so data.size() is already the size in bytes, with the
    // closing nulls included.
    return RegSetValueExA(key.get(), name.c_str(), 0, REG_MULTI_SZ,
                          reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

// The types must match the functions of netapi32.dll, calling convention included, because they
// are looked up at run time and the compiler cannot check the call.
typedef DWORD(WINAPI* NetShareEnumFn)(WCHAR*, DWORD, BYTE**, DWORD, DWORD*, DWORD*, DWORD*);
typedef DWORD(WINAPI* NetApiBufferFreeFn)(void*);

// What the system's share listing answers, as the plug-in asks it.
void probeNetList(DemoMachine* machine) {
    // Set first, so that it stands as the answer when the library or one of its two functions is
    // not there.
    machine->netListResult = ERROR_PROC_NOT_FOUND;
    machine->netListEntries = 0;
    DynamicLibrary netapi("netapi32.dll");
    NetShareEnumFn list = netapi.function<NetShareEnumFn>("NetShareEnum");
    NetApiBufferFreeFn release = netapi.function<NetApiBufferFreeFn>("NetApiBufferFree");
    // The release function is required as well: the system allocates the list, and it has to be
    // given back through NetApiBufferFree.
    if (!list || !release) return;
    // Declared after netapi and so destroyed before it, while the release function it holds still
    // belongs to a loaded library.
    LibraryBuffer<NetApiBufferFreeFn> buffer;
    buffer.setFree(release);
    BYTE* records = nullptr;
    DWORD read = 0, total = 0, resume = 0;
    // The null name asks the local computer, and the largest length asks for the whole list in one
    // call, so resume is not needed for a second.
    machine->netListResult = list(nullptr, 2, &records, 0xFFFFFFFFu, &read, &total, &resume);
    buffer.reset(records);
    machine->netListEntries = read;
}

typedef BOOL(WINAPI* ComputerNameExFn)(int, LPSTR, LPDWORD);

// The computer's fully qualified DNS name, as the plug-in asks kernel32 for it.
void probeDnsName(DemoMachine* machine) {
    const int kDnsFullyQualified = 3;  // ComputerNameDnsFullyQualified
    // Both fields are reset, so a DemoMachine used twice does not keep an old name when the call
    // fails this time.
    machine->dnsNameAnswered = false;
    machine->dnsName.clear();
    // kernel32.dll is already loaded in every Windows process, so its handle is just looked up and
    // must not be freed.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    typedef void (*AnyFunction)();
    // Looked up at run time, so the program also starts on a Windows whose kernel32 lacks the
    // function. The step through AnyFunction keeps compilers from warning about a cast between
    // unlike function types.
    ComputerNameExFn nameEx = kernel ? reinterpret_cast<ComputerNameExFn>(
                                           reinterpret_cast<AnyFunction>(
                                               GetProcAddress(kernel, "GetComputerNameExA")))
                                     : nullptr;
    char name[256] = {};
    DWORD size = sizeof(name);
    if (nameEx && nameEx(kDnsFullyQualified, name, &size)) {
        // Kept apart from the name because the call can succeed with an empty one;
        // describeDemoMachine words the two cases differently.
        machine->dnsNameAnswered = true;
        machine->dnsName = name;
    }
}

typedef DWORD(WINAPI* GetConnectionFn)(LPCSTR, LPSTR, LPDWORD);

// What the network provider says of each drive letter, as the plug-in would ask it.
void probeProvider(DemoMachine* machine) {
    machine->mappedDrives.clear();
    machine->providerPresent = false;
    DynamicLibrary mpr("mpr.dll");
    if (!mpr.loaded()) return;
    GetConnectionFn connection = mpr.function<GetConnectionFn>("WNetGetConnectionA");
    if (connection) {
        // True just when both the library and the function were found; otherwise the description
        // says there is no provider to ask.
        machine->providerPresent = true;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const char drive[3] = {letter, ':', 0};
            char remote[MAX_PATH] = {};
            // Set anew for each letter, since the call may overwrite it with a length it needs.
            DWORD length = MAX_PATH;
            DWORD answer = connection(drive, remote, &length);
            // The answer for C: is kept as a sample, to be shown when no letter turns out to be
            // mapped.
            if (letter == 'C') machine->providerAnswerForC = answer;
            if (answer == 0) machine->mappedDrives.push_back(std::string(drive) + " = " + remote);
        }
    }
}

std::string joined(const std::vector<const char*>& names) {
    std::string text;
    for (const char* name : names) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// Counts columns and not bytes: "C:\Données" takes 11 bytes but 10 columns, so a width of 25 adds
// 15 spaces. Text that fills the width or exceeds it still gets one space, so it never touches
// what follows.
std::string padded(const std::string& utf8, int width) {
    int used = columns(utf8);
    return used >= width ? utf8 + " " : utf8 + std::string(static_cast<size_t>(width - used), ' ');
}

}  // namespace

const std::string& demoConfigXml() {
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- The demo's profiles: those of config.sample.xml, on the demo machine's shares. -->\n"
        "<profiles>\n"
        "  <shares>\n"
        "    <share name=\"Données\" path=\"C:\\Données\"/>\n"
        "  </shares>\n"
        "  <profile name=\"File URL to the clipboard\" resultTo=\"Clipboard\"\n"
        "           QuoteSpaces=\"false\" pattern=\"file://$1\">\n"
        "    <replace what=\"\\\" to=\"/\"/>\n"
        "    <replace what=\" \" to=\"%20\"/>\n"
        "  </profile>\n"
        "  <profile name=\"Forward slashes to the clipboard\" resultTo=\"Clipboard\"\n"
        "           QuoteSpaces=\"false\" pattern=\"//$1\">\n"
        "    <replace what=\"\\\" to=\"/\"/>\n"
        "  </profile>\n"
        "  <profile name=\"Quoted path to the command line\" resultTo=\"CommandLine\"\n"
        "           QuoteSpaces=\"true\" pattern=\"\\\\$1\"/>\n"
        "  <profile name=\"Project server\" resultTo=\"Clipboard\" QuoteSpaces=\"true\"\n"
        "           pattern=\"\\\\$1\" computerName=\"FILESERVER\">\n"
        "    <shares>\n"
        "      <share name=\"Projects\" path=\"C:\\Projects\"/>\n"
        "    </shares>\n"
        "  </profile>\n"
        "</profiles>\n";
    return text;
}

bool setUpDemoMachine(const std::string& dll, const std::string& rootKey, DemoMachine* machine,
                      std::string* error) {
    // The steps below write files, registry values and drives, so startDemo comes before them, as
    // endDemo comes last in tearDownDemoMachine.
    machine::startDemo();
    for (const DemoFolder& folder : kFolders) {
        // The disk functions take ANSI names. The error texts below use the table's UTF-8 instead,
        // ready for display.
        std::string path = utf8ToAnsi(folder.path);
        if (!machine::makeFolder(path)) {
            *error = std::string("cannot make the folder ") + folder.path;
            return false;
        }
        for (const char* file : folder.files) {
            std::string text = std::string("A demo file: ") + file + "\r\n";
            if (!machine::writeFile(path + "\\" + utf8ToAnsi(file), text)) {
                *error = std::string("cannot write ") + folder.path + "\\" + file;
                return false;
            }
        }
    }
    for (const RegistryShare& share : kRegistryShares) {
        if (!writeRegistryShare(utf8ToAnsi(share.name), shareLines(utf8ToAnsi(share.path)))) {
            *error = std::string("cannot write the registry share ") + share.name;
            return false;
        }
    }
    // Whatever an earlier run stored is dropped, so that enumReg is the one option set and the
    // others fall back to their defaults.
    clearStoredOptions(rootKey);
    if (!writeStoredOption(rootKey, "enumReg", 1)) {
        *error = "cannot store the option enumReg";
        return false;
    }
    machine::removeSubst(kDemoSubstDrive, kDemoSubstTarget);  // one left by an earlier run
    if (!machine::defineSubst(kDemoSubstDrive, kDemoSubstTarget)) {
        *error = "cannot define the SUBST drive";
        return false;
    }
    // As with S:, a drive left by an earlier run is removed before it is defined again.
    machine::removeSubst(kDemoNetworkDrive, kDemoNetworkShare);
    if (!machine::defineSubst(kDemoNetworkDrive, kDemoNetworkShare)) {
        *error = "cannot define the SUBST drive onto the network share";
        return false;
    }
    char target[MAX_PATH] = {};
    // Asks the system back what the drive stands for, and keeps an empty text if it does not
    // answer. The buffer can serve the second drive as well because the first answer has been
    // copied into the string by then.
    machine->substTarget = QueryDosDeviceA(kDemoSubstDrive, target, MAX_PATH) ? target : "";
    machine->networkSubstTarget =
        QueryDosDeviceA(kDemoNetworkDrive, target, MAX_PATH) ? target : "";
    if (!machine::installPlugin(dll, demoConfigXml(), &machine->pluginDll, &machine->pluginFiles,
                                error)) {
        return false;
    }
    char name[64] = {};
    DWORD size = sizeof(name);
    machine->computerName = GetComputerNameA(name, &size) ? name : "";
    // From here on nothing can make the set-up fail: the three probes just record what the system
    // answers, and a refusal is an answer too.
    probeDnsName(machine);
    probeNetList(machine);
    probeProvider(machine);
    return true;
}

void tearDownDemoMachine() {
    // The target is given along with the letter, the same pair that defined the drive, so these
    // calls must keep in step with setUpDemoMachine.
    machine::removeSubst(kDemoSubstDrive, kDemoSubstTarget);
    machine::removeSubst(kDemoNetworkDrive, kDemoNetworkShare);
    machine::endDemo();
}

std::vector<std::string> describeDemoMachine(const DemoMachine& machine,
                                             const std::string& rootKey) {
    std::vector<std::string> lines;
    // The longest label, "config.xml shares", has 17 characters, so 18 leaves one space after it.
    // A longer label needs a larger width here.
    const int label = 18;
    OSVERSIONINFOA version = {};
    // GetVersionExA fails unless the structure's size is filled in beforehand.
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    char text[256];
    lines.push_back(padded("computer", label) + ansiToUtf8(machine.computerName));
    lines.push_back(padded("DNS name", label) +
                    (!machine.dnsNameAnswered    ? "none: GetComputerNameExA failed"
                     : machine.dnsName.empty() ? "none: GetComputerNameExA gave \"\""
                                               : ansiToUtf8(machine.dnsName)) +
                    (machine.dnsNameAnswered && !machine.dnsName.empty()
                         ? "   (GetComputerNameExA, ComputerNameDnsFullyQualified)"
                         : ""));
    snprintf(text, sizeof(text), "Windows %s %lu.%lu; code pages ANSI %u, OEM %u",
             version.dwPlatformId == VER_PLATFORM_WIN32_NT ? "NT" : "9x",
             static_cast<unsigned long>(version.dwMajorVersion),
             static_cast<unsigned long>(version.dwMinorVersion), GetACP(), GetOEMCP());
    lines.push_back(padded("system", label) + text);
    bool first = true;
    for (const DemoFolder& folder : kFolders) {
        // The label stands on the first folder's line alone; the others get an empty one of the
        // same width, which keeps the columns aligned.
        lines.push_back(padded(first ? "folders" : "", label) + padded(folder.path, 25) +
                        joined(folder.files));
        first = false;
    }
    if (machine.netListResult == 0) {
        snprintf(text, sizeof(text), "NetShareEnum(level 2) -> 0, %lu shares",
                 static_cast<unsigned long>(machine.netListEntries));
    } else {
        snprintf(text, sizeof(text), "NetShareEnum(level 2) -> %lu%s: no shares from there",
                 static_cast<unsigned long>(machine.netListResult),
                 machine.netListResult == 50 ? " (not supported)" : "");
    }
    lines.push_back(padded("network listing", label) + text);
    lines.push_back(padded("registry shares", label) + "HKLM\\" + kNtShareKey + " (REG_MULTI_SZ)");
    for (const RegistryShare& share : kRegistryShares) {
        std::string values;
        // Built by the same function that made the registry value, so what is shown cannot drift
        // from what was written.
        for (const std::string& line : shareLines(share.path)) values += " \"" + line + "\"";
        lines.push_back(padded("", label) + "  " + share.name + " =" + values);
    }
    lines.push_back(padded("config.xml shares", label) +
                    "Données -> C:\\Données; the profile \"Project server\": Projects -> "
                    "C:\\Projects");
    lines.push_back(padded("SUBST", label) + kDemoSubstDrive + " -> " + kDemoSubstTarget +
                    "   (QueryDosDeviceA(\"" + kDemoSubstDrive + "\") = \"" +
                    ansiToUtf8(machine.substTarget) + "\")");
    lines.push_back(padded("", label) + kDemoNetworkDrive + " -> " + kDemoNetworkShare +
                    "   (QueryDosDeviceA(\"" + kDemoNetworkDrive + "\") = \"" +
                    ansiToUtf8(machine.networkSubstTarget) + "\")");
    if (!machine.providerPresent) {
        lines.push_back(padded("network drives", label) + "no provider (mpr) to ask");
    } else if (machine.mappedDrives.empty()) {
        // Tells an empty result from a missing provider: the provider was asked about each letter,
        // and the number it gave for C: shows how it refused.
        snprintf(text, sizeof(text),
                 "none: WNetGetConnectionA knows no letter (C: -> %lu%s)",
                 static_cast<unsigned long>(machine.providerAnswerForC),
                 machine.providerAnswerForC == 2250 ? ", not connected" : "");
        lines.push_back(padded("network drives", label) + text);
    } else {
        for (size_t i = 0; i < machine.mappedDrives.size(); ++i)
            lines.push_back(padded(i == 0 ? "network drives" : "", label) +
                            ansiToUtf8(machine.mappedDrives[i]));
    }
    // Accepts either kind of slash, whichever the installed path was put together with.
    std::string folder = machine.pluginDll.substr(0, machine.pluginDll.find_last_of("\\/"));
    std::vector<std::string> names = machine.pluginFiles;
    // The parameters are copies on purpose: they are put in upper case for the comparison while
    // the names themselves keep their letters. "config.xml" so sorts before "Ravelin.dll", where
    // plain byte order would put the capital R first.
    std::sort(names.begin(), names.end(), [](std::string a, std::string b) {
        for (std::string* text : {&a, &b}) {
            // CharUpperBuffA follows the ANSI code page, the encoding these names are still in;
            // conversion to UTF-8 waits until after the sorting.
            if (!text->empty()) CharUpperBuffA(&(*text)[0], static_cast<DWORD>(text->size()));
        }
        return a < b;
    });
    std::string files;
    for (const std::string& file : names) {
        files += (files.empty() ? "" : ", ") + ansiToUtf8(file);
    }
    lines.push_back(padded("plug-in", label) + ansiToUtf8(folder));
    lines.push_back(padded("", label) + files);
    lines.push_back(padded("options", label) + "HKCU\\" + rootKey +
                    "\\Ravelin: enumReg = 1 (REG_DWORD); the other six at their defaults");
    return lines;
}
