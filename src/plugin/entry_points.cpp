// The five entry points the host calls.
#include "core/version_record.h"
#include "plugin/configure.h"
#include "plugin/convert_command.h"
#include "plugin/far_api.h"
#include "plugin/module.h"
#include "plugin/settings.h"
#include "plugin/string_list.h"

#include <string.h>

namespace {

StringList* gPluginMenuStrings = nullptr;
StringList* gConfigMenuStrings = nullptr;
StringList* gDiskMenuStrings = nullptr;
StringList* gDiskMenuNumbers = nullptr;
DWORD gPluginFlags = 0;

void releaseLists() {
    delete gPluginMenuStrings;
    delete gConfigMenuStrings;
    delete gDiskMenuStrings;
    delete gDiskMenuNumbers;
    gPluginMenuStrings = gConfigMenuStrings = gDiskMenuStrings = gDiskMenuNumbers = nullptr;
}

}  // namespace

extern "C" void WINAPI SetStartupInfo(const PluginStartupInfo* info) {
    if (!info) return;
    // Only the fields up to Control are ours; a shorter record is copied as far as it goes.
    PluginStartupInfo& host = hostInfo();
    host = PluginStartupInfo();
    size_t size = info->StructSize > 0 ? static_cast<size_t>(info->StructSize) : 0;
    memcpy(&host, info, size < sizeof(host) ? size : sizeof(host));
    host.ModuleName[MAX_PATH - 1] = 0;
    gPluginFlags = 0;
    releaseLists();  // a second call must not leak the first one's texts
    gPluginMenuStrings = new StringList(4, true);
    gConfigMenuStrings = new StringList(4, true);
    gDiskMenuStrings = new StringList(4, true);
    gDiskMenuNumbers = new StringList(16, false);

    readSettings(settings(), host.RootKey, platformId());

    gConfigMenuStrings->append(hostMessage(0));
    gPluginMenuStrings->append(hostMessage(0));

    SharedString& path = configFilePath();
    path = host.ModuleName;
    path.replaceFileName("config.xml");

    loadProfiles(profileList(), pathConverter(), path.toAnsi().data());
}

extern "C" void WINAPI GetPluginInfo(PluginInfo* info) {
    if (!info) return;
    info->StructSize = sizeof(PluginInfo);
    info->Flags = gPluginFlags;
    info->DiskMenuStrings = nullptr;
    info->DiskMenuNumbers = nullptr;
    info->DiskMenuStringsNumber = 0;
    info->PluginMenuStrings = gPluginMenuStrings ? gPluginMenuStrings->texts() : nullptr;
    info->PluginMenuStringsNumber = gPluginMenuStrings ? gPluginMenuStrings->size() : 0;
    info->PluginConfigStrings = gConfigMenuStrings ? gConfigMenuStrings->texts() : nullptr;
    info->PluginConfigStringsNumber = gConfigMenuStrings ? gConfigMenuStrings->size() : 0;
    info->CommandPrefix = nullptr;
}

extern "C" HANDLE WINAPI OpenPlugin(int openFrom, intptr_t item) {
    return runConvertCommand();
}

extern "C" int WINAPI Configure(int itemNumber) { return runConfigure(); }

extern "C" void WINAPI ExitFAR(void) {
    releaseLists();
    releaseSharedEmpty();
}
