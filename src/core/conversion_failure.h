// Failures of one conversion, raised as exceptions and caught only by the convert command.
#pragma once

#include <stdint.h>

enum ConversionFailure : int32_t {
    kShareListFailed = 0,
    kSomeNotConverted = 1,
    kNotLocalPath = 2,
};
