// Helpers shared by the native tests: the text of a SharedString, and the fixture that starts
// each test on a fresh stand-in machine and checks at its end that everything taken was given
// back.
#pragma once

#include "../common/shared_text.h"
#include "core/shared_string.h"

#include <gtest/gtest.h>
#include <standin/control.h>

namespace testsupport {

// Heap blocks counted from a machine without the shared empty text, which the module frees
// only at ExitFAR; keys, COM starts, listing buffers, libraries and global blocks must all be
// back at the end. Base: ::testing::Test or a TestWithParam.
template <class Base = ::testing::Test>
class Balanced : public Base {
protected:
    void SetUp() override {
        standin::reset();
        releaseSharedEmpty();
        heapBaseline = standin::liveHeapBlocks();
    }
    void TearDown() override { expectBalanced(); }

    void expectBalanced() {
        releaseSharedEmpty();
        EXPECT_EQ(standin::liveHeapBlocks(), heapBaseline);
        EXPECT_EQ(standin::regOpenKeys(), 0);
        EXPECT_EQ(standin::coInitializeCalls(), standin::coUninitializeCalls());
        EXPECT_EQ(standin::netLiveBuffers(), 0);
        EXPECT_EQ(standin::liveLibraries(), 0);
        EXPECT_FALSE(standin::clipboardOpen());
        EXPECT_EQ(standin::liveGlobalBlocks(), 0);
        EXPECT_EQ(standin::lockedGlobalBlocks(), 0);
    }

    long heapBaseline = 0;
};

}  // namespace testsupport
