// The six entry points the host's Unicode interface calls (FAR 3); their common bodies are both
// bindings' (binding.h).
#include "plugin/farw_api.h"
#include "plugin/place_entries.h"
#include "plugin/plugin_version.h"
#include "plugin/wide_entry_points.h"
#include "plugin/wide_guids.h"
#include "plugin/wide_module.h"

#include <stddef.h>
#include <string.h>

using namespace farw;

namespace {

// What the host shows of the plug-in, made by the compiler: the answer needs no heap.
constexpr auto kTitle = Road<WCHAR>::asciiUnits(RAVELIN_PRODUCT_NAME);
constexpr auto kAuthor = Road<WCHAR>::asciiUnits(RAVELIN_AUTHOR);
// FAR's plug-in information shows the description in a field of about 35 columns.
constexpr auto kDescription = Road<WCHAR>::asciiUnits("Network paths of the panel's files");
constexpr auto kPrefix = Road<WCHAR>::asciiUnits(kCommandPrefix);

// The oldest host build the binding is tested on.
constexpr VersionInfo kMinFarVersion = {3, 0, 0, 6270, VS_RELEASE};

const Uuid kPluginMenuGuids[1] = {kPluginMenuItemGuid};
const Uuid kConfigMenuGuids[1] = {kConfigMenuItemGuid};

// A record field the host's record reaches.
template <class Record>
bool reaches(const Record* record, size_t end) {
    return record && record->StructSize >= end;
}

}  // namespace

extern "C" void WINAPI GetGlobalInfoW(GlobalInfo* info) {
    if (!info) return;
    info->StructSize = sizeof(GlobalInfo);
    info->MinFarVersion = kMinFarVersion;
    // The host shows Major.Minor.Build.Revision: ours reads as the version resource does.
    info->Version = VersionInfo{RAVELIN_VERSION_MAJOR, RAVELIN_VERSION_MINOR,
                                RAVELIN_VERSION_BUILD, RAVELIN_VERSION_PATCH, VS_RELEASE};
    info->Guid = kRavelinGuid;
    info->Title = kTitle.units;
    info->Description = kDescription.units;
    info->Author = kAuthor.units;
    info->Instance = nullptr;
}

extern "C" void WINAPI SetStartupInfoW(const PluginStartupInfo* info) {
    wideModuleLoad();  // the objects the loading could not make
    startModule(wideModule(), info);
}

extern "C" void WINAPI GetPluginInfoW(PluginInfo* info) {
    if (!info) return;
    info->StructSize = sizeof(PluginInfo);
    info->Flags = 0;
    info->DiskMenu = PluginMenuItem{nullptr, nullptr, 0};
    info->PluginMenu = PluginMenuItem{nullptr, nullptr, 0};
    info->PluginConfig = PluginMenuItem{nullptr, nullptr, 0};
    info->CommandPrefix = nullptr;
    const WideStringList* plugin = nullptr;
    const WideStringList* config = nullptr;
    if (!currentMenus(wideModule(), plugin, config)) return;
    info->PluginMenu = PluginMenuItem{kPluginMenuGuids, plugin->texts(), 1};
    info->PluginConfig = PluginMenuItem{kConfigMenuGuids, config->texts(), 1};
    // Offered in the editor and the viewer too, and on the command line as "unc:".
    info->Flags = PF_EDITOR | PF_VIEWER;
    info->CommandPrefix = kPrefix.units;
}

namespace {

// The macro's answer, its two values and its string, in one block that the host's Callback
// gives back.
void WINAPI freeMacroAnswer(void* block, FarMacroValue*, size_t) { moduleFree(block); }

FarMacroCall* macroAnswer(const CommandOutcome<WCHAR>& outcome) {
    const size_t units = static_cast<size_t>(outcome.text.length()) + 1;
    void* block = moduleAlloc(sizeof(MacroAnswerBlock) + units * sizeof(WCHAR));
    MacroAnswerBlock* answer = static_cast<MacroAnswerBlock*>(block);
    memset(answer, 0, sizeof *answer);
    WCHAR* string = reinterpret_cast<WCHAR*>(answer + 1);
    memcpy(string, outcome.text.data(), (units - 1) * sizeof(WCHAR));
    string[units - 1] = 0;
    answer->Values[0].Type = FMVT_STRING;
    answer->Values[0].Value.String = string;
    answer->Values[1].Type = FMVT_INTEGER;
    answer->Values[1].Value.Integer = outcome.unconverted;
    FarMacroCall& call = answer->Call;
    call.StructSize = sizeof call;
    call.Count = 2;
    call.Values = answer->Values;
    call.Callback = &freeMacroAnswer;
    call.CallbackData = block;
    return &call;
}

// The profile a macro's first value names: its number in the menu's order (from 1) or its
// name; -1 for anything else.
int macroProfile(const WideModule& state, const OpenMacroInfo* macro) {
    if (!macro || macro->StructSize < sizeof(OpenMacroInfo) || macro->Count < 1 || !macro->Values)
        return -1;
    const FarMacroValue& value = macro->Values[0];
    const int count = state.profiles.size();
    switch (value.Type) {
        case FMVT_INTEGER:
            return value.Value.Integer >= 1 && value.Value.Integer <= count
                       ? static_cast<int>(value.Value.Integer - 1)
                       : -1;
        case FMVT_DOUBLE: {
            const double number = value.Value.Double;
            if (!(number >= 1 && number <= count)) return -1;
            const int whole = static_cast<int>(number);
            return whole == number ? whole - 1 : -1;
        }
        case FMVT_STRING:
            return value.Value.String ? profileNamed<WCHAR>(state.host, state.profiles,
                                                            value.Value.String)
                                      : -1;
        default:
            return -1;
    }
}

// Plugin.Call(<GUID>, profile): the profile's result without the menu or any box, and its text
// and the number of items that did not convert back.
HANDLE runMacro(WideModule& state, const OpenInfo* info) {
    const OpenMacroInfo* macro = reinterpret_cast<const OpenMacroInfo*>(info->Data);
    if (!macro) return nullptr;  // no call of a macro: nothing to answer
    // A macro names profiles as the menu would show them: config.xml as it is now.
    prepareCommand(state);
    CommandOutcome<WCHAR> outcome;
    int chosen = macroProfile(state, macro);
    if (chosen >= 0)
        outcome = runProfileCommand<WCHAR>(state.host, state.settings, state.profiles,
                                           state.converter, state.configFilePath, chosen);
    return macroAnswer(outcome);
}

}  // namespace

// No panel is ever opened: null, or a macro's answer (INVALID_HANDLE_VALUE would mean "stop").
extern "C" HANDLE WINAPI OpenW(const OpenInfo* info) {
    if (!reaches(info, offsetof(OpenInfo, Guid) + sizeof info->Guid)) return nullptr;
    if (info->OpenFrom == OPEN_FROMMACRO) {
        if (!reaches(info, offsetof(OpenInfo, Data) + sizeof info->Data)) return nullptr;
        WideModule* state = readyModule(wideModule());
        if (!state) return nullptr;
        try {
            return runMacro(*state, info);
        } catch (const OutOfMemory&) {
            return nullptr;
        }
    }
    if (info->OpenFrom == OPEN_COMMANDLINE) {
        // NULL: any other answer would be taken for a panel.
        if (!reaches(info, offsetof(OpenInfo, Data) + sizeof info->Data)) return nullptr;
        const OpenCommandLineInfo* line = reinterpret_cast<const OpenCommandLineInfo*>(info->Data);
        if (reaches(line, offsetof(OpenCommandLineInfo, CommandLine) + sizeof line->CommandLine))
            runLineCommand(wideModule(), line->CommandLine);
        return nullptr;
    }
    if (!info->Guid || !sameGuid(*info->Guid, kPluginMenuItemGuid)) return nullptr;
    // Where the user is comes from OpenFrom alone: the host names an editor's or a viewer's
    // file from the panels too.
    switch (info->OpenFrom) {
        case OPEN_PLUGINSMENU:
            runMenuCommand(wideModule());
            break;
        case OPEN_EDITOR:
            runWindowCommand(wideModule(), FileWindow::editor);
            break;
        case OPEN_VIEWER:
            runWindowCommand(wideModule(), FileWindow::viewer);
            break;
        default:
            break;
    }
    return nullptr;
}

extern "C" intptr_t WINAPI ConfigureW(const ConfigureInfo* info) {
    if (!reaches(info, offsetof(ConfigureInfo, Guid) + sizeof info->Guid)) return 0;
    if (!info->Guid || !sameGuid(*info->Guid, kConfigMenuItemGuid)) return 0;
    return runOptionsDialog(wideModule());
}

extern "C" void WINAPI ExitFARW(const ExitInfo* info) { exitModule(wideModule()); }
