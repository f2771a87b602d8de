#include "plugin/wide_module.h"

#include "core/version_record.h"

namespace {
WideModule* gWideModule = nullptr;
}  // namespace

// The options and the dialog ask which platform family this is.
WideModule::WideModule() { fillVersionRecord(); }

WideModule::~WideModule() { releaseMenus(); }

void WideModule::releaseMenus() {
    pluginMenu.reset();
    configMenu.reset();
    for (int i = 0; i < retiredMenus.size(); ++i) delete retiredMenus[i];
    retiredMenus.clear();
}

WideModule* wideModule() { return gWideModule; }

void wideModuleLoad() {
    if (gWideModule) return;
    try {
        gWideModule = new WideModule();
    } catch (const OutOfMemory&) {
        gWideModule = nullptr;  // SetStartupInfoW tries again
    }
}

void wideModuleUnload() {
    delete gWideModule;
    gWideModule = nullptr;
}
