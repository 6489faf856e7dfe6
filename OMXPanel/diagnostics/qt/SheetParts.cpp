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

QWidget* header(const ViewStyle& style, std::string_view title, std::string_view closeName,
                PressButton*& close) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    style.setMargins(layout, 14, 12, 14, 12);
    auto* text = new TextLabel(style, FontSpec{14, FontWeight::semibold});
    text->setPlainText(title);
    layout->addWidget(text);
    layout->addStretch();
    close = PressButton::withSymbol(style, Symbol::close, FontSpec{12, FontWeight::semibold},
                                    Tokens::muted, closeName);
    layout->addWidget(close);
    return row;
}

QScrollArea* body(const ViewStyle& style, QVBoxLayout*& column) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    style.setScrollBarColours(scroll);
    auto* content = new QWidget;
    style.setBackground(content, Tokens::panel);
    style.setBackground(scroll->viewport(), Tokens::panel);
    column = new QVBoxLayout(content);
    style.setMargins(column, 14);
    style.setSpacing(column, 10);
    scroll->setWidget(content);
    return scroll;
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
