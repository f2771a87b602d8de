// The five entry points the host calls; their bodies are both bindings' (binding.h).
#include "plugin/far_api.h"
#include "plugin/module.h"
#include "plugin/place_entries.h"

extern "C" void WINAPI SetStartupInfo(const PluginStartupInfo* info) {
    moduleLoad();  // the objects the loading could not make
    startModule(module(), info);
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
    const StringList* plugin = nullptr;
    const StringList* config = nullptr;
    if (!currentMenus(module(), plugin, config)) return;
    info->PluginMenuStrings = plugin->texts();
    info->PluginMenuStringsNumber = plugin->size();
    info->PluginConfigStrings = config->texts();
    info->PluginConfigStringsNumber = config->size();
    // Offered in the editor and the viewer too, and on the command line as "unc:".
    info->Flags = PF_EDITOR | PF_VIEWER;
    info->CommandPrefix = kCommandPrefix;
}

// Where the user is comes from openFrom alone: the host names an editor's or a viewer's file
// from the panels too. No panel is opened; from the command line the host takes
// INVALID_HANDLE_VALUE as "done" as well.
extern "C" HANDLE WINAPI OpenPlugin(int openFrom, intptr_t item) {
    switch (openFrom) {
        case OPEN_EDITOR:
            runWindowCommand(module(), FileWindow::editor);
            break;
        case OPEN_VIEWER:
            runWindowCommand(module(), FileWindow::viewer);
            break;
        case OPEN_COMMANDLINE:
            runLineCommand(module(), reinterpret_cast<const char*>(item));
            break;
        default:
            runMenuCommand(module());
    }
    return INVALID_HANDLE_VALUE;
}

extern "C" int WINAPI Configure(int itemNumber) { return runOptionsDialog(module()); }

extern "C" void WINAPI ExitFAR(void) { exitModule(module()); }
