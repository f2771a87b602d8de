// The Unicode DLL's module-wide objects, made when the module is loaded and destroyed when it
// is unloaded; the ANSI DLL's are in module.h.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/owners.h"
#include "core/shared_string.h"
#include "functions/path_converter.h"
#include "plugin/profile_refresh.h"
#include "plugin/settings.h"
#include "plugin/string_list.h"
#include "plugin/wide_host.h"
#include "profiles/profile.h"

struct WideModule : ModuleObject {
    WideHost host;
    Settings settings = Settings();
    // Made in this order and destroyed in the opposite one.
    WideProfileList profiles{4};
    ProfileOrigin profileOrigin;
    WidePathConverter converter;
    WideString configFilePath;
    // The menu texts handed to the host; lists of an earlier language stay until ExitFARW,
    // since the host may still hold their arrays.
    Owned<WideStringList> pluginMenu;
    Owned<WideStringList> configMenu;
    ModuleVector<WideStringList*> retiredMenus;

    WideModule();
    ~WideModule();
    void releaseMenus();
};

// The loaded module's objects; null outside load and unload, and while the heap could not
// hold them.
WideModule* wideModule();

// Makes the objects when there are none; leaves none when the heap runs out.
void wideModuleLoad();
void wideModuleUnload();
