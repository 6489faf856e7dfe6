#pragma once

#include <cstdint>
#include <optional>

#include "platform/Appearance.h"

namespace omx {

// A colour with a value for each appearance, chosen each time it is drawn. 0xRRGGBB, opaque.
struct DynamicColor {
    std::uint32_t dark = 0;
    std::uint32_t light = 0;

    // No known appearance draws the light value.
    constexpr std::uint32_t resolve(std::optional<ColorScheme> scheme) const {
        return scheme == ColorScheme::dark ? dark : light;
    }
    bool operator==(const DynamicColor&) const = default;
};

struct RgbComponents {
    double red = 0;
    double green = 0;
    double blue = 0;
};

constexpr RgbComponents components(std::uint32_t rgb) {
    return RgbComponents{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0};
}

enum class FontWeight { regular, medium, semibold, bold };

// A font as views name it: size in logical points, turned into pixels by the view's scale.
struct FontSpec {
    double size = 12;
    FontWeight weight = FontWeight::regular;
    bool monospaced = false;
    double letterSpacing = 0;
    bool operator==(const FontSpec&) const = default;
};

namespace Tokens {
namespace detail {
constexpr DynamicColor dyn(std::uint32_t dark, std::uint32_t light) {
    return DynamicColor{dark, light};
}
}  // namespace detail

inline constexpr DynamicColor panel = detail::dyn(0x151F21, 0xFBFCFC);
inline constexpr DynamicColor panel2 = detail::dyn(0x1C282B, 0xF0F4F4);
inline constexpr DynamicColor ink = detail::dyn(0xE6EEED, 0x14201F);
inline constexpr DynamicColor muted = detail::dyn(0x93A5A2, 0x5B6B69);
inline constexpr DynamicColor line = detail::dyn(0x28353A, 0xD5DCDB);
inline constexpr DynamicColor tipBg = detail::dyn(0x7E9693, 0xD8DCDC);
inline constexpr DynamicColor tipInk = detail::dyn(0x0F1A19, 0x14201F);
inline constexpr DynamicColor tipLine = detail::dyn(0xA6BAB7, 0xBFC6C5);
inline constexpr DynamicColor dropLine = detail::dyn(0x5CC47F, 0xD5DCDB);
inline constexpr DynamicColor accent = detail::dyn(0x2FB5AA, 0x0D7C74);
inline constexpr DynamicColor accentInk = detail::dyn(0x04211E, 0xFFFFFF);
inline constexpr DynamicColor good = detail::dyn(0x5CC47F, 0x2A7D46);
inline constexpr DynamicColor warn = detail::dyn(0xE0A24A, 0xA9650B);
inline constexpr DynamicColor crit = detail::dyn(0xF0796D, 0xB3392F);
inline constexpr DynamicColor track = detail::dyn(0x28373A, 0xDBE3E2);

inline constexpr FontSpec mono{11, FontWeight::regular, true, 0};
}  // namespace Tokens

// Plain white, the same in both appearances.
inline constexpr DynamicColor kWhite{0xFFFFFF, 0xFFFFFF};

}  // namespace omx
