// The growable array moves its elements when it grows: each one is moved into the new block
// and destroyed in the old, so an element that knows its own address stays whole.
#include "core/module_vector.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// An element that points at itself and counts the living ones: a byte copy would leave its
// pointer at the old block.
struct SelfAware {
    static int living;
    SelfAware* self;
    int value;
    explicit SelfAware(int v = 0) noexcept : self(this), value(v) { ++living; }
    SelfAware(const SelfAware& other) noexcept : self(this), value(other.value) { ++living; }
    SelfAware(SelfAware&& other) noexcept : self(this), value(other.value) {
        other.value = -1;
        ++living;
    }
    SelfAware& operator=(const SelfAware& other) noexcept {
        value = other.value;
        return *this;
    }
    ~SelfAware() { --living; }
};
int SelfAware::living = 0;

// Moving that may throw: the array would be half moved when it did, so it refuses the type.
struct ThrowingMove {
    ThrowingMove() = default;
    ThrowingMove(const ThrowingMove&) {}
};
static_assert(!std::is_nothrow_move_constructible<ThrowingMove>::value,
              "ModuleVector<ThrowingMove> does not compile");

class ModuleVectorTest : public testsupport::Balanced<> {};

TEST_F(ModuleVectorTest, GrowingMovesEveryElementAndDestroysTheOld) {
    {
        ModuleVector<SelfAware> list(1);
        for (int i = 0; i < 40; ++i) list.append(SelfAware(i));
        list.insert(0, SelfAware(100));
        list.insert(list.size(), SelfAware(200));
        list.insert(5, SelfAware(300));
        ASSERT_EQ(list.size(), 43);
        EXPECT_EQ(SelfAware::living, 43);
        std::vector<int> expected;
        for (int i = 0; i < 40; ++i) expected.push_back(i);
        expected.insert(expected.begin(), 100);
        expected.push_back(200);
        expected.insert(expected.begin() + 5, 300);
        for (int i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].self, &list[i]) << i;
            EXPECT_EQ(list[i].value, expected[i]) << i;
        }
        ModuleVector<SelfAware> moved(static_cast<ModuleVector<SelfAware>&&>(list));
        EXPECT_EQ(list.size(), 0);
        EXPECT_EQ(moved.size(), 43);
        EXPECT_EQ(SelfAware::living, 43);
    }
    EXPECT_EQ(SelfAware::living, 0);
}

TEST_F(ModuleVectorTest, TextsSurviveGrowth) {
    ModuleVector<SharedString> list(1);
    for (int i = 0; i < 30; ++i) list.append(SharedString(std::to_string(i).c_str()));
    for (int i = 0; i < 30; ++i) EXPECT_EQ(text(list[i]), std::to_string(i));
    list.insert(1, list[0]);  // an element of the array itself
    EXPECT_EQ(text(list[1]), "0");
    EXPECT_EQ(text(list[2]), "1");
}

}  // namespace
