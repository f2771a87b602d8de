// The plug-in's version, in one place: the DLLs' version resources and the code read it here.
// Plain #define lines only, since the resource compiler reads this file too.
#pragma once

#define RAVELIN_VERSION_MAJOR 1
#define RAVELIN_VERSION_MINOR 0
#define RAVELIN_VERSION_PATCH 0
#define RAVELIN_VERSION_BUILD 0

#define RAVELIN_VERSION_STRING_(number) #number
#define RAVELIN_VERSION_STRING(number) RAVELIN_VERSION_STRING_(number)
// "1.0.0.0": the four numbers as the version resource's texts show them.
#define RAVELIN_VERSION_TEXT                                                  \
    RAVELIN_VERSION_STRING(RAVELIN_VERSION_MAJOR)                             \
    "." RAVELIN_VERSION_STRING(RAVELIN_VERSION_MINOR)                         \
    "." RAVELIN_VERSION_STRING(RAVELIN_VERSION_PATCH)                         \
    "." RAVELIN_VERSION_STRING(RAVELIN_VERSION_BUILD)

#define RAVELIN_PRODUCT_NAME "Ravelin"
#define RAVELIN_AUTHOR "Ravelin developers"
