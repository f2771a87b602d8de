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
    "  interactive the host at the keyboard: pick the folder and the items, run the plug-in\n"
    "              or its dialog, answer the menu and the boxes (\"help\" lists the commands)\n"
    "\n"
    "Options:\n"
    "  --dll PATH          the plug-in (Windows build: the DLL to load; native build: the\n"
    "                      ModuleName to pass, its folder holding the .lng files); default:\n"
    "                      the build's own (Windows: Ravelin.dll beside this program)\n"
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

// False on a usage error (message printed).
bool parse(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                fprintf(stderr, "ravelin-host: %s needs a value\n", arg.c_str());
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            printf("%s", kUsage);
            exit(0);
        } else if (arg == "--dll") {
            if (!value(&options->dll)) return false;
        } else if (arg == "--root-key") {
            if (!value(&options->rootKey)) return false;
        } else if (arg == "--language") {
            if (!value(&options->language)) return false;
        } else if (arg == "--set") {
            if (!value(&text)) return false;
            size_t eq = text.find('=');
            if (eq == std::string::npos) {
                fprintf(stderr, "ravelin-host: --set wants NAME=N\n");
                return false;
            }
            options->sets.emplace_back(text.substr(0, eq),
                                       static_cast<DWORD>(strtoul(text.c_str() + eq + 1,
                                                                  nullptr, 0)));
        } else if (arg == "--clear-options") {
            options->clearOptions = true;
        } else if (arg == "--shares") {
            if (!value(&options->shares)) return false;
        } else if (arg == "--subst") {
            if (!value(&text)) return false;
            size_t eq = text.find('=');
            if (eq != 2 || text[1] != ':') {
                fprintf(stderr, "ravelin-host: --subst wants X:=FOLDER\n");
                return false;
            }
            options->substs.emplace_back(text.substr(0, 2), text.substr(3));
        } else if (arg == "--verbose") {
            options->verbose = true;
        } else if (arg == "--dir") {
            if (!value(&options->panel.curDir)) return false;
            options->dirGiven = true;
        } else if (arg == "--demo-machine") {
            options->demoMachine = true;
        } else if (arg == "--item" || arg == "--folder") {
            if (!value(&text)) return false;
            PanelEntry item;
            item.name = text;
            item.attributes = arg == "--folder" ? 0x10 : 0x20;
            options->panel.items.push_back(item);
        } else if (arg == "--select") {
            if (!value(&text)) return false;
            PanelEntry* item = findItem(options->panel, text);
            if (!item) {
                options->panel.items.push_back(PanelEntry{text, false, 0x20});
                item = &options->panel.items.back();
            }
            item->selected = true;
        } else if (arg == "--cursor") {
            if (!value(&options->panel.cursor)) return false;
        } else if (arg == "--no-parent") {
            options->panel.parentEntry = false;
        } else if (arg == "--panel-type") {
            if (!value(&text)) return false;
            options->panel.panelType = atoi(text.c_str());
        } else if (arg == "--clipboard") {
            if (!value(&options->clipboard)) return false;
            options->presetClipboard = true;
        } else if (arg == "--answer") {
            if (!value(&text)) return false;
            HostAnswer answer;
            if (!parseAnswer(text, &answer)) {
                fprintf(stderr, "ravelin-host: bad answer %s\n", text.c_str());
                return false;
            }
            options->answers.push_back(answer);
        } else if (!arg.empty() && arg[0] == '-') {
            fprintf(stderr, "ravelin-host: unknown option %s\n%s", arg.c_str(), kUsage);
            return false;
        } else if (options->command.empty()) {
            options->command = arg;
        } else {
            fprintf(stderr, "ravelin-host: more than one command\n");
            return false;
        }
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
            switch (ref.kind) {
            case HostCallKind::GetMsg:
                if (verbose_ || !host_.getMsgs[ref.index].known) {
                    const GetMsgCall& call = host_.getMsgs[ref.index];
                    printf("GetMsg(%d) -> %s%s\n", call.id,
                           HostDouble::quote(call.text).c_str(),
                           call.known ? "" : "  (no such message)");
                }
                break;
            case HostCallKind::Menu:
                printf("%s\n", HostDouble::describe(host_.menus[ref.index]).c_str());
                break;
            case HostCallKind::Message:
                printf("%s\n", HostDouble::describe(host_.messageBoxes[ref.index]).c_str());
                break;
            case HostCallKind::Dialog:
                printf("%s\n", HostDouble::describe(host_.dialogs[ref.index]).c_str());
                break;
            case HostCallKind::Control:
                printf("%s\n", HostDouble::describe(host_.controls[ref.index]).c_str());
                break;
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

std::string unicodeShown(const std::u16string& text) {
    std::string out = "L\"";
    for (char16_t c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            snprintf(buffer, sizeof(buffer), "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out + "\"";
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
        printf("clipboard %-14s %s\n", "CF_UNICODETEXT", unicodeShown(wide).c_str());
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
    bool console = options.command == "demo" || options.command == "interactive";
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
        settings.rootKey = options.rootKey;
        settings.language = options.language;
        settings.folder =
            options.dirGiven ? machine::argumentText(options.panel.curDir) : std::string();
        settings.demoMachine = options.demoMachine;
        settings.verbose = options.verbose;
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
