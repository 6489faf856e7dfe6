#include "diagnostics/qt/SheetParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/qt/PressButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"

namespace omx::SheetParts {

OutlineBox::OutlineBox(const ViewStyle& style, DynamicColor outline, double padding, double spacing,
                       QWidget* parent)
    : QWidget(parent), style_(style), outline_(outline), column_(new QVBoxLayout(this)) {
    style.setMargins(column_, padding);
    style.setSpacing(column_, spacing);
}

void OutlineBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = style_.len(1);
    painter.setPen(QPen(style_.color(outline_), pen));
    painter.setBrush(Qt::NoBrush);
    const qreal radius = style_.len(8);
    painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius,
                            radius);
}

void clear(QBoxLayout* layout, QWidget* keep) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != keep) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // The item is the inner layout itself.
            if (auto* box = qobject_cast<QBoxLayout*>(inner)) clear(box, keep);
            delete inner;
            continue;
        }
        delete item;
    }
}

QHBoxLayout* buttonRow(const ViewStyle& style) {
    auto* row = new QHBoxLayout;
    style.setMargins(row, 0);
    style.setSpacing(row, 8);
    return row;
}

}  // namespace omx::SheetParts
