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
    if (!gModule) gModule = new Module();
}

void moduleUnload() {
    delete gModule;
    gModule = nullptr;
}
