#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "kit/qt/ViewStyle.h"
#include "panel/qt/PanelContext.h"
#include "preview/LayoutPreview.h"
#include "preview/SamplePlatform.h"

namespace omx {
class PanelView;
}

namespace omx::LayoutPreview {

// One picture's panel: the scenario's sample store drawn by the real panel view in a window
// that is never shown on screen, at the picture's size. Needs an application object.
class Scene {
public:
    Scene(std::string_view scenario, bool dark, double level, std::optional<double> screenHeight);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Lets the store's changes reach the views and the layouts settle; no time passes.
    void settle();
    QImage picture();

    Sample::World& world() const { return *world_; }
    PanelView& view() const { return *view_; }
    QWidget& window() const { return *window_; }

private:
    std::unique_ptr<Sample::World> world_;
    std::unique_ptr<PanelContext> context_;
    std::unique_ptr<ViewStyle> style_;
    std::unique_ptr<QWidget> window_;
    PanelView* view_ = nullptr;
};

// The fonts every picture is drawn with, loaded from their files once.
const FontFamilies& pictureFonts();

// Renders every picture the request asks for and returns the process's exit status, 0 in
// every case: failures only leave pictures out. Makes its own application object, on the
// offscreen platform, so it runs before anything else of the application exists.
int run(int& argc, char** argv, const Request& request);

// Renders one picture into path; false when nothing was written. Needs an application object.
bool render(std::string_view scenario, bool dark, double level, std::optional<double> screenHeight,
            const std::string& path);

}  // namespace omx::LayoutPreview
