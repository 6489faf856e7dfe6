#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/PanelMetrics.h"

namespace omx {

// The layout preview's render mode: when the environment names a folder, the panel is drawn
// off-screen for every sample scenario, appearance and text size into PNG files there, and
// the application leaves. Decided before anything else of the application starts.
namespace LayoutPreview {

inline constexpr std::array<std::string_view, 8> kScenarios{
    "main", "textsize", "addressbook", "send", "signin", "offline", "modechoice", "standingreview"};

inline constexpr const char* kDirVariable = "OMX_RENDER_DIR";
inline constexpr const char* kScreenHeightVariable = "OMX_RENDER_SCREEN_HEIGHT";
inline constexpr const char* kOnlyVariable = "OMX_RENDER_ONLY";

// The fixed instant every sample store lives at: 2026-01-15 10:00:00 UTC.
inline constexpr std::int64_t kNow = 1'768'471'200'000;

struct Request {
    std::string folder;
    std::optional<double> screenHeight;
    std::optional<std::string> only;
    bool operator==(const Request&) const = default;
};

// Reads the process environment through getenv-like lookup; none when no folder is named
// (absent or empty).
std::optional<Request> request(const std::function<const char*(const char*)>& lookup);

// The whole text as a finite decimal number: no leading white space, nothing after it, no
// "inf" or "nan"; none otherwise.
std::optional<double> strictNumber(const char* text);

struct Picture {
    std::string scenario;
    bool dark = false;
    double level = 1;
    std::string path;
    bool operator==(const Picture&) const = default;
};

// The folder text unchanged, "/", scenario, "-", "light" or "dark", "-", the level times 100
// truncated, ".png".
std::string fileName(const std::string& folder, std::string_view scenario, bool dark, double level);

// Every picture the request asks for, in render order: scenario, then appearance, then level.
std::vector<Picture> pictures(const Request& request);

// The panel's metrics for a level on the imitated screen, or the real one without it.
PanelMetrics metrics(double level, std::optional<double> screenHeight,
                     std::optional<double> mainScreenHeight);

// The picture's size in pixels at one pixel per point, fractions rounded up.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};
PixelSize pixelSize(const PanelMetrics& metrics);

}  // namespace LayoutPreview
}  // namespace omx
