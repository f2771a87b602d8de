// The DLL makes the module-wide objects when Windows loads it and destroys them at unload.
// Every command has ended its share sources by then (ExitFAR anything left), so this destructor,
// under the loader lock, frees heap blocks alone: no Release, CoUninitialize or FreeLibrary.
#include "plugin/module.h"

namespace {
ModuleLifetime<Module> gLifetime;
}  // namespace
