#include "profiles/profile.h"

#include "profiles/profile_impl.h"

template struct BasicProfile<char>;
template SharedString localComputerName<char>();
template SharedString loadProfiles<char>(ProfileList&, const SharedString&, const char*,
                                         BuiltInProfileNames);
template bool readProfiles<char>(ProfileList&, const SharedString&, const char*, BuiltInProfileNames);
template SharedString localDnsName<char>();
