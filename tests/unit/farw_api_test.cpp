// The Unicode interface's declarations (src/plugin/farw_api.h and the host's
// host/farw_host_api.h) hold the values the hosts were seen to use; the headers check every size
// and offset themselves.
#include "farw_host_api.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

struct Constant {
    const char* name;
    unsigned long long value;
    unsigned long long seen;
};

TEST(FarwApi, ConstantsAreTheHostsValues) {
    const Constant constants[] = {
        {"OPEN_PLUGINSMENU", farw::OPEN_PLUGINSMENU, 1},
        {"FCTL_GETPANELINFO", farw::FCTL_GETPANELINFO, 1},
        {"FCTL_SETCMDLINE", farw::FCTL_SETCMDLINE, 5},
        {"FCTL_GETSELECTEDPANELITEM", farw::FCTL_GETSELECTEDPANELITEM, 22},
        {"FCTL_GETPANELDIRECTORY", farw::FCTL_GETPANELDIRECTORY, 24},
        {"SCTL_CREATE", farw::SCTL_CREATE, 0},
        {"SCTL_FREE", farw::SCTL_FREE, 1},
        {"SCTL_GET", farw::SCTL_GET, 3},
        {"FST_QWORD", farw::FST_QWORD, 2},
        {"PSL_ROAMING", static_cast<unsigned long long>(farw::PSL_ROAMING), 0},
        {"FMSG_WARNING", farw::FMSG_WARNING, 1},
        {"FMSG_MB_OK", farw::FMSG_MB_OK, 0x10000},
        {"FMENU_WRAPMODE", farw::FMENU_WRAPMODE, 2},
        {"MIF_SELECTED", farw::MIF_SELECTED, 0x10000},
        {"DI_CHECKBOX", farw::DI_CHECKBOX, 8},
        {"DIF_DEFAULTBUTTON", farw::DIF_DEFAULTBUTTON, 0x100000000ull},
        {"DIF_FOCUS", farw::DIF_FOCUS, 0x200000000ull},
        {"DM_GETCHECK", static_cast<unsigned long long>(farw::DM_GETCHECK), 25},
        {"PPIF_SELECTED", farw::PPIF_SELECTED, 0x40000000},
        {"PFLAGS_PLUGIN", farw::PFLAGS_PLUGIN, 0x800},
        {"FCT_STREAM", farw::FCT_STREAM, 1},
    };
    for (const Constant& constant : constants) {
        EXPECT_EQ(constant.value, constant.seen) << constant.name;
    }
}

// The native build lays the records out as the 64-bit host does.
TEST(FarwApi, NativeRecordsHaveTheSixtyFourBitSizes) {
    EXPECT_EQ(sizeof(farw::PluginStartupInfo), 280u);
    EXPECT_EQ(sizeof(farw::FarStandardFunctions), 392u);
    EXPECT_EQ(sizeof(farw::PluginPanelItem), 160u);  // where the host puts FileName's text
    EXPECT_EQ(sizeof(farw::FarPanelDirectory), 48u);
}

// A Flags64 keeps bits above 32: the default button and the focus of one dialog item.
TEST(FarwApi, DialogFlagsKeepTheirHighBits) {
    farw::FarDialogItem item;
    memset(&item, 0, sizeof(item));
    item.Flags = farw::DIF_CENTERGROUP | farw::DIF_DEFAULTBUTTON | farw::DIF_FOCUS;
    EXPECT_EQ(item.Flags >> 32, 3u);
    EXPECT_EQ(item.Flags & 0xFFFFFFFFu, 0x4000u);
}

}  // namespace
