#pragma once

#include <QAbstractButton>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ButtonLook.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/ViewStyle.h"

class QPainter;

namespace omx {

// A picture before a button's text, in the text's colour: paint draws it into a square (pixels)
// of side size points, gap points before the text.
struct ButtonIcon {
    std::function<void(QPainter& painter, const QRectF& square, const QColor& ink)> paint;
    double size = 13;
    double gap = 6;
};

// A button painted from a ButtonLook, with a text or a symbol as its label. The label is drawn,
// never given to QAbstractButton::setText, so "&" in it is shown as it is. A text label too long
// for the width the button gets goes on onto further lines rather than widen the container.
class StyledButton : public QAbstractButton {
public:
    StyledButton(const ViewStyle& style, std::string_view label, QWidget* parent = nullptr);

    void setLabel(std::string_view label);
    std::string label() const { return label_; }
    // Shows the symbol instead of the text; the text stays the spoken label.
    void setSymbol(Symbol symbol, const FontSpec& font);
    // Puts icon before the text, or takes it away. With one, the icon and the text stay on one
    // line at their full width: the button is never narrowed or wrapped.
    void setLeadingIcon(std::optional<ButtonIcon> icon);
    bool hasLeadingIcon() const { return icon_.has_value(); }
    // The least width (points) the button asks for, so that it keeps its width as its label
    // changes; none by default.
    void setLeastWidth(double points);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !symbol_ && !icon_; }
    int heightForWidth(int width) const override;

protected:
    virtual ButtonLook look() const = 0;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    const ViewStyle& style_;

private:
    // Holds the height of all the label's lines at the width the button has: a window's own
    // layout keeps the one-line height otherwise.
    void refit();

    std::string label_;
    std::optional<Symbol> symbol_;
    FontSpec symbolFont_;
    std::optional<ButtonIcon> icon_;
    double leastWidth_ = 0;
};

// The standard button look; prominent fills it with the accent colour.
class AccentButton : public StyledButton {
public:
    AccentButton(const ViewStyle& style, std::string_view label, bool prominent = false,
                 QWidget* parent = nullptr);

    void setProminent(bool prominent);
    bool prominent() const { return prominent_; }

protected:
    ButtonLook look() const override { return accentLook(prominent_, isDown()); }

private:
    bool prominent_;
};

// A colour shifted by amount (-1...1) on every channel.
QColor withBrightness(const QColor& color, double amount);

}  // namespace omx
