#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Subscription.h"

namespace omx {

// Whether the desktop draws dark or light.
enum class ColorScheme { light, dark };

// The desktop's appearance, followed while the application runs.
class Appearance {
public:
    virtual ~Appearance() = default;

    virtual ColorScheme scheme() const = 0;
    // Calls onChange on the main thread after scheme() changed.
    virtual Subscription observe(std::function<void()> onChange) = 0;
};

// The freedesktop "color-scheme" setting: 1 prefers dark, 2 prefers light, 0 (or anything
// else) states no preference.
std::optional<ColorScheme> schemeFromPortal(std::uint32_t value);

// The fallback without a portal: a dark window colour means a dark desktop.
ColorScheme schemeFromLightness(int windowLightness);

}  // namespace omx
