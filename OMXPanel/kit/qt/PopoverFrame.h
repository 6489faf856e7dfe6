#pragma once

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

#include "kit/qt/ViewStyle.h"

class QVBoxLayout;

namespace omx {

// A small window hanging below a button, for what Qt Widgets has no popover for. It is a
// Qt::Popup, so a click outside or Escape closes it (Escape closes only it, never the window
// below); it closes too when its anchor hides with the panel. onClosed tells the owner.
// Parented to the anchor, it goes with it. Create one per opening and let it delete itself.
class PopoverFrame : public QFrame {
public:
    // padding and width in points; a width of 0 takes the content's own.
    PopoverFrame(const ViewStyle& style, QWidget* anchor, double padding = 12, double width = 0);

    QVBoxLayout* column() const { return column_; }
    void setFill(DynamicColor fill);
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

    // Below the anchor, centred on it and kept on the anchor's screen; above it when there is
    // no room below.
    void popUp();
    // Hides and deletes the popover, then runs the action: the action may remove the anchor.
    void closeThen(const std::function<void()>& action);

    // Where a popup of this size goes for an anchor (both global) on a screen's free area.
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& screen, int gap);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    QWidget* anchor_;
    QVBoxLayout* column_;
    DynamicColor fill_;
    std::function<void()> onClosed_;
};

}  // namespace omx
