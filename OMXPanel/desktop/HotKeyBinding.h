#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace omx {

// The global hot key as the launch registers it (the R key with Command and Option, in the
// event manager's numbering) and what it is on X11: a keysym and core modifier bits.
struct HotKeyBinding {
    static constexpr std::uint32_t kKeyCodeR = 15;
    static constexpr std::uint32_t kCommand = 0x100;
    static constexpr std::uint32_t kShift = 0x200;
    static constexpr std::uint32_t kOption = 0x800;
    static constexpr std::uint32_t kControl = 0x1000;
    static constexpr std::uint32_t kLaunchModifiers = kCommand | kOption;

    // X11 core modifier bits.
    static constexpr std::uint16_t kShiftMask = 0x01;
    static constexpr std::uint16_t kLockMask = 0x02;  // Caps Lock
    static constexpr std::uint16_t kControlMask = 0x04;
    static constexpr std::uint16_t kMod1Mask = 0x08;  // Alt
    static constexpr std::uint16_t kMod2Mask = 0x10;  // Num Lock on most keyboards
    static constexpr std::uint16_t kMod4Mask = 0x40;  // Super
    static constexpr std::uint32_t kKeysymR = 0x72;   // XK_r

    std::uint32_t keysym = 0;
    std::uint16_t modifiers = 0;

    // Option is Alt and Command is Super; none for a key this application does not bind.
    static std::optional<HotKeyBinding> fromEventManager(std::uint32_t keyCode,
                                                         std::uint32_t modifiers);

    // The modifier sets to grab so that the key works whatever Caps Lock and Num Lock are:
    // the binding's own, and with each lock and both.
    std::vector<std::uint16_t> grabbedModifiers(std::uint16_t numLockMask) const;
    // Whether a key press with this state is the binding, whatever the locks and the mouse
    // buttons held.
    bool matches(std::uint16_t state, std::uint16_t numLockMask) const;

    bool operator==(const HotKeyBinding&) const = default;
};

}  // namespace omx
