// The check after every command of the native tests: what no command keeps once it returns.
#pragma once

#include "../common/checked_module.h"
#include "host_double.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <memory>
#include <string>

namespace testsupport {

// What no command keeps once it returns: keys, COM and its two libraries, listing buffers,
// netapi32 and mpr, the clipboard, global blocks and files. after names the entry point that returned ("the test"
// at its end).
inline void expectNothingHeld(const char* after) {
    SCOPED_TRACE(std::string("after ") + after);
    EXPECT_EQ(standin::regOpenKeys(), 0);
    EXPECT_EQ(standin::coInitializeCalls(), standin::coUninitializeCalls());
    EXPECT_FALSE(standin::comStarted());
    EXPECT_EQ(standin::netLiveBuffers(), 0);
    EXPECT_EQ(standin::liveLibraries(), 0);
    EXPECT_EQ(standin::liveMpr(), 0);
    EXPECT_EQ(standin::liveComLibraries(), 0);
    EXPECT_FALSE(standin::clipboardOpen());
    EXPECT_EQ(standin::liveGlobalBlocks(), 0);
    EXPECT_EQ(standin::lockedGlobalBlocks(), 0);
    EXPECT_EQ(standin::liveFiles(), 0);
}

// The plug-in at path (see makePluginModule) with expectNothingHeld after each of its commands.
inline std::unique_ptr<PluginModule> checkedPlugin(const std::string& path) {
    return checkedModule(makePluginModule(path), expectNothingHeld);
}

}  // namespace testsupport
