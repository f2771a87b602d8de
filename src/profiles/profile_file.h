// Reading config.xml's profiles into the profile list.
#pragma once

#include "core/xml/xml_dom.h"
#include "profiles/profile.h"

// Appends the file's profiles and gives back the default computer name for them: the file's
// own where it names one, else defaultComputerName. A broken file leaves the profiles read so
// far; only a refused allocation is thrown (OutOfMemory).
SharedString readProfileFile(ProfileList& list, const SharedString& defaultComputerName,
                             const char* path);
// Reads one profile element and appends it, defaultComputerName where it names no computer;
// throws when a needed attribute is missing.
void readProfile(ProfileList& list, const SharedString& defaultComputerName,
                 const XmlNode& element, int32_t elementIndex);
