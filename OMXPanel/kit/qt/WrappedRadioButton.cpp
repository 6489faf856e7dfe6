/*
 * Switches a radio button between Qt's own one-line look and a wrapped one, by comparing its width
 * with that of the size hint. When narrower, it draws the indicator, the lines and the focus frame
 * itself. heightForWidth, resizeEvent and paintEvent share this test and must go on agreeing, or
 * the height kept would not fit the lines drawn.
 */
#include "kit/qt/WrappedRadioButton.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "kit/qt/TextLabel.h"

namespace omx {

namespace {
// The narrowest the label lets itself be squeezed, in average characters.
constexpr int kLeastCharacters = 6;
}  // namespace

WrappedRadioButton::WrappedRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {
    // A radio button does not shrink by default; this one may, down to a few characters.
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappedRadioButton::indicatorRoom() const {
    return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}

QString WrappedRadioButton::shown() const {
    // Works on the copy text() returns, so the button's own text keeps its "&&".
    return text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QSize WrappedRadioButton::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const int least = indicatorRoom() + fontMetrics().averageCharWidth() * kLeastCharacters;
    // With 20 pixels for the indicator and characters 7 wide, least is 20 + 6 * 7 = 62; a shorter
    // label keeps its own width.
    return {std::min(hint.width(), least), hint.height()};
}

int WrappedRadioButton::heightForWidth(int width) const {
    const QSize hint = sizeHint();
    if (width >= hint.width()) return hint.height();
    // At a width of 120 with 20 for the indicator, the text wraps at 100. The result is never
    // below the one-line height.
    return std::max(hint.height(), wrappedTextHeight(font(), shown(), width - indicatorRoom()));
}

void WrappedRadioButton::paintEvent(QPaintEvent* event) {
    if (width() >= sizeHint().width()) {
        QRadioButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int side = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this);
    const int line = fontMetrics().height();
    // Centred on the first line, not on the whole label: 14 pixels in a line of 20 start at 3.
    option.rect = QRect(0, std::max(0, (line - side) / 2), side, side);
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect text(indicatorRoom(), 0, width() - indicatorRoom(), height());
    drawWrappedText(painter, font(), shown(), text, Qt::AlignLeft);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = text.adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void WrappedRadioButton::resizeEvent(QResizeEvent* event) {
    QRadioButton::resizeEvent(event);
    // A window's own layout keeps the one-line height otherwise.
    const int needed = width() < sizeHint().width() ? heightForWidth(width()) : 0;
    // Zero takes the minimum off again once the label fits on one line.
    if (needed != minimumHeight()) setMinimumHeight(needed);
}

bool WrappedRadioButton::hitButton(const QPoint& pos) const {
    // The style's own click area knows nothing of the wrapped lines, so the whole widget takes the
    // click.
    return rect().contains(pos);
}

}  // namespace omx
