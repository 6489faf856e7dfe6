#include "kit/PanelMetrics.h"

#include <algorithm>
#include <cmath>

namespace omx {

std::size_t PanelMetrics::levelIndex(double textScale) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (std::abs(levels[i].scale - textScale) < 1e-9) return i;
    }
    return normalIndex;
}

PanelMetrics PanelMetrics::make(double requested, std::optional<double> visibleHeight) {
    // A stored value that is no level (0, negative, NaN) would give an invisible panel.
    const double level = levels[levelIndex(requested)].scale;
    const double available = visibleHeight ? *visibleHeight - 60 : 800;
    const double fit = std::max(available / 440, 1.0);
    const double scale = std::min(fit, level);
    if (scale <= 1) return PanelMetrics{scale, 640};
    return PanelMetrics{scale, std::min(available, 640 * scale) / scale};
}

}  // namespace omx
