#include "plugin/configure_impl.h"

template int runConfigure<char>(BasicHost<char>& host, Settings& options);
