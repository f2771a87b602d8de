// Profiles: how a result is written and where it goes.
#pragma once

#include "core/module_vector.h"
#include "core/shared_string.h"

#include <stdint.h>

struct Profile {
    Profile(const char* name, int32_t elementIndex);

    // A built-in profile is named by a message of the host's language file, read at each use
    // (the user may switch languages); -1 for a profile of the file, named by name.
    int32_t nameMessage = -1;
    ModuleVector<SharedString> whatList;
    ModuleVector<SharedString> toList;
    SharedString pattern;
    bool toCommandLine = false;
    SharedString name;
    bool quoteSpaces = false;
    SharedString computerName;
    bool hasShares = false;
    int32_t elementIndex = -1;
};

typedef ModuleVector<Profile> ProfileList;

// This computer's name in OEM, empty when it cannot be had.
SharedString localComputerName();

// The message numbers that name the two built-in profiles.
struct BuiltInProfileNames {
    int32_t clipboard;
    int32_t commandLine;
};

// The two built-in profiles, then those of the file at path (ANSI); gives back the default
// computer name as readProfileFile does. Only a refused allocation is thrown (OutOfMemory).
SharedString loadProfiles(ProfileList& list, const SharedString& defaultComputerName,
                          const char* path, BuiltInProfileNames names);
