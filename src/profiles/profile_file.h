// Reading config.xml's profiles into the profile list.
#pragma once

#include "core/xml/xml_dom.h"
#include "profiles/profile.h"

class PathConverter;

// Appends the file's profiles; may replace the converter's default computer name. Never fails.
void readProfileFile(ProfileList& list, PathConverter& converter, const char* path);
// Reads one profile element and appends it; throws when a needed attribute is missing.
void readProfile(ProfileList& list, const PathConverter& converter, const XmlNode& element,
                 int32_t elementIndex);
