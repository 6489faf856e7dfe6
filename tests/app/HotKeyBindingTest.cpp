/*
 * Checks the arithmetic behind a global X11 hot key, without a display. A key code and modifier
 * set become a keysym and an X modifier mask; that binding then lists the masks to grab and
 * decides whether an event's state belongs to it. Both later steps take the Num Lock mask as an
 * argument.
 */
#include <gtest/gtest.h>

#include "desktop/HotKeyBinding.h"

namespace omx {
namespace {

using B = HotKeyBinding;

TEST(HotKeyBindingTest, OptionCommandRIsAltSuperR) {
    const auto binding = B::fromEventManager(B::kKeyCodeR, B::kLaunchModifiers);
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->keysym, B::kKeysymR);
    EXPECT_EQ(binding->modifiers, B::kMod1Mask | B::kMod4Mask);
    // An unaccepted key code or modifier value gives an empty optional, not a half-filled binding.
    EXPECT_FALSE(B::fromEventManager(14, B::kLaunchModifiers));
    EXPECT_FALSE(B::fromEventManager(B::kKeyCodeR, 0x4000));
}

TEST(HotKeyBindingTest, GrabsEveryCombinationOfTheLocks) {
    const B binding{B::kKeysymR, B::kMod1Mask | B::kMod4Mask};
    // X grabs match modifiers exactly, so each lock state needs its own: 0x48 is Mod1 | Mod4, Lock
    // adds 0x02 and Mod2 adds 0x10.
    EXPECT_EQ(binding.grabbedModifiers(B::kMod2Mask),
              (std::vector<std::uint16_t>{0x48, 0x4A, 0x58, 0x5A}));
    // A keyboard without Num Lock: no set twice.
    EXPECT_EQ(binding.grabbedModifiers(0), (std::vector<std::uint16_t>{0x48, 0x4A}));
}

TEST(HotKeyBindingTest, MatchesOnlyTheExactModifiersWhateverTheLocks) {
    const B binding{B::kKeysymR, B::kMod1Mask | B::kMod4Mask};
    struct Case {
        std::uint16_t state;
        bool matches;
    };
    for (const auto& [state, expected] :
         std::initializer_list<Case>{{0x48, true},
                                     {0x48 | B::kLockMask, true},
                                     {0x48 | B::kMod2Mask | B::kLockMask, true},
                                     {0x48 | 0x100, true},   // a mouse button held
                                     {0x48 | 0x2000, true},  // another keyboard group
                                     {B::kMod1Mask, false},  // Alt+R alone
                                     {B::kMod4Mask, false},  // Super+R alone
                                     {0x48 | B::kShiftMask, false},
                                     {0x48 | B::kControlMask, false}}) {
        EXPECT_EQ(binding.matches(state, B::kMod2Mask), expected) << std::hex << state;
    }
}

}  // namespace
}  // namespace omx
