// The DLL handles every exception it raises; replacing the run-time's verbose terminate
// handler keeps its demangler and printf (some 80 KB) out of the plug-in.
#include <stdlib.h>

namespace __gnu_cxx {
void __verbose_terminate_handler() { abort(); }
}  // namespace __gnu_cxx
