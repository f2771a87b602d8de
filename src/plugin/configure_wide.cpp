// The UTF-16 instances, in an object of their own: a DLL of byte texts links none of them.
#include "plugin/configure_impl.h"

template int runConfigure<WCHAR>(BasicHost<WCHAR>& host, Settings& options);
