// The Unicode DLL makes its module-wide objects when Windows loads it and destroys them at
// unload; under the loader lock this destructor frees heap blocks alone.
#include "plugin/wide_module.h"

namespace {
ModuleLifetime<WideModule> gWideLifetime;
}  // namespace
