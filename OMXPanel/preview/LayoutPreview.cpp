#include "preview/LayoutPreview.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/Text.h"

namespace omx::LayoutPreview {

std::optional<double> strictNumber(const char* text) {
    if (!text || !*text) return std::nullopt;
    const unsigned char first = static_cast<unsigned char>(*text);
    // strtod skips leading white space and reads "inf", "nan" and hexadecimal forms.
    if (!(first == '+' || first == '-' || first == '.' || (first >= '0' && first <= '9'))) {
        return std::nullopt;
    }
    for (const char* c = text; *c; ++c) {
        if (*c == 'x' || *c == 'X') return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<Request> request(const std::function<const char*(const char*)>& lookup) {
    const char* folder = lookup(kDirVariable);
    // An empty name would put the pictures at the top of the file system.
    if (!folder || !*folder) return std::nullopt;
    Request request{folder, strictNumber(lookup(kScreenHeightVariable)), std::nullopt};
    // Set but empty counts as not set, as for the folder.
    if (const char* only = lookup(kOnlyVariable); only && *only) request.only = only;
    return request;
}

std::string fileName(const std::string& folder, std::string_view scenario, bool dark,
                     double level) {
    return folder + "/" + std::string(scenario) + "-" + (dark ? "dark" : "light") + "-" +
           decimal(clampToInt64(level * 100)) + ".png";
}

std::vector<Picture> pictures(const Request& request) {
    std::vector<Picture> all;
    for (const std::string_view scenario : kScenarios) {
        if (request.only && *request.only != scenario) continue;
        for (const bool dark : {false, true}) {
            for (const auto& level : PanelMetrics::levels) {
                all.push_back({std::string(scenario), dark, level.scale,
                               fileName(request.folder, scenario, dark, level.scale)});
            }
        }
    }
    return all;
}

PanelMetrics metrics(double level, std::optional<double> screenHeight,
                     std::optional<double> mainScreenHeight) {
    return PanelMetrics::make(level, screenHeight ? screenHeight : mainScreenHeight);
}

PixelSize pixelSize(const PanelMetrics& metrics) {
    // A hair of tolerance, so that 380 x 0.85 is 323 and not 324.
    const auto up = [](double value) { return static_cast<int>(std::ceil(value - 1e-9)); };
    return {up(metrics.outerWidth()), up(metrics.outerHeight())};
}

}  // namespace omx::LayoutPreview
