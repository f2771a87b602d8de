// The bytes of a SharedString as a std::string, for the tests of both builds.
#pragma once

#include "core/shared_string.h"
#include "text_conversion.h"

#include <string>

inline std::string text(const SharedString& value) {
    return std::string(value.data(), value.length());
}
