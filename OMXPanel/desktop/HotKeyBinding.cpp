/*
 * Translates the launch's hot key into X11 terms, lists the modifier sets to grab, and tests key
 * presses against it. Grabbing and matching must get the same Num Lock mask.
 */
#include "desktop/HotKeyBinding.h"

#include <algorithm>

namespace omx {

std::optional<HotKeyBinding> HotKeyBinding::fromEventManager(std::uint32_t keyCode,
                                                             std::uint32_t modifiers) {
    if (keyCode != kKeyCodeR) return std::nullopt;
    // An unknown bit refuses the binding instead of being dropped. Command and Option, 0x900,
    // become 0x48.
    if ((modifiers & ~(kCommand | kShift | kOption | kControl)) != 0) return std::nullopt;
    HotKeyBinding binding;
    binding.keysym = kKeysymR;
    if (modifiers & kCommand) binding.modifiers |= kMod4Mask;
    if (modifiers & kShift) binding.modifiers |= kShiftMask;
    if (modifiers & kOption) binding.modifiers |= kMod1Mask;
    if (modifiers & kControl) binding.modifiers |= kControlMask;
    return binding;
}

std::vector<std::uint16_t> HotKeyBinding::grabbedModifiers(std::uint16_t numLockMask) const {
    std::vector<std::uint16_t> sets;
    for (const std::uint16_t locks : {std::uint16_t{0}, kLockMask, numLockMask,
                                      static_cast<std::uint16_t>(kLockMask | numLockMask)}) {
        const auto set = static_cast<std::uint16_t>(modifiers | locks);
        // Drops repeats: with Num Lock at 0x10, 0x48 gives 0x48, 0x4A, 0x58 and 0x5A; with no Num
        // Lock mask only the first two.
        if (std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(set);
    }
    return sets;
}

bool HotKeyBinding::matches(std::uint16_t state, std::uint16_t numLockMask) const {
    // Only the eight core modifiers count; above them are mouse buttons and the XKB group.
    const auto relevant = static_cast<std::uint16_t>(state & 0xFF & ~(kLockMask | numLockMask));
    return relevant == modifiers;
}

}  // namespace omx
