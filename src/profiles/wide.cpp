// The UTF-16 road's instances of every template of profiles/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "profiles/profile.h"
#include "profiles/profile_file.h"

#include "profiles/profile_impl.h"

template struct BasicProfile<WCHAR>;
template WideString localComputerName<WCHAR>();
template WideString loadProfiles<WCHAR>(WideProfileList&, const WideString&, const WCHAR*,
                                        BuiltInProfileNames);
template WideString readProfileFile<WCHAR>(WideProfileList&, const WideString&, const WCHAR*);
template void readProfile<WCHAR>(WideProfileList&, const WideString&, const XmlNode&, int32_t);
template bool readProfiles<WCHAR>(WideProfileList&, const WideString&, const WCHAR*,
                                  BuiltInProfileNames);
template WideString localDnsName<WCHAR>();
