// The module-wide objects, made when the module is loaded and destroyed when it is unloaded.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/shared_string.h"
#include "functions/path_converter.h"
#include "plugin/ansi_host.h"
#include "plugin/profile_refresh.h"
#include "plugin/settings.h"
#include "plugin/string_list.h"
#include "profiles/profile.h"

struct Module : ModuleObject {
    AnsiHost host;
    Settings settings = Settings();
    // Made in this order and destroyed in the opposite one.
    ProfileList profiles{4};
    ProfileOrigin profileOrigin;
    PathConverter converter;
    SharedString configFilePath;
    // The menu texts handed to the host; lists of an earlier language stay until ExitFAR,
    // since the host may still hold their arrays.
    Owned<StringList> pluginMenu;
    Owned<StringList> configMenu;
    ModuleVector<StringList*> retiredMenus;

    ~Module();
    void releaseMenus();
};

// The loaded module's objects; null outside load and unload, and while the heap could not
// hold them.
Module* module();

// Makes the objects when there are none; leaves none when the heap runs out.
void moduleLoad();
void moduleUnload();
