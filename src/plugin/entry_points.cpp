// The five entry points the host calls.
#include "plugin/configure.h"
#include "plugin/convert_command.h"
#include "plugin/far_api.h"
#include "plugin/messages.h"
#include "plugin/profile_refresh.h"
#include "plugin/module.h"
#include "plugin/place_commands.h"
#include "plugin/settings.h"
#include "plugin/string_list.h"

#include <string.h>

namespace {

// The list holding the message's text as the host's language has it now. A list of an
// earlier text is retired rather than freed, since the host may still read the array it was
// given; ExitFAR, the next SetStartupInfo and the unloading free the retired ones.
const StringList& currentMenu(Module& state, Owned<StringList>& list, int message) {
    const char* text = state.host.message(message);
    if (list && list->size() == 1 && strcmp(list->texts()[0], text) == 0) return *list;
    Owned<StringList> fresh(new StringList(4));
    fresh->append(text);
    if (list) {
        state.retiredMenus.append(list.get());
        list.release();
    }
    list = static_cast<Owned<StringList>&&>(fresh);
    return *list;
}

// The command of the place the host opened the plug-in from: that alone tells where the user
// is, since the host names an editor's or a viewer's file from the panels too.
void runFrom(Module& state, int openFrom, intptr_t item) {
    switch (openFrom) {
        case OPEN_EDITOR:
        case OPEN_VIEWER:
            runWindowFileCommand<char>(state.host, state.settings, state.profiles, state.converter,
                                       state.configFilePath,
                                       openFrom == OPEN_EDITOR ? FileWindow::editor
                                                               : FileWindow::viewer);
            return;
        case OPEN_COMMANDLINE: {
            // The host frees its text when the call returns: the command works on a copy.
            const char* text = reinterpret_cast<const char*>(item);
            runPrefixCommand<char>(state.host, state.settings, state.profiles, state.converter,
                                   state.configFilePath, SharedString(text ? text : ""));
            return;
        }
        default:
            runConvertCommand<char>(state.host, state.settings, state.profiles, state.converter,
                                    state.configFilePath);
    }
}

}  // namespace

// Every entry point ends what it runs when the module heap runs out: the command or dialog is
// abandoned with nothing delivered or stored, and the next call starts afresh.

extern "C" void WINAPI SetStartupInfo(const PluginStartupInfo* info) {
    moduleLoad();  // the objects the loading could not make
    Module* state = module();
    if (!state) return;
    state->releaseMenus();  // a second call must not leak the first one's texts
    state->profiles.clear();
    state->profileOrigin = ProfileOrigin();  // the first command reads config.xml
    if (!state->host.bind(info)) return;  // a record without every service: stay inert

    try {
        state->host.readOptions(state->settings);
        state->configFilePath = CoreOf<char>::configFilePath(state->host.moduleName());
    } catch (const OutOfMemory&) {
        // Half a start-up is none: inert until the next SetStartupInfo.
        state->profiles.clear();
        state->host.unbind();
    }
}

extern "C" void WINAPI GetPluginInfo(PluginInfo* info) {
    if (!info) return;
    info->StructSize = sizeof(PluginInfo);
    info->Flags = 0;
    info->DiskMenuStrings = nullptr;
    info->DiskMenuNumbers = nullptr;
    info->DiskMenuStringsNumber = 0;
    info->PluginMenuStrings = nullptr;
    info->PluginMenuStringsNumber = 0;
    info->PluginConfigStrings = nullptr;
    info->PluginConfigStringsNumber = 0;
    info->CommandPrefix = nullptr;
    Module* state = module();
    if (!state || !state->host.ready()) return;
    try {
        // Taken from the language file at each call: the user may have switched languages.
        const StringList& plugin = currentMenu(*state, state->pluginMenu, kMsgTitle);
        const StringList& config = currentMenu(*state, state->configMenu, kMsgTitle);
        info->PluginMenuStrings = plugin.texts();
        info->PluginMenuStringsNumber = plugin.size();
        info->PluginConfigStrings = config.texts();
        info->PluginConfigStringsNumber = config.size();
        // Offered in the editor and the viewer too, and on the command line as "unc:".
        info->Flags = PF_EDITOR | PF_VIEWER;
        info->CommandPrefix = kCommandPrefix;
    } catch (const OutOfMemory&) {
        // Nothing announced this time.
    }
}

extern "C" HANDLE WINAPI OpenPlugin(int openFrom, intptr_t item) {
    Module* state = module();
    if (!state || !state->host.ready()) return INVALID_HANDLE_VALUE;
    try {
        refreshProfiles<char>(state->host, state->settings, state->profiles, state->profileOrigin,
                             state->configFilePath);
        runFrom(*state, openFrom, item);
    } catch (const OutOfMemory&) {
    }
    // No panel: from the command line the host takes this as "done" too.
    return INVALID_HANDLE_VALUE;
}

extern "C" int WINAPI Configure(int itemNumber) {
    Module* state = module();
    if (!state || !state->host.ready()) return 0;
    try {
        return runConfigure<char>(state->host, state->settings);
    } catch (const OutOfMemory&) {
        return 0;
    }
}

// Everything but plain heap blocks goes here: the unload that follows runs under the loader
// lock, where COM, Release and FreeLibrary are not safe.
extern "C" void WINAPI ExitFAR(void) {
    if (Module* state = module()) {
        state->releaseMenus();
        state->converter.endCommand();
    }
    releaseSharedEmpty();
}
