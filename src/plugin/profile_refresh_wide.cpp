// The UTF-16 instance, in an object of its own: a DLL of byte texts links none of it.
#include "plugin/profile_refresh_impl.h"

template void refreshProfiles<WCHAR>(BasicHost<WCHAR>&, const Settings&, WideProfileList&,
                                     ProfileOrigin&, const WideString&);
