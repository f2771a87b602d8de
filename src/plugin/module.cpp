#include "plugin/module.h"

#include "core/module_heap.h"

#include <new>

namespace {

Settings gSettings;
PluginStartupInfo gHost;
ProfileList* gProfiles = nullptr;
PathConverter* gConverter = nullptr;
SharedString* gConfigFilePath = nullptr;

template <class T, class... Args>
T* make(Args&&... args) {
    return new (moduleAlloc(sizeof(T))) T(static_cast<Args&&>(args)...);
}

template <class T>
void destroy(T*& object) {
    if (!object) return;
    object->~T();
    moduleFree(object);
    object = nullptr;
}

}  // namespace

Settings& settings() { return gSettings; }
PluginStartupInfo& hostInfo() { return gHost; }
ProfileList& profileList() { return *gProfiles; }
PathConverter& pathConverter() { return *gConverter; }
SharedString& configFilePath() { return *gConfigFilePath; }

const char* hostMessage(int id) {
    if (!gHost.GetMsg) return "";
    const char* text = gHost.GetMsg(gHost.ModuleNumber, id);
    return text ? text : "";
}

void moduleLoad() {
    gProfiles = make<ProfileList>(4);
    gConverter = make<PathConverter>();
    gConfigFilePath = make<SharedString>();
}

void moduleUnload() {
    destroy(gConfigFilePath);
    destroy(gConverter);
    destroy(gProfiles);
    gSettings = Settings();
    gHost = PluginStartupInfo();
}
