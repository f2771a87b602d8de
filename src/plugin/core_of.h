// The core's types as the plug-in layer reaches them, by character type: the commands name
// CoreOf<C>::Converter and the rest, and each character type's core is declared here once.
#pragma once

#include "core/shared_string.h"
#include "core/text_list.h"
#include "functions/path_converter.h"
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
};

template <>
struct CoreOf<WCHAR> {
    using Text = WideString;
    using TextList = WideTextList;
    using Converter = WidePathConverter;
    using Profile = WideProfile;
    using Profiles = WideProfileList;
};
