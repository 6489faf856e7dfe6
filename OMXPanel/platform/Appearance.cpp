/*
 * Maps two outside readings to a ColorScheme: a portal number, where unknown values give none, and
 * a lightness, where 127 is dark and 128 light.
 */
#include "platform/Appearance.h"

namespace omx {

std::optional<ColorScheme> schemeFromPortal(std::uint32_t value) {
    switch (value) {
        case 1:
            return ColorScheme::dark;
        case 2:
            return ColorScheme::light;
        default:
            return std::nullopt;
    }
}

ColorScheme schemeFromLightness(int windowLightness) {
    return windowLightness < 128 ? ColorScheme::dark : ColorScheme::light;
}

}  // namespace omx
