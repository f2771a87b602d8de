// The byte road's instances of every template of profiles/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "profiles/profile.h"
#include "profiles/profile_file.h"

#include "profiles/profile_impl.h"

template struct BasicProfile<char>;
template SharedString localComputerName<char>();
template SharedString loadProfiles<char>(ProfileList&, const SharedString&, const char*,
                                         BuiltInProfileNames);
template bool readProfiles<char>(ProfileList&, const SharedString&, const char*,
                                 BuiltInProfileNames);
template SharedString localDnsName<char>();
template SharedString readProfileFile<char>(ProfileList&, const SharedString&, const char*);
template void readProfile<char>(ProfileList&, const SharedString&, const XmlNode&, int32_t);
