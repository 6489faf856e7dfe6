#pragma once

#include "kit/Tokens.h"

namespace omx {

inline constexpr FontSpec kButtonFont{13, FontWeight::medium, false, 0};
inline constexpr double kButtonPaddingX = 12;
inline constexpr double kButtonPaddingY = 6;
inline constexpr double kButtonRadius = 6;
inline constexpr double kPressedScale = 0.97;
inline constexpr double kDisabledOpacity = 0.45;

// How a painted button looks in one state, from inside out.
struct ButtonLook {
    DynamicColor fill;
    DynamicColor text;
    double tintOpacity = 0;  // accent over the fill
    DynamicColor outline;
    double outlineWidth = 1;
    double brightness = 0;  // added to every channel
    double scale = 1;
    bool operator==(const ButtonLook&) const = default;
};

ButtonLook accentLook(bool prominent, bool pressed);
ButtonLook copiedLook(bool copied, bool pressed);
// The accent background behind a pressed button whose label brings its own look.
double pressFillOpacity(bool pressed);

}  // namespace omx
