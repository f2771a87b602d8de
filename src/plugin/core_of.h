// The core's types as the plug-in layer reaches them, by character type: the commands name
// CoreOf<C>::Converter and the rest, and each character type's core is declared here once.
#pragma once

#include "core/file_probe.h"
#include "core/owners.h"
#include "core/shared_string.h"
#include "core/text_list.h"
#include "enumerators/share_enumerator.h"
#include "functions/path_converter.h"
#include "plugin/settings.h"
#include "profiles/profile.h"

template <class C>
struct CoreOf;

template <>
struct CoreOf<char> {
    using Text = SharedString;
    using TextList = ::TextList;
    using Converter = PathConverter;
    using Profile = ::Profile;
    using Profiles = ProfileList;

    // A text of ASCII characters.
    static Text ascii(const char* text) { return SharedString(text); }
    // config.xml beside the module file.
    static Text configFilePath(const char* moduleName);
    // The two built-in profiles and those of config.xml.
    static void loadProfiles(Profiles& list, const Text& configFilePath);
    // config.xml's write time and size, in one call.
    static FileLook lookAtConfig(const Text& configFilePath, FileStamp& stamp);
    // The two built-in profiles and, where present, those of config.xml for the options'
    // computer name; false when the file would not open.
    static bool readProfiles(Profiles& list, const Text& configFilePath, bool present,
                             const Settings& options);
    // The chain of share sources that the profile and the options call for.
    static Owned<ShareEnumerator> shareSources(const Profile& profile, const Settings& options,
                                               const Text& configFilePath);
};

template <>
struct CoreOf<WCHAR> {
    using Text = WideString;
    using TextList = WideTextList;
    using Converter = WidePathConverter;
    using Profile = WideProfile;
    using Profiles = WideProfileList;

    static Text ascii(const char* text);
    static Text configFilePath(const WCHAR* moduleName);
    static void loadProfiles(Profiles& list, const Text& configFilePath);
    static FileLook lookAtConfig(const Text& configFilePath, FileStamp& stamp);
    static bool readProfiles(Profiles& list, const Text& configFilePath, bool present,
                             const Settings& options);
    static Owned<WideShareEnumerator> shareSources(const Profile& profile, const Settings& options,
                                                   const Text& configFilePath);
};
