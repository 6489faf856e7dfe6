/*
 * Builds two passive hints for file drops: a strip with one line of text in an outlined box, and a
 * sheet with a title and a note in the middle that paints its own background and dashed frame.
 * Neither handles a drag event. Lengths and colours come from the shared style, which the sheet
 * keeps by reference and asks again at each paint, so the style must outlive it.
 */
#include "panel/qt/DropViews.h"

#include <QPainter>
#include <QVBoxLayout>

#include "kit/qt/TextLabel.h"
#include "panel/PanelModel.h"

namespace omx {

DropStrip::DropStrip(const ViewStyle& style, QWidget* parent)
    : RoundedBox(style, {.outline = Tokens::dropLine, .outlineWidth = 1.5}, parent) {
    setObjectName(QStringLiteral("DropStrip"));
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 10);
    auto* text = new TextLabel(style, FontSpec{12}, Tokens::muted);
    text->setPlainText(PanelText::dropStrip);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    setAccessibleName(QString::fromUtf8(PanelText::dropStrip));
}

DropOverlay::DropOverlay(const ViewStyle& style, QWidget* parent) : QWidget(parent), style_(style) {
    setObjectName(QStringLiteral("DropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAcceptDrops(false);
    auto* column = new QVBoxLayout(this);
    style.setSpacing(column, 6);
    column->addStretch();
    auto* title = new TextLabel(style, FontSpec{18, FontWeight::semibold}, Tokens::ink);
    title->setPlainText(PanelText::dropOverlayTitle);
    title->setAlignment(Qt::AlignCenter);
    auto* note = new TextLabel(style, FontSpec{12}, Tokens::muted);
    note->setPlainText(PanelText::dropOverlayNote);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addWidget(note);
    column->addStretch();
}

void DropOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), style_.color(Tokens::panel, 0.94));
    const qreal width = style_.len(2);
    // A pen is centred on its path, so half its width is added to the gap: at scale 1 that is 8 +
    // 2 / 2 = 9, which leaves the outer edge of the stroke 8 from the widget's edge.
    const qreal inset = style_.len(8) + width / 2;
    QPen pen(style_.color(Tokens::accent), width);
    // Dashes are counted in pen widths: 8 on, 6 off.
    pen.setDashPattern({8 / 2.0, 6 / 2.0});
    // Qt's default square cap would lengthen each dash by half a pen width at both ends, turning 8
    // on, 6 off into 10 on, 4 off.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), style_.len(12),
                            style_.len(12));
}

}  // namespace omx
