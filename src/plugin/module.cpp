#include "plugin/module.h"

namespace {
Module* gModule = nullptr;
}  // namespace

Module::~Module() { releaseMenus(); }

void Module::releaseMenus() {
    pluginMenu.reset();
    configMenu.reset();
    for (int i = 0; i < retiredMenus.size(); ++i) delete retiredMenus[i];
    retiredMenus.clear();
}

Module* module() { return gModule; }

void moduleLoad() {
    if (gModule) return;
    try {
        gModule = new Module();
    } catch (const OutOfMemory&) {
        gModule = nullptr;  // SetStartupInfo tries again
    }
}

void moduleUnload() {
    delete gModule;
    gModule = nullptr;
}
