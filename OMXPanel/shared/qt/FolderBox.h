/*
 * Paints one rounded rectangle over the widget's whole area, filled or as a line, with the kind,
 * colour, opacity and radius fixed at construction and resolved through the style at paint time.
 */
#pragma once

#include <QPainter>
#include <QWidget>

#include "kit/Tokens.h"
#include "kit/qt/ViewStyle.h"

namespace omx {

// A rounded outline, or a fill, behind a column.
class FolderBox : public QWidget {
public:
    enum class Paint { outline, fill };
    FolderBox(const ViewStyle& style, Paint paint, DynamicColor color, double opacity,
              double radius)
        : style_(style), paint_(paint), color_(color), opacity_(opacity), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal r = style_.len(radius_);
        if (paint_ == Paint::fill) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(style_.color(color_, opacity_));
            painter.drawRoundedRect(QRectF(rect()), r, r);
            return;
        }
        // A pen is centred on its path, so the path moves in by half the line width: a 2-pixel
        // line moves in by 1 and is not cut off at the widget's edge.
        const qreal width = style_.len(1);
        painter.setPen(QPen(style_.color(color_, opacity_), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), r, r);
    }

private:
    const ViewStyle& style_;
    Paint paint_;
    DynamicColor color_;
    double opacity_;
    double radius_;
};

}  // namespace omx
