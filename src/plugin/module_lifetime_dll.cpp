// The DLL makes the module-wide objects when Windows loads it and destroys them at unload.
#include "plugin/module.h"

namespace {
struct ModuleLifetime {
    ModuleLifetime() { moduleLoad(); }
    ~ModuleLifetime() { moduleUnload(); }
} gLifetime;
}  // namespace
