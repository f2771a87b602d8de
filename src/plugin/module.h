// The ANSI DLL's module-wide objects (binding.h), made when the module is loaded and destroyed
// when it is unloaded.
#pragma once

#include "plugin/ansi_host.h"
#include "plugin/binding.h"

struct Module : BindingModule<char, AnsiHost> {};

// The loaded module's objects; null outside load and unload, and while the heap could not
// hold them.
inline Module* module() { return ModuleSlot<Module>::held; }

// Makes the objects when there are none; leaves none when the heap runs out.
inline void moduleLoad() { ModuleSlot<Module>::load(); }
inline void moduleUnload() { ModuleSlot<Module>::unload(); }
