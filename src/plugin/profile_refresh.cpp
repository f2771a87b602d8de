#include "plugin/profile_refresh_impl.h"

template void refreshProfiles<char>(BasicHost<char>&, const Settings&, ProfileList&,
                                    ProfileOrigin&, const SharedString&);
