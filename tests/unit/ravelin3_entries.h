// Ravelin3's six entry points linked in, with what stands for the system loading and unloading
// the DLL: the table the host double's Unicode face loads natively.
#pragma once

#include "plugin/wide_entry_points.h"
#include "plugin/wide_module.h"
#include "wide_face.h"

inline WideEntryPoints ravelin3() {
    WideEntryPoints e;
    e.getGlobalInfo = &GetGlobalInfoW;
    e.setStartupInfo = &SetStartupInfoW;
    e.getPluginInfo = &GetPluginInfoW;
    e.open = &OpenW;
    e.configure = &ConfigureW;
    e.exitFar = &ExitFARW;
    e.onLoad = &wideModuleLoad;
    e.onUnload = &wideModuleUnload;
    return e;
}
