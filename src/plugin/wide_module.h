// The Unicode DLL's module-wide objects (binding.h), made when the module is loaded and
// destroyed when it is unloaded.
#pragma once

#include "plugin/binding.h"
#include "plugin/wide_host.h"

struct WideModule : BindingModule<WCHAR, WideHost> {};

// The loaded module's objects; null outside load and unload, and while the heap could not
// hold them.
inline WideModule* wideModule() { return ModuleSlot<WideModule>::held; }

// Makes the objects when there are none; leaves none when the heap runs out.
inline void wideModuleLoad() { ModuleSlot<WideModule>::load(); }
inline void wideModuleUnload() { ModuleSlot<WideModule>::unload(); }
