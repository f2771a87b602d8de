// Profiles: how a result is written and where it goes. Their texts are OEM on the byte road and
// UTF-16 on the other.
#pragma once

#include "core/module_vector.h"
#include "core/shared_string.h"

#include <stdint.h>

template <class C>
struct BasicProfile {
    typedef BasicSharedString<C> Text;

    BasicProfile(const C* name, int32_t elementIndex);

    // A built-in profile is named by a message of the host's language file, read at each use
    // (the user may switch languages); -1 for a profile of the file, named by name.
    int32_t nameMessage = -1;
    ModuleVector<Text> whatList;
    ModuleVector<Text> toList;
    Text pattern;
    bool toCommandLine = false;
    Text name;
    bool quoteSpaces = false;
    // Quotes a path that holds any character the host quotes in the names it puts on the
    // command line (its default set): the built-in command-line profile's way.
    bool quoteLikeHost = false;
    Text computerName;
    bool hasShares = false;
    int32_t elementIndex = -1;
};

template <class C>
using BasicProfileList = ModuleVector<BasicProfile<C>>;

typedef BasicProfile<char> Profile;
typedef BasicProfile<WCHAR> WideProfile;
typedef BasicProfileList<char> ProfileList;
typedef BasicProfileList<WCHAR> WideProfileList;

// This computer's name (in OEM on the byte road), empty when it cannot be had.
template <class C = char>
BasicSharedString<C> localComputerName();

// This computer's fully qualified DNS name (OEM on the byte road), empty when the system has
// none or no such call (Windows 9x).
template <class C = char>
BasicSharedString<C> localDnsName();

// The message numbers that name the two built-in profiles.
struct BuiltInProfileNames {
    int32_t clipboard;
    int32_t commandLine;
};

// The two built-in profiles, then those of the file at path (ANSI on the byte road); gives back
// the default computer name as readProfileFile does. Only a refused allocation is thrown
// (OutOfMemory).
template <class C>
BasicSharedString<C> loadProfiles(BasicProfileList<C>& list,
                                  const BasicSharedString<C>& defaultComputerName,
                                  const C* path, BuiltInProfileNames names);

// The two built-in profiles for the given computer name, then those of the file at path (ANSI on
// the byte road; null: none), which must be there: nothing looks for it first. False when the
// system would not open the file, and then the list holds the built-in profiles alone. Only a
// refused allocation is thrown (OutOfMemory).
template <class C>
bool readProfiles(BasicProfileList<C>& list, const BasicSharedString<C>& computerName,
                  const C* path, BuiltInProfileNames names);

extern template struct BasicProfile<char>;
extern template struct BasicProfile<WCHAR>;
extern template SharedString localComputerName<char>();
extern template WideString localComputerName<WCHAR>();
extern template SharedString localDnsName<char>();
extern template WideString localDnsName<WCHAR>();
extern template SharedString loadProfiles<char>(ProfileList&, const SharedString&, const char*,
                                                BuiltInProfileNames);
extern template WideString loadProfiles<WCHAR>(WideProfileList&, const WideString&, const WCHAR*,
                                               BuiltInProfileNames);
extern template bool readProfiles<char>(ProfileList&, const SharedString&, const char*,
                                        BuiltInProfileNames);
extern template bool readProfiles<WCHAR>(WideProfileList&, const WideString&, const WCHAR*,
                                         BuiltInProfileNames);
