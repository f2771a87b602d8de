// The six entry points the host's Unicode interface calls (FAR 3).
#include "plugin/configure.h"
#include "plugin/convert_command.h"
#include "plugin/farw_api.h"
#include "plugin/messages.h"
#include "plugin/plugin_version.h"
#include "plugin/wide_entry_points.h"
#include "plugin/wide_guids.h"
#include "plugin/wide_module.h"

#include <stddef.h>

using namespace farw;

namespace {

// A text of ASCII characters as the interface's UTF-16, made by the compiler.
template <size_t N>
struct WideLiteral {
    WCHAR text[N];
    constexpr explicit WideLiteral(const char (&ascii)[N]) : text() {
        for (size_t i = 0; i < N; ++i) text[i] = static_cast<unsigned char>(ascii[i]);
    }
};

constexpr WideLiteral<sizeof RAVELIN_PRODUCT_NAME> kTitle(RAVELIN_PRODUCT_NAME);
constexpr WideLiteral<sizeof RAVELIN_AUTHOR> kAuthor(RAVELIN_AUTHOR);
constexpr WideLiteral<sizeof "Network paths of the panel's files, for FAR Manager 3"> kDescription(
    "Network paths of the panel's files, for FAR Manager 3");

// The oldest host build the binding is tested on.
constexpr VersionInfo kMinFarVersion = {3, 0, 0, 6270, VS_RELEASE};

const Uuid kPluginMenuGuids[1] = {kPluginMenuItemGuid};
const Uuid kConfigMenuGuids[1] = {kConfigMenuItemGuid};

// The list holding the message's text as the host's language has it now. A list of an
// earlier text is retired rather than freed, since the host may still read the array it was
// given; ExitFARW, the next SetStartupInfoW and the unloading free the retired ones.
const WideStringList& currentMenu(WideModule& state, Owned<WideStringList>& list, int message) {
    const WCHAR* text = state.host.message(message);
    if (list && list->size() == 1) {
        const WCHAR* held = list->texts()[0];
        size_t i = 0;
        while (held[i] && held[i] == text[i]) ++i;
        if (held[i] == text[i]) return *list;
    }
    Owned<WideStringList> fresh(new WideStringList(4));
    fresh->append(text);
    if (list) {
        state.retiredMenus.append(list.get());
        list.release();
    }
    list = static_cast<Owned<WideStringList>&&>(fresh);
    return *list;
}

// A record field the host's record reaches.
template <class Record>
bool reaches(const Record* record, size_t end) {
    return record && record->StructSize >= end;
}

}  // namespace

// Every entry point ends what it runs when the module heap runs out: the command or dialog is
// abandoned with nothing delivered or stored, and the next call starts afresh.

extern "C" void WINAPI GetGlobalInfoW(GlobalInfo* info) {
    if (!info) return;
    info->StructSize = sizeof(GlobalInfo);
    info->MinFarVersion = kMinFarVersion;
    // The host shows Major.Minor.Build.Revision: ours reads as the version resource does.
    info->Version = VersionInfo{RAVELIN_VERSION_MAJOR, RAVELIN_VERSION_MINOR,
                                RAVELIN_VERSION_BUILD, RAVELIN_VERSION_PATCH, VS_RELEASE};
    info->Guid = kRavelinGuid;
    info->Title = kTitle.text;
    info->Description = kDescription.text;
    info->Author = kAuthor.text;
    info->Instance = nullptr;
}

extern "C" void WINAPI SetStartupInfoW(const PluginStartupInfo* info) {
    wideModuleLoad();  // the objects the loading could not make
    WideModule* state = wideModule();
    if (!state) return;
    state->releaseMenus();  // a second call must not leak the first one's texts
    state->profiles.clear();
    try {
        if (!state->host.bind(info)) return;  // a record without every service: stay inert
        state->host.readOptions(state->settings);
        state->configFilePath = CoreOf<WCHAR>::configFilePath(state->host.moduleName());
        CoreOf<WCHAR>::loadProfiles(state->profiles, state->configFilePath);
    } catch (const OutOfMemory&) {
        // Half a start-up is none: inert until the next SetStartupInfoW.
        state->profiles.clear();
        state->host.unbind();
    }
}

extern "C" void WINAPI GetPluginInfoW(PluginInfo* info) {
    if (!info) return;
    info->StructSize = sizeof(PluginInfo);
    info->Flags = 0;
    info->DiskMenu = PluginMenuItem{nullptr, nullptr, 0};
    info->PluginMenu = PluginMenuItem{nullptr, nullptr, 0};
    info->PluginConfig = PluginMenuItem{nullptr, nullptr, 0};
    info->CommandPrefix = nullptr;
    WideModule* state = wideModule();
    if (!state || !state->host.ready()) return;
    try {
        // Taken from the language file at each call: the user may have switched languages.
        const WideStringList& plugin = currentMenu(*state, state->pluginMenu, kMsgTitle);
        const WideStringList& config = currentMenu(*state, state->configMenu, kMsgTitle);
        info->PluginMenu = PluginMenuItem{kPluginMenuGuids, plugin.texts(), 1};
        info->PluginConfig = PluginMenuItem{kConfigMenuGuids, config.texts(), 1};
    } catch (const OutOfMemory&) {
        // Nothing announced this time.
    }
}

// NULL in every case: no panel is opened (INVALID_HANDLE_VALUE would mean "stop" here).
extern "C" HANDLE WINAPI OpenW(const OpenInfo* info) {
    if (!reaches(info, offsetof(OpenInfo, Guid) + sizeof info->Guid)) return nullptr;
    if (info->OpenFrom != OPEN_PLUGINSMENU || !info->Guid ||
        !sameGuid(*info->Guid, kPluginMenuItemGuid))
        return nullptr;
    WideModule* state = wideModule();
    if (!state || !state->host.ready()) return nullptr;
    try {
        runConvertCommand<WCHAR>(state->host, state->settings, state->profiles, state->converter,
                                 state->configFilePath);
    } catch (const OutOfMemory&) {
    }
    return nullptr;
}

extern "C" intptr_t WINAPI ConfigureW(const ConfigureInfo* info) {
    if (!reaches(info, offsetof(ConfigureInfo, Guid) + sizeof info->Guid)) return 0;
    if (!info->Guid || !sameGuid(*info->Guid, kConfigMenuItemGuid)) return 0;
    WideModule* state = wideModule();
    if (!state || !state->host.ready()) return 0;
    try {
        return runConfigure<WCHAR>(state->host, state->settings);
    } catch (const OutOfMemory&) {
        return 0;
    }
}

// Everything but plain heap blocks goes here: the unload that follows runs under the loader
// lock.
extern "C" void WINAPI ExitFARW(const ExitInfo* info) {
    if (WideModule* state = wideModule()) {
        state->releaseMenus();
        state->converter.endCommand();
    }
    releaseSharedEmpty();
}
