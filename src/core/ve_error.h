// Failures of one conversion, raised as exceptions and caught only by the convert command.
#pragma once

#include <stdint.h>

enum ConversionFailure : int32_t {
    veShareEnum = 0,
    veNotConverted = 1,
    veNotLocalPath = 2,
};
