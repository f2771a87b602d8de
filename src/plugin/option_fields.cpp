// The options' names, defaults and platform rule, apart from either store's code, so that each
// DLL links only the store it uses.
#include "plugin/settings.h"

const OptionField kOptionFields[8] = {
    {"isHidden", &Settings::allowHidden, 0},   {"isSystem", &Settings::allowSpecial, 0},
    {"isFirstMatch", &Settings::isFirstMatch, 0}, {"enumXML", &Settings::enumXML, 1},
    {"enumNet", &Settings::enumNet, 1},     {"enumReg", &Settings::enumReg, 0},
    {"useAdminShare", &Settings::useAdminShare, 0}, {"useDnsName", &Settings::useDnsName, 0},
};

void dropNtOnlyOptions(Settings& settings, DWORD platform) {
    if (platform != VER_PLATFORM_WIN32_NT) settings.enumNet = settings.useDnsName = 0;
}
