#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "app/PanelSurface.h"
#include "app/qt/PanelRoot.h"
#include "app/qt/X11Desktops.h"

namespace omx {

// A top-level window holding a PanelRoot. The popover is frameless and hangs under the icon;
// the detached panel has a title bar ("Ombrix"). Both float above other windows and stay out
// of the task bar. Neither grabs the mouse: an unpinned popover closes when the application
// loses the focus, so file pickers and other windows keep working.
class PanelWindow final : public PanelSurface {
public:
    enum class Kind { popover, detached };

    PanelWindow(Kind kind, const X11Desktops& desktops, ColorScheme scheme);
    ~PanelWindow() override;

    // Told when the window is shown or hidden, by the application or by the window manager.
    std::function<void()> onVisibilityChanged;
    // The window manager moved or resized it (its frame arriving, say).
    std::function<void()> onFrameChanged;
    // Builds the content the first time the window opens: a hidden tray application keeps
    // none of it in memory.
    std::function<void()> buildContent;

    PanelRoot& root() const { return *root_; }
    QWidget& window() const { return *window_; }

    bool isVisible() const override;
    bool onActiveDesktop() const override;
    Rect frame() const override;
    std::optional<ScreenInfo> screen() const override;
    void setContentSize(double width, double height) override;
    void moveTo(const Point& topLeft) override;
    void open() override;
    void close() override;

private:
    const X11Desktops& desktops_;
    std::unique_ptr<QWidget> window_;
    PanelRoot* root_;
    std::unique_ptr<QObject> visibilityFilter_;
};

}  // namespace omx
