// The profiles read again at each command when config.xml has changed since it was read last.
#pragma once

#include "core/file_probe.h"
#include "core/road.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "plugin/host.h"
#include "plugin/settings.h"

// What the profiles in hand were read from.
struct ProfileOrigin {
    bool read = false;  // nothing is read before the first command
    bool filePresent = false;
    FileStamp stamp;
    uint8_t useDnsName = 0;  // the computer name they were made with
};

// Looks at config.xml once and reads the profiles again when it is new, changed or gone, or the
// computer name option has changed; a file
// the system will not open keeps the profiles read last, and a box says so. Only a refused
// allocation is thrown (OutOfMemory), and then the profiles in hand stay.
template <class C>
void refreshProfiles(BasicHost<C>& host, const Settings& options,
                     typename Road<C>::Profiles& profiles, ProfileOrigin& origin,
                     const typename Road<C>::Text& configFilePath);
extern template void refreshProfiles<char>(BasicHost<char>&, const Settings&, ProfileList&,
                                           ProfileOrigin&, const SharedString&);
extern template void refreshProfiles<WCHAR>(BasicHost<WCHAR>&, const Settings&, WideProfileList&,
                                            ProfileOrigin&, const WideString&);
