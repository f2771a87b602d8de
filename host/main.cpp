// ravelin-host: the console host double as a program. Loads the plug-in, runs one command
// against a described panel and scripted answers, and prints every host call and what the
// plug-in delivered; or runs the demo, or the host at the keyboard (console_commands.h).
#include "console_commands.h"
#include "host_double.h"
#include "machine.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: ravelin-host [options] COMMAND [command options]\n"
    "\n"
    "Commands:\n"
    "  info        load the plug-in, print what GetPluginInfo announces and the stored\n"
    "              options, call ExitFAR and unload\n"
    "  convert     pick the plug-in from the plug-ins menu (OpenPlugin) on the described panel\n"
    "  configure   pick the plug-in's configuration item (Configure)\n"
    "  demo        the demo: a demo machine (folders, shares, SUBST, config.xml beside a\n"
    "              copy of the plug-in's folder), each profile on a selection, an error\n"
    "  demo-far3   the FAR 3 demo (Windows builds): names outside the OEM code page through\n"
    "              Ravelin3.dll (--wide-dll) and through the ANSI plug-in as FAR 3's wrapper\n"
    "              hands them over, the clipboard of each side by side\n"
    "  interactive the host at the keyboard: pick the folder and the items, run the plug-in\n"
    "              or its dialog, answer the menu and the boxes (\"help\" lists the commands)\n"
    "\n"
    "Options:\n"
    "  --dll PATH          the plug-in (Windows build: the DLL to load; native build: the\n"
    "                      ModuleName to pass, its folder holding the .lng files); default:\n"
    "                      the build's own (Windows: Ravelin.dll beside this program)\n"
    "  --wide-dll PATH     demo-far3: Ravelin3.dll, the Unicode plug-in\n"
    "  --demo-machine      interactive: make the demo machine first and load its copy\n"
    "  --root-key KEY      RootKey handed over (default Software\\Far Manager\\Plugins)\n"
    "  --language NAME     the host's language (default English)\n"
    "  --set NAME=N        store option NAME as REG_DWORD N before loading\n"
    "  --clear-options     remove the stored options before loading\n"
    "  --shares FILE       the network share listing: NAME|TYPE|PATH lines\n"
    "  --subst X:=FOLDER   a SUBST drive, defined in this process for the run (repeatable)\n"
    "  --verbose           also print every GetMsg call (interactive: every host call)\n"
    "\n"
    "Panel (convert):\n"
    "  --dir DIR           the panel's folder (CurDir, default C:\\; interactive: the\n"
    "                      current folder, or C:\\Data\\Reports on the demo machine)\n"
    "  --item NAME         a file of the panel (in order); --folder NAME a folder\n"
    "  --select NAME       select an item (added as a file when not listed)\n"
    "  --cursor NAME       the item under the cursor (default \"..\")\n"
    "  --no-parent         no \"..\" item first\n"
    "  --panel-type N      PanelType (0 is a file panel)\n"
    "  --clipboard TEXT    put TEXT on the clipboard (CF_OEMTEXT) before the command\n"
    "\n"
    "Answers (convert, configure), used in call order by Menu, Message and Dialog:\n"
    "  --answer N          return N (-1: Esc)\n"
    "  --answer N:I,J      for a dialog: flip check box items I and J, then close with item N\n";

struct Options {
    std::string dll;
    std::string wideDll;
    std::string rootKey = HostDouble::kDefaultRootKey;
    std::string language = "English";
    std::vector<std::pair<std::string, DWORD>> sets;
    bool clearOptions = false;
    std::string shares;
    std::vector<std::pair<std::string, std::string>> substs;  // drive, folder
    bool verbose = false;
    bool demoMachine = false;
    bool dirGiven = false;
    std::string command;
    PanelSetup panel;
    bool presetClipboard = false;
    std::string clipboard;
    std::vector<HostAnswer> answers;
};

bool parseAnswer(const std::string& text, HostAnswer* answer) {
    char* end = nullptr;
    answer->index = static_cast<int>(strtol(text.c_str(), &end, 10));
    if (end == text.c_str()) return false;
    if (*end == ':') {
        std::string rest = end + 1;
        size_t start = 0;
        while (start <= rest.size()) {
            size_t comma = rest.find(',', start);
            std::string part = rest.substr(start, comma == std::string::npos ? std::string::npos
                                                                             : comma - start);
            if (!part.empty()) answer->toggles.push_back(atoi(part.c_str()));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    } else if (*end) {
        return false;
    }
    return true;
}

PanelEntry* findItem(PanelSetup& panel, const std::string& name) {
    for (PanelEntry& item : panel.items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

// ---- the options, one small function each: false on a bad value (message printed) ----------

bool usageError(const char* message) {
    fprintf(stderr, "ravelin-host: %s\n", message);
    return false;
}

// A text of the options, given as the option's value.
template <std::string Options::*text>
bool setText(Options& options, const std::string& value) {
    options.*text = value;
    return true;
}
// A switch of the options, turned on by an option without a value.
template <bool Options::*flag>
bool turnOn(Options& options, const std::string&) {
    options.*flag = true;
    return true;
}

bool storeOption(Options& options, const std::string& value) {
    size_t eq = value.find('=');
    if (eq == std::string::npos) return usageError("--set wants NAME=N");
    options.sets.emplace_back(value.substr(0, eq),
                              static_cast<DWORD>(strtoul(value.c_str() + eq + 1, nullptr, 0)));
    return true;
}
bool addSubst(Options& options, const std::string& value) {
    if (value.find('=') != 2 || value[1] != ':') return usageError("--subst wants X:=FOLDER");
    options.substs.emplace_back(value.substr(0, 2), value.substr(3));
    return true;
}

// The panel of convert (its folder also for interactive).
bool setFolder(Options& options, const std::string& value) {
    options.panel.curDir = value;
    options.dirGiven = true;
    return true;
}
template <DWORD attributes>
bool addItem(Options& options, const std::string& value) {
    options.panel.items.push_back(PanelEntry{value, false, attributes});
    return true;
}
bool selectItem(Options& options, const std::string& value) {
    PanelEntry* item = findItem(options.panel, value);
    if (!item) {
        options.panel.items.push_back(PanelEntry{value, false, 0x20});
        item = &options.panel.items.back();
    }
    item->selected = true;
    return true;
}
bool setCursor(Options& options, const std::string& value) {
    options.panel.cursor = value;
    return true;
}
bool dropParent(Options& options, const std::string&) {
    options.panel.parentEntry = false;
    return true;
}
bool setPanelType(Options& options, const std::string& value) {
    options.panel.panelType = atoi(value.c_str());
    return true;
}
bool presetClipboard(Options& options, const std::string& value) {
    options.clipboard = value;
    options.presetClipboard = true;
    return true;
}

// The answers of convert and configure.
bool addAnswer(Options& options, const std::string& value) {
    HostAnswer answer;
    if (!parseAnswer(value, &answer)) {
        fprintf(stderr, "ravelin-host: bad answer %s\n", value.c_str());
        return false;
    }
    options.answers.push_back(answer);
    return true;
}

struct OptionRule {
    const char* name;
    bool takesValue;
    bool (*apply)(Options& options, const std::string& value);
};

const OptionRule kOptionRules[] = {
    // every command
    {"--dll", true, setText<&Options::dll>},
    {"--wide-dll", true, setText<&Options::wideDll>},
    {"--root-key", true, setText<&Options::rootKey>},
    {"--language", true, setText<&Options::language>},
    {"--set", true, storeOption},
    {"--clear-options", false, turnOn<&Options::clearOptions>},
    {"--shares", true, setText<&Options::shares>},
    {"--subst", true, addSubst},
    {"--verbose", false, turnOn<&Options::verbose>},
    // interactive
    {"--demo-machine", false, turnOn<&Options::demoMachine>},
    // the panel of convert
    {"--dir", true, setFolder},
    {"--item", true, addItem<0x20>},
    {"--folder", true, addItem<0x10>},
    {"--select", true, selectItem},
    {"--cursor", true, setCursor},
    {"--no-parent", false, dropParent},
    {"--panel-type", true, setPanelType},
    {"--clipboard", true, presetClipboard},
    // the answers of convert and configure
    {"--answer", true, addAnswer},
};

const OptionRule* findRule(const std::string& name) {
    for (const OptionRule& rule : kOptionRules) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

// False on a usage error (message printed).
bool parse(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printf("%s", kUsage);
            exit(0);
        }
        if (arg.empty() || arg[0] != '-') {
            if (!options->command.empty()) return usageError("more than one command");
            options->command = arg;
            continue;
        }
        const OptionRule* rule = findRule(arg);
        if (!rule) {
            fprintf(stderr, "ravelin-host: unknown option %s\n%s", arg.c_str(), kUsage);
            return false;
        }
        std::string value;
        if (rule->takesValue) {
            if (i + 1 >= argc) {
                fprintf(stderr, "ravelin-host: %s needs a value\n", arg.c_str());
                return false;
            }
            value = argv[++i];
        }
        if (!rule->apply(*options, value)) return false;
    }
    if (options->command.empty()) {
        fprintf(stderr, "%s", kUsage);
        return false;
    }
    if (options->dll.empty()) options->dll = machine::defaultPlugin();
    return true;
}

// Prints the calls recorded since the last print.
class CallPrinter {
public:
    CallPrinter(const HostDouble& host, bool verbose) : host_(host), verbose_(verbose) {}
    void flush() {
        for (; seen_ < host_.sequence.size(); ++seen_) {
            const HostCallRef& ref = host_.sequence[seen_];
            if (ref.kind != HostCallKind::GetMsg) {
                printf("%s\n", host_.describe(ref).c_str());
            } else if (verbose_ || !host_.getMsgs[ref.index].known) {
                const GetMsgCall& call = host_.getMsgs[ref.index];
                printf("GetMsg(%d) -> %s%s\n", call.id, HostDouble::quote(call.text).c_str(),
                       call.known ? "" : "  (no such message)");
            }
        }
        fflush(stdout);
    }

private:
    const HostDouble& host_;
    bool verbose_;
    size_t seen_ = 0;
};

std::string typeName(DWORD type) {
    switch (type) {
    case REG_DWORD: return "REG_DWORD";
    case REG_SZ: return "REG_SZ";
    case REG_BINARY: return "REG_BINARY";
    default: return "type " + std::to_string(type);
    }
}

void printStoredOptions(const std::string& rootKey) {
    printf("stored options (HKEY_CURRENT_USER\\%s\\Ravelin):\n", rootKey.c_str());
    for (const StoredOption& option : readStoredOptions(rootKey)) {
        if (!option.present) {
            printf("  %-13s (absent)\n", option.name);
        } else if (option.type == REG_DWORD && option.data.size() == 4) {
            printf("  %-13s REG_DWORD %lu\n", option.name,
                   static_cast<unsigned long>(option.number()));
        } else {
            printf("  %-13s %s %s\n", option.name, typeName(option.type).c_str(),
                   HostDouble::quote(option.data).c_str());
        }
    }
}

void printHeldOptions(HostDouble& host) {
    static const char* const names[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                                         "enumNet",  "enumReg",  "useAdminShare"};
    uint8_t flags[7];
    if (!host.module().options(flags)) return;
    printf("options held by the plug-in:");
    for (int i = 0; i < 7; ++i) printf(" %s=%d", names[i], flags[i]);
    printf("\n");
}

// The delivered text as it stands, line by line.
void printRaw(const char* where, const std::string& text) {
    printf("%s, as text:\n", where);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        printf("  | %s\n", line.c_str());
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

void printDelivery(const HostDouble& host) {
    if (host.commandLineSet) {
        printf("command line: %s\n", HostDouble::quote(host.commandLine).c_str());
    } else {
        printf("command line: not set\n");
    }
    const struct {
        UINT format;
        const char* name;
    } formats[] = {{CF_OEMTEXT, "CF_OEMTEXT"}, {CF_TEXT, "CF_TEXT"}};
    for (const auto& f : formats) {
        std::string bytes;
        if (hostClipboardText(f.format, &bytes)) {
            printf("clipboard %-14s %s\n", f.name, HostDouble::quote(bytes).c_str());
        } else {
            printf("clipboard %-14s (none)\n", f.name);
        }
    }
    std::u16string wide;
    if (hostClipboardUnicode(&wide)) {
        printf("clipboard %-14s %s\n", "CF_UNICODETEXT", HostDouble::quote(wide).c_str());
    } else {
        printf("clipboard %-14s (none)\n", "CF_UNICODETEXT");
    }
    std::string oem;
    if (host.commandLineSet) {
        printRaw("command line", host.commandLine);
    } else if (hostClipboardText(CF_OEMTEXT, &oem)) {
        printRaw("clipboard", oem);
    }
}

// Loads the plug-in and prints what the load showed; false when it did not load.
bool start(HostDouble& host, const Options& options, CallPrinter& printer) {
    if (!host.load()) {
        fprintf(stderr, "ravelin-host: cannot load %s: %s\n", options.dll.c_str(),
                host.module().error().c_str());
        return false;
    }
    printf("module: %s\n", host.module().moduleName().c_str());
    if (host.languageFile().empty()) {
        printf("language file: none\n");
    } else {
        printf("language file: %s (%d messages)\n", host.languageFile().c_str(),
               static_cast<int>(host.messages().size()));
    }
    printf("SetStartupInfo(StructSize=%d RootKey=%s)\n", HostDouble::kStartupInfoSize,
           HostDouble::quote(host.rootKey()).c_str());
    printer.flush();
    return true;
}

void finish(HostDouble& host, CallPrinter& printer) {
    host.exitFar();
    printer.flush();
    printf("ExitFAR\n");
    host.unload();
    printf("unloaded\n");
    if (host.wrongModuleNumbers) {
        printf("warning: %d service calls passed a ModuleNumber that is not the host's\n",
               host.wrongModuleNumbers);
    }
    if (host.wrongPanelHandles) {
        printf("warning: %d Control calls passed a handle other than the active panel's\n",
               host.wrongPanelHandles);
    }
    if (host.unansweredCalls) {
        printf("note: %d calls found no scripted answer and were cancelled (-1)\n",
               host.unansweredCalls);
    }
}

std::string handleShown(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE) return "INVALID_HANDLE_VALUE";
    char buffer[32];
    snprintf(buffer, sizeof(buffer), "%p", handle);
    return buffer;
}

int runInfo(HostDouble& host, const Options& options, CallPrinter& printer) {
    if (!start(host, options, printer)) return 1;
    PluginInfoCall info = host.getPluginInfo();
    printer.flush();
    printf("%s\n", HostDouble::describe(info).c_str());
    printStoredOptions(options.rootKey);
    printHeldOptions(host);
    finish(host, printer);
    return 0;
}

int runConvert(HostDouble& host, const Options& options, CallPrinter& printer) {
    if (options.presetClipboard) hostClipboardSet(CF_OEMTEXT, options.clipboard);
    if (!start(host, options, printer)) return 1;
    host.setPanel(options.panel);
    HANDLE result = host.openPlugin(1, 0);
    printer.flush();
    printf("OpenPlugin(1, 0) -> %s\n", handleShown(result).c_str());
    printDelivery(host);
    finish(host, printer);
    return 0;
}

int runConfigure(HostDouble& host, const Options& options, CallPrinter& printer) {
    if (!start(host, options, printer)) return 1;
    printHeldOptions(host);
    int result = host.configure(0);
    printer.flush();
    printf("Configure(0) -> %d\n", result);
    printHeldOptions(host);
    printStoredOptions(options.rootKey);
    finish(host, printer);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, &options)) return 2;
    typedef std::function<int(HostDouble&, const Options&, CallPrinter&)> Command;
    const struct {
        const char* name;
        Command run;
    } commands[] = {{"info", runInfo}, {"convert", runConvert}, {"configure", runConfigure}};
    const Command* command = nullptr;
    for (const auto& entry : commands) {
        if (options.command == entry.name) command = &entry.run;
    }
    bool console = options.command == "demo" || options.command == "demo-far3" ||
                   options.command == "interactive";
    if (!command && !console) {
        fprintf(stderr, "ravelin-host: unknown command %s\n%s", options.command.c_str(), kUsage);
        return 2;
    }

    if (options.clearOptions) clearStoredOptions(options.rootKey);
    for (const auto& set : options.sets) {
        if (!writeStoredOption(options.rootKey, set.first.c_str(), set.second)) {
            fprintf(stderr, "ravelin-host: cannot store %s\n", set.first.c_str());
        }
    }
    if (!options.shares.empty() && !hostUseShareScript(options.shares)) {
        fprintf(stderr, "ravelin-host: cannot read %s\n", options.shares.c_str());
        return 2;
    }

    if (console) {
        ConsoleOptions settings;
        settings.substs = options.substs;
        settings.dll = options.dll;
        settings.wideDll = options.wideDll;
        settings.rootKey = options.rootKey;
        settings.language = options.language;
        settings.folder =
            options.dirGiven ? machine::argumentText(options.panel.curDir) : std::string();
        settings.demoMachine = options.demoMachine;
        settings.verbose = options.verbose;
        if (options.command == "demo-far3") return runDemoFar3(settings);
        return options.command == "demo" ? runDemo(settings) : runInteractive(settings);
    }
    // SUBST drives live in the system (Wine: the wineserver) until this process removes them.
    for (const auto& subst : options.substs) {
        if (!machine::defineSubst(subst.first, subst.second)) {
            fprintf(stderr, "ravelin-host: cannot define %s\n", subst.first.c_str());
        }
    }
    int status = 0;
    {
        HostDouble host(makePluginModule(options.dll));
        host.setRootKey(options.rootKey);
        host.setLanguage(options.language);
        for (const HostAnswer& answer : options.answers)
            host.queueAnswer(answer.index, answer.toggles);
        CallPrinter printer(host, options.verbose);
        status = (*command)(host, options, printer);
    }
    for (const auto& subst : options.substs) machine::removeSubst(subst.first, subst.second);
    return status;
}
