// Profiles: how a result is written and where it goes.
#pragma once

#include "core/module_vector.h"
#include "core/shared_string.h"

#include <stdint.h>

struct Profile {
    Profile(const char* name, int32_t elementIndex);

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

class PathConverter;

// The two built-in profiles, then those of the file at path (ANSI). Never fails.
void loadProfiles(ProfileList& list, PathConverter& converter, const char* path);
