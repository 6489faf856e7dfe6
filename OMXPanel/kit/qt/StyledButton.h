#pragma once

#include <QAbstractButton>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ButtonLook.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/ViewStyle.h"

namespace omx {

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !symbol_; }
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
