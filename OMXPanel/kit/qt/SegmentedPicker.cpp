/*
 * Shows a row of exclusive, checkable buttons on a rounded track and reports the user's choice by
 * index. A click or accessibility action checks a segment, whose toggled signal runs choose(); the
 * arrow keys come to choose() through the picker itself. choose() hands over to setCurrent(),
 * which brings current_ and the checked states into line, and then calls onChoose if the index is
 * new. setCurrent() called from outside takes the same path without calling onChoose.
 */
#include "kit/qt/SegmentedPicker.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include "kit/ButtonLook.h"
#include "kit/qt/TextLabel.h"

namespace omx {

namespace {

constexpr double kTrackPadding = 2;
constexpr double kSegmentPaddingX = 10;
constexpr double kSegmentPaddingY = 3;
constexpr FontSpec kSegmentFont{12, FontWeight::medium};

// One segment: its title drawn, chosen or not; the picker paints the chosen one's plate.
class Segment : public QAbstractButton {
public:
    Segment(const ViewStyle& style, const std::string& title, QWidget* parent)
        : QAbstractButton(parent), style_(style), title_(toQString(title)) {
        setCheckable(true);
        // Auto-exclusive buttons with the same parent uncheck one another, so the segments need no
        // QButtonGroup, but they must all stay children of one picker.
        setAutoExclusive(true);
        // Focus belongs to the picker as a whole: a segment that took it would get the arrow keys
        // before keyPressEvent() of the picker.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(title_);
        style.setFont(this, kSegmentFont);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // Measures the font set in the constructor, the same one paintEvent() draws with, so the
        // title fits with its padding on both sides.
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(title_) + 2 * style_.px(kSegmentPaddingX),
                     metrics.height() + 2 * style_.px(kSegmentPaddingY));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            const qreal pen = style_.len(1);
            // A stroke lies half on each side of its path, so the box is drawn in by half the pen:
            // with a 1 pixel pen, by 0.5 on each edge, which keeps the line inside the widget.
            const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
            painter.setPen(QPen(style_.color(Tokens::line), pen));
            painter.setBrush(style_.color(Tokens::panel));
            painter.drawRoundedRect(box, style_.len(kButtonRadius - 1),
                                    style_.len(kButtonRadius - 1));
        } else if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(style_.color(Tokens::accent, pressFillOpacity(true)));
            painter.drawRoundedRect(QRectF(rect()), style_.len(kButtonRadius - 1),
                                    style_.len(kButtonRadius - 1));
        }
        painter.setPen(style_.color(isChecked() ? Tokens::ink : Tokens::muted));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, title_);
    }

private:
    // Held by reference and read at each paint, so the style must outlive the segment.
    const ViewStyle& style_;
    QString title_;
};

}  // namespace

SegmentedPicker::SegmentedPicker(const ViewStyle& style, const std::vector<std::string>& titles,
                                 QWidget* parent)
    : QWidget(parent), style_(style) {
    auto* row = new QHBoxLayout(this);
    style.setMargins(row, kTrackPadding);
    style.setSpacing(row, kTrackPadding);
    for (const auto& title : titles) {
        auto* segment = new Segment(style, title, this);
        // Taken before push_back, so it equals the segment's place in segments_: 0 for the first
        // title.
        const int index = static_cast<int>(segments_.size());
        // toggled, not clicked: the accessibility toggle action checks a segment without a click.
        connect(segment, &QAbstractButton::toggled, this, [this, index](bool on) {
            // The segment that loses its check reports false here and is ignored, so one change
            // makes one choice.
            if (on) choose(index);
        });
        segments_.push_back(segment);
        row->addWidget(segment);
    }
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // onChoose cannot be set yet, so the first segment is chosen without telling anyone.
    setCurrent(titles.empty() ? -1 : 0);
}

QAbstractButton* SegmentedPicker::segment(int index) const {
    // Any index outside the row gives nullptr, so callers have to check the result.
    if (index < 0 || index >= count()) return nullptr;
    return segments_[static_cast<std::size_t>(index)];
}

void SegmentedPicker::setCurrent(int index) {
    // -1 stands for no choice and is let through, as an empty picker needs; other indexes outside
    // the row change nothing.
    if (index < -1 || index >= count()) return;
    // Must come before setChecked(), which emits toggled at once and so re-enters choose(). Going
    // from 0 to 2, current_ is already 2 when segment 2 reports, so the inner choose(2) sees no
    // change and onChoose stays silent.
    current_ = index;
    for (int i = 0; i < count(); ++i)
        segments_[static_cast<std::size_t>(i)]->setChecked(i == index);
    update();
}

void SegmentedPicker::choose(int index) {
    // Compared before setCurrent() overwrites current_.
    const bool changed = index != current_;
    setCurrent(index);
    if (changed && onChoose) onChoose(index);
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    // Other keys go on to the base class. The empty row has to leave here too, as std::clamp below
    // would get an upper bound of -1, under its lower bound of 0.
    if (step == 0 || count() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The ends do not wrap: Left at 0 gives -1, clamped back to 0, and choose() then reports
    // nothing. From -1, either arrow lands on 0.
    choose(std::clamp(current_ + step, 0, count() - 1));
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style_.color(Tokens::track));
    painter.drawRoundedRect(QRectF(rect()), style_.len(kButtonRadius), style_.len(kButtonRadius));
    if (hasFocus()) {
        const qreal pen = style_.len(1);
        painter.setPen(QPen(style_.color(Tokens::accent), pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2),
                                style_.len(kButtonRadius), style_.len(kButtonRadius));
    }
}

}  // namespace omx
