// ravelin-host demo-far3: a FAR 3 user's two choices side by side. The same panels go to
// Ravelin3.dll through the host double's Unicode face, and to Ravelin.dll through its ANSI face
// as FAR 3's wrapper for 1.x plug-ins hands them over: every name in the OEM code page, a
// character that page lacks replaced. Then what each left on the clipboard, line by line. The
// panels are described, not read from the disk: the demo's prefix keeps the plain demo's
// folders alone, and Wine names Unix files in a locale's character set that may lack these.
#include "console_commands.h"
#include "console_view.h"
#include "host_double.h"
#include "machine.h"
#include "wide_face.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace {

const wchar_t kNtShareKey[] = L"SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
const char kWideFolder[] = "C:\\Ravelin Demo\\Ravelin3";
// The key the ANSI plug-in keeps its options under in FAR 3; Ravelin3.dll takes them once.
const char kAnsiRootKey[] = "Software\\Far Manager\\Plugins";

struct Far3Share {
    const char* name;  // UTF-8, as every text here
    const char* path;
};
const Far3Share kRegistryShares[] = {{"DATA", "C:\\Data"}, {"Ελληνικά", "C:\\Ελληνικά"}};

struct Far3Case {
    const char* title;
    const char* note;
    const char* folder;
    const char* network;  // the folder's network path, as it should arrive
    std::vector<const char*> names;  // all selected
    // Where Ravelin is called: F11 in the panels, F11 in the editor of the one name, or Enter
    // on "unc:" with each name quoted on the command line (relative to the folder).
    enum Place { panels, editor, commandLine } place = panels;
    // The find results' temporary panel: folder "", each name a full path, and networks[i]
    // the network path its item should arrive as (network then is unused).
    bool findResults = false;
    std::vector<const char*> networks = {};
};

const Far3Case kCases[] = {
    {"Names outside the OEM code page",
     "the registry share DATA; one name of plain ASCII, a French, a Japanese, a Greek and Polish\n"
     "one, and one with a character beyond 16 bits (a surrogate pair)",
     "C:\\Data\\Docs", "DATA\\Docs",
     {"Plan.txt", "Résumé.txt", "日本語.txt", "Ωmega ŁÓDŹ.doc", "𝄞 Score.txt"}},
    {"A Greek share from the registry", "the share Ελληνικά on C:\\Ελληνικά, in the NT server's key",
     "C:\\Ελληνικά", "Ελληνικά", {"Αθήνα.txt"}},
    {"A Polish share from config.xml", "the share Łódź on C:\\Łódź, beside each plug-in",
     "C:\\Łódź\\Raporty", "Łódź\\Raporty", {"Zażółć.txt"}},
    {"In the editor: F11 on a long Unicode name",
     "the editor's file converts as one selected item; the ANSI road gets its name in OEM",
     "C:\\Data\\Docs", "DATA\\Docs",
     {"Ωmega ŁÓDŹ 日本語 𝄞 – the long name of a file being edited.doc"}, Far3Case::editor},
    {"On the command line: unc: with quoted Unicode paths",
     "unc:\"Résumé.txt\" \"Ωmega ŁÓDŹ.doc\": relative to the panel's folder, the quotes dropped",
     "C:\\Data\\Docs", "DATA\\Docs", {"Résumé.txt", "Ωmega ŁÓDŹ.doc"}, Far3Case::commandLine},
    {"The find results panel (Alt+F7, Panel): full paths from three shares",
     "FAR's temporary panel: its folder is \"\" and each name a full path; each converts as\n"
     "that path, through DATA, Ελληνικά and Łódź",
     "", "",
     {"C:\\Data\\Docs\\Plan.txt", "C:\\Ελληνικά\\Αθήνα.txt", "C:\\Łódź\\Raporty\\Zażółć.txt"},
     Far3Case::panels, true,
     {"DATA\\Docs\\Plan.txt", "Ελληνικά\\Αθήνα.txt", "Łódź\\Raporty\\Zażółć.txt"}},
};

const char kConfigXml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<profiles>\n"
    "  <shares>\n"
    "    <share name=\"Łódź\" path=\"C:\\Łódź\"/>\n"
    "  </shares>\n"
    "</profiles>\n";

std::wstring wide(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

std::string utf8Of(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                            nullptr, nullptr);
    return out;
}

// A name as FAR 3's wrapper hands it to a 1.x plug-in: in the OEM code page, what it lacks
// replaced as the system's conversion does.
std::string wrapperOem(const std::string& utf8) {
    std::wstring text = wide(utf8);
    int n = WideCharToMultiByte(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                            nullptr, nullptr);
    return out;
}

bool writeShare(const Far3Share& share) {
    std::wstring data;
    for (const char* line : {"CSCFlags=0", "MaxUses=4294967295", "", "Permissions=0", "Remark=",
                             "Type=0"}) {
        data += *line ? wide(line) : L"Path=" + wide(share.path);
        data += L'\0';
    }
    data += L'\0';
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kNtShareKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = RegSetValueExW(key, wide(share.name).c_str(), 0, REG_MULTI_SZ,
                             reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

void removeShares() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kNtShareKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
    for (const Far3Share& share : kRegistryShares) RegDeleteValueW(key, wide(share.name).c_str());
    RegCloseKey(key);
}

// A Unix path given on Wine's command line names the file through drive Z:.
std::string windowsPath(const std::string& path) {
    std::string out = path;
    if (!out.empty() && out[0] == '/') out = "Z:" + out;
    for (char& c : out) {
        if (c == '/') c = '\\';
    }
    return out;
}

// Every file of the Unicode package's folder into the demo's, with config.xml beside.
bool installWide(const std::string& dll, std::string* installed, std::string* error) {
    std::string source = windowsPath(dll);
    std::string from = source.substr(0, source.find_last_of('\\'));
    if (GetFileAttributesA(source.c_str()) == INVALID_FILE_ATTRIBUTES) {
        *error = "no Unicode plug-in at " + source;
        return false;
    }
    if (!machine::makeFolder(kWideFolder)) {
        *error = std::string("cannot make ") + kWideFolder;
        return false;
    }
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((from + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        *error = "cannot read " + from;
        return false;
    }
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        CopyFileA((from + "\\" + data.cFileName).c_str(),
                  (std::string(kWideFolder) + "\\" + data.cFileName).c_str(), FALSE);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    *installed = std::string(kWideFolder) + "\\" + source.substr(source.find_last_of('\\') + 1);
    if (!machine::writeFile(std::string(kWideFolder) + "\\config.xml", kConfigXml)) {
        *error = "cannot write config.xml beside the Unicode plug-in";
        return false;
    }
    return true;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    for (size_t start = 0;;) {
        size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

std::string clipboardUtf8() {
    std::u16string text;
    return hostClipboardUnicode(&text) ? wideToUtf8(text) : std::string();
}

void note(const char* text) {
    std::string lines = text;
    for (size_t start = 0; start < lines.size();) {
        size_t end = lines.find('\n', start);
        say("   %s\n", lines.substr(start, end - start).c_str());
        start = end == std::string::npos ? lines.size() : end + 1;
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

int gHeading = 0;

void heading(const std::string& title) {
    std::string line = std::to_string(++gHeading) + ". " + title;
    say("\n%s\n%s\n", line.c_str(), std::string(static_cast<size_t>(columns(line)), '-').c_str());
}

// The body's first line of the first box shown, "" when none was.
template <class Box>
std::string firstLine(const std::vector<Box>& boxes) {
    return boxes.empty() || boxes[0].lines.size() < 2 ? std::string() : boxes[0].lines[1].text;
}

struct Roads {
    HostDouble& ansi;
    WideHostDouble& wide;
    farw::Uuid item;
    std::string computer;  // UTF-8
};

// One panel on both roads; false when a road asked other questions than expected.
bool runCase(Roads& roads, const Far3Case& step) {
    heading(step.title);
    note(step.note);
    std::vector<std::string> names, handed;
    std::vector<PanelEntry> wideItems, ansiItems;
    for (const char* name : step.names) {
        names.push_back(name);
        handed.push_back(oemToUtf8(wrapperOem(name)));
        wideItems.push_back({name, true, 0});
        ansiItems.push_back({wrapperOem(name), true, 0});
    }
    PanelSetup widePanel = temporaryPanel(wideItems), ansiPanel = temporaryPanel(ansiItems);
    if (!step.findResults) {
        widePanel = PanelSetup();
        ansiPanel = PanelSetup();
        widePanel.items = wideItems;
        ansiPanel.items = ansiItems;
    }
    widePanel.curDir = step.folder;
    ansiPanel.curDir = wrapperOem(step.folder);
    const std::string shownFolder = *step.folder ? step.folder : "\"\"";
    say("   %s %s: %s\n", step.place == Far3Case::panels ? "the panel in FAR 3    " : "the names in FAR 3    ",
        shownFolder.c_str(), joined(names).c_str());
    say("   the wrapper's OEM %-4u %s: %s\n", GetOEMCP(),
        *step.folder ? oemToUtf8(ansiPanel.curDir).c_str() : shownFolder.c_str(),
        joined(handed).c_str());

    // The editor's file, or the command line's text: the same for both, in OEM for the wrapper.
    std::string entry;
    if (step.place == Far3Case::editor) {
        entry = std::string(step.folder) + "\\" + step.names[0];
        say("   the editor shows       %s\n", entry.c_str());
        widePanel.items.clear();  // the panel behind it holds nothing selected
        ansiPanel.items.clear();
    } else if (step.place == Far3Case::commandLine) {
        for (const char* name : step.names) entry += std::string(entry.empty() ? "" : " ") + "\"" + name + "\"";
        say("   the command line       unc:%s\n", entry.c_str());
        widePanel.items.clear();
        ansiPanel.items.clear();
    }

    hostClipboardEmpty();
    roads.wide.clearRecords();
    roads.wide.setPanel(widePanel);
    roads.wide.queueAnswer(0);  // the profile "Network path to the clipboard"
    roads.wide.setEditor({step.place == Far3Case::editor, entry});
    if (step.place == Far3Case::commandLine)
        roads.wide.commandLineCall(utf8ToWide(entry));
    else
        roads.wide.open(&roads.item, step.place == Far3Case::editor ? farw::OPEN_EDITOR
                                                                    : farw::OPEN_PLUGINSMENU);
    roads.wide.setEditor({});
    std::vector<std::string> wideLines = splitLines(clipboardUtf8());
    std::string wideBox = firstLine(roads.wide.messageBoxes);

    hostClipboardEmpty();
    roads.ansi.clearRecords();
    roads.ansi.setPanel(ansiPanel);
    roads.ansi.queueAnswer(0);
    roads.ansi.setEditor({step.place == Far3Case::editor, wrapperOem(entry)});
    if (step.place == Far3Case::commandLine)
        roads.ansi.commandLineCall(wrapperOem(entry));
    else
        roads.ansi.openPlugin(step.place == Far3Case::editor ? 5 : 1, 0);
    roads.ansi.setEditor({});
    std::vector<std::string> ansiLines = splitLines(clipboardUtf8());
    std::string ansiBox = oemToUtf8(firstLine(roads.ansi.messageBoxes));

    say("   on the clipboard (CF_UNICODETEXT, what the user pastes):\n");
    int wideRight = 0, ansiRight = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string expected =
            "\\\\" + roads.computer + "\\" +
            (step.findResults ? std::string(step.networks[i]) : step.network + ("\\" + names[i]));
        const std::string* lines[2] = {i < wideLines.size() ? &wideLines[i] : nullptr,
                                       i < ansiLines.size() ? &ansiLines[i] : nullptr};
        const std::string* boxes[2] = {&wideBox, &ansiBox};
        const char* labels[2] = {"Unicode road", "ANSI road   "};
        int* right[2] = {&wideRight, &ansiRight};
        for (int road = 0; road < 2; ++road) {
            if (!lines[road]) {
                say("     %s  (nothing%s%s)\n", labels[road], boxes[road]->empty() ? "" : ": ",
                    boxes[road]->c_str());
                continue;
            }
            bool same = *lines[road] == expected;
            if (same) ++*right[road];
            say("     %s  %s%s\n", labels[road], lines[road]->c_str(),
                same ? "" : "      <- not the file's path");
        }
    }
    say("   paths right: Unicode road %d of %d, ANSI road %d of %d\n", wideRight,
        static_cast<int>(names.size()), ansiRight, static_cast<int>(names.size()));
    return roads.wide.unansweredCalls == 0 && roads.wide.pendingAnswers() == 0 &&
           roads.ansi.pendingAnswers() == 0;
}

std::string versionText(const farw::VersionInfo& v) {
    char text[64];
    snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(v.Major),
             static_cast<unsigned long>(v.Minor), static_cast<unsigned long>(v.Build),
             static_cast<unsigned long>(v.Revision));
    return text;
}

}  // namespace

int runDemoFar3(const ConsoleOptions& options) {
    machine::startTerminal();
    say("Ravelin for FAR 3: the Unicode plug-in beside the ANSI one, in the console host\n");
    say("===============================================================================\n");
    if (options.wideDll.empty() || GetFileAttributesA(windowsPath(options.wideDll).c_str()) ==
                                       INVALID_FILE_ATTRIBUTES) {
        say("   no Unicode plug-in (--wide-dll %s): the FAR 3 demo needs Ravelin3.dll\n",
            options.wideDll.c_str());
        return 1;
    }

    heading("The demo machine");
    std::string error, ansiDll, wideDll;
    std::vector<std::string> ansiFiles;
    bool ready = true;
    for (const Far3Share& share : kRegistryShares) {
        if (ready && !writeShare(share))
            error = std::string("cannot write the share ") + share.name;
        ready = error.empty();
    }
    clearStoredOptions(kAnsiRootKey);
    if (ready && !writeStoredOption(kAnsiRootKey, "enumReg", 1)) error = "cannot store enumReg";
    ready = error.empty();
    if (ready)
        ready = machine::installPlugin(options.dll, kConfigXml, &ansiDll, &ansiFiles, &error);
    if (ready) ready = installWide(options.wideDll, &wideDll, &error);
    if (!ready) {
        say("   cannot set up the demo machine: %s\n", error.c_str());
        removeShares();
        return 1;
    }
    wchar_t name[64] = {};
    DWORD size = sizeof name / sizeof name[0];
    std::string computer = GetComputerNameW(name, &size) ? utf8Of(std::wstring(name, size)) : "";
    say("   computer          %s\n", computer.c_str());
    say("   code pages        ANSI %u, OEM %u\n", GetACP(), GetOEMCP());
    say("   registry shares   DATA -> C:\\Data, Ελληνικά -> C:\\Ελληνικά"
        " (written with RegSetValueExW)\n");
    say("   config.xml shares Łódź -> C:\\Łódź (beside each plug-in)\n");
    say("   options           HKCU\\%s\\Ravelin: enumReg = 1, the ANSI plug-in's key\n",
        kAnsiRootKey);
    say("   ANSI plug-in      %s\n", ansiToUtf8(ansiDll).c_str());
    say("   Unicode plug-in   %s\n", ansiToUtf8(wideDll).c_str());

    heading("The host loads both plug-ins");
    bool ok = true;
    {
        HostDouble ansi(makePluginModule(ansiDll));
        ansi.setRootKey(kAnsiRootKey);
        ansi.setLanguage(options.language);
        WideHostDouble wideHost(makeWidePluginModule(wideDll));
        wideHost.setLanguage(options.language);
        if (!ansi.load() || !wideHost.load()) {
            say("   cannot load the plug-ins: %s %s %s\n", ansi.module().error().c_str(),
                wideHost.module().error().c_str(), wideHost.rejection().c_str());
            removeShares();
            return 1;
        }
        const farw::GlobalInfo& global = wideHost.globalInfo();
        say("   Ravelin3.dll      GetGlobalInfoW: \"%s\", MinFarVersion %s, GUID %s\n",
            wideToUtf8(global.Title).c_str(), versionText(global.MinFarVersion).c_str(),
            uuidText(global.Guid).c_str());
        WidePluginInfoCall info = wideHost.getPluginInfo();
        if (info.pluginMenu.empty()) {
            say("   Ravelin3.dll announces no item of the plug-ins menu\n");
            removeShares();
            return 1;
        }
        say("                     GetPluginInfoW: plug-ins menu \"%s\"\n",
            info.pluginMenu[0].text.c_str());
        PluginInfoCall ansiInfo = ansi.getPluginInfo();
        say("   Ravelin.dll       GetPluginInfo: plug-ins menu \"%s\" (FAR 3 marks it \"A\")\n",
            ansiInfo.pluginMenu.empty() ? "" : oemToUtf8(ansiInfo.pluginMenu[0]).c_str());

        Roads roads{ansi, wideHost, info.pluginMenu[0].guid, computer};
        for (const Far3Case& step : kCases) ok = runCase(roads, step) && ok;

        heading("Where each keeps its options");
        const WideSetting* taken = wideHost.setting(wideHost.pluginGuid(), "enumReg");
        say("   Ravelin.dll       HKCU\\%s\\Ravelin (the registry)\n", kAnsiRootKey);
        say("   Ravelin3.dll      the host's settings store under its GUID: enumReg = %s%s\n",
            taken ? std::to_string(taken->number).c_str() : "(none)",
            taken ? ", taken once from the ANSI plug-in's key" : "");

        heading("The host quits");
        ansi.exitFar();
        ansi.unload();
        wideHost.exitFar();
        wideHost.unload();
        say("   ExitFAR and ExitFARW, then both plug-ins are unloaded\n");
    }
    removeShares();
    say("\nDemo done%s.\n", ok ? "" : ", with surprises (a plug-in asked other questions)");
    return ok ? 0 : 1;
}
