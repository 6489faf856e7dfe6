#pragma once

#include <QWidget>

#include "kit/qt/StyledButton.h"
#include "kit/qt/ViewStyle.h"

class QPainter;

namespace omx {

// A drawn padlock, open or closed, in the foreground colour it is placed in.
class PadlockIcon : public QWidget {
public:
    PadlockIcon(const ViewStyle& style, bool open, double size, QWidget* parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return open_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_;
};

// Paints the padlock in a square of side size (pixels) at origin.
void paintPadlock(QPainter& painter, bool open, QPointF origin, qreal size, const QColor& color);

// The padlock as a button's leading icon: 13 points, 6 before the text.
ButtonIcon padlockButtonIcon(bool open);

}  // namespace omx
