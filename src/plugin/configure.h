// The options dialog behind the host's plug-in configuration menu.
#pragma once

#include "plugin/host.h"
#include "plugin/settings.h"

// 1 when OK stored the options, 0 when the dialog was left any other way or the host could
// not store them.
template <class C>
int runConfigure(BasicHost<C>& host, Settings& options);
extern template int runConfigure<char>(BasicHost<char>&, Settings&);
extern template int runConfigure<WCHAR>(BasicHost<WCHAR>&, Settings&);
