#pragma once

#include <QWidget>
#include <functional>

#include "kit/PanelMetrics.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Appearance.h"

namespace omx {

class PanelView;
struct PanelContext;

// The root of each panel window: frames the panel's content at (380 x scale) x
// (logicalHeight x scale) from the top left, keeps the window's own pin state and closes on
// Escape. The content is an empty widget of the panel's size until the panel view is shown.
class PanelRoot final : public QWidget {
public:
    explicit PanelRoot(ColorScheme scheme, QWidget* parent = nullptr);

    std::function<void(bool)> onPin;
    std::function<void()> onQuit;
    std::function<void()> onClose;

    // The panel's pin state, two-way: a change is told to onPin. Starts true.
    bool pinned() const { return pinned_; }
    void setPinned(bool pinned);

    void setMetrics(const PanelMetrics& metrics);
    const PanelMetrics& metrics() const { return metrics_; }
    // Draws the whole tree in the new appearance, keeping its widgets and their state.
    void setScheme(ColorScheme scheme);
    ColorScheme scheme() const { return style_.scheme(); }
    // The style the panel's views draw with; it follows the metrics and the appearance.
    const ViewStyle& style() const { return style_; }
    QWidget* content() const { return content_; }

    // Puts the panel view in place of the empty content, with this root's pin state and its
    // quit and close closures.
    void showPanel(PanelContext& context);
    PanelView* view() const { return view_; }

private:
    ViewStyle style_;
    PanelMetrics metrics_;
    bool pinned_ = true;
    QWidget* content_;
    PanelView* view_ = nullptr;
};

}  // namespace omx
