// Ravelin3.dll's six entry points linked into the native tests, as the host double's Unicode
// face finds them in the DLL.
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
