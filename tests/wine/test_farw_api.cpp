// The Unicode interface's records as mingw builds them for the hosts: our GUID, RECT and text
// types laid out as the platform's own, and the services called with the host's convention.
#include "support/wine_check.h"

#include "plugin/farw_api.h"

#include <stddef.h>
#include <string.h>

#include <type_traits>

namespace {

static_assert(std::is_same<WCHAR, wchar_t>::value, "the hosts' texts are wchar_t");
static_assert(sizeof(farw::Uuid) == sizeof(GUID) && alignof(farw::Uuid) == alignof(GUID),
              "a GUID as the platform lays it out");
static_assert(offsetof(farw::Uuid, Data2) == offsetof(GUID, Data2) &&
                  offsetof(farw::Uuid, Data3) == offsetof(GUID, Data3) &&
                  offsetof(farw::Uuid, Data4) == offsetof(GUID, Data4),
              "the GUID's fields");
static_assert(sizeof(farw::Rect) == sizeof(RECT) && offsetof(farw::Rect, bottom) ==
                                                        offsetof(RECT, bottom),
              "a RECT as the platform lays it out");

const farw::Uuid kSeen = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
const farw::Uuid* gAsked = nullptr;
intptr_t gAskedId = 0;

const WCHAR* WINAPI getMsg(const farw::Uuid* pluginId, intptr_t msgId) {
    gAsked = pluginId;
    gAskedId = msgId;
    return L"\u0416";
}

}  // namespace

TEST_CASE(uuid_bytes_are_the_platform_guid) {
    GUID platform;
    memcpy(&platform, &kSeen, sizeof(platform));
    CHECK_EQ_INT(platform.Data1, 0x12345678);
    CHECK_EQ_INT(platform.Data2, 0x9ABC);
    CHECK_EQ_INT(platform.Data3, 0xDEF0);
    CHECK_EQ_INT(platform.Data4[7], 8);
}

TEST_CASE(services_run_through_the_startup_record) {
    farw::PluginStartupInfo info;
    memset(&info, 0, sizeof(info));
    info.StructSize = sizeof(info);
    info.GetMsg = &getMsg;
    // What a binding does with the record the host lends it: copy it and call through the copy.
    farw::PluginStartupInfo copy = info;
    const WCHAR* text = copy.GetMsg(&kSeen, 22);
    CHECK(gAsked == &kSeen);
    CHECK_EQ_INT(gAskedId, 22);
    CHECK_EQ_INT(text[0], 0x416);
    CHECK_EQ_INT(copy.StructSize, sizeof(void*) == 8 ? 280 : 140);
}
