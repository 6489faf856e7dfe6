#pragma once

#include <QWidget>
#include <optional>

#include "kit/qt/ViewStyle.h"

class QPainter;

namespace omx {

// The symbols the views name, drawn by us: desktop icon themes differ and are absent offscreen.
enum class Symbol {
    pin,
    pinFill,
    gear,
    close,
    chevronUp,
    chevronDown,
    chevronLeft,
    chevronRight,
    play,
    pause,
    ellipsis,
    checkmark,
    calendar,
    arrowUturnDown,
    square,
    checkmarkSquare,
    folderFill,
    doc,
    link,
    laptop,
    checkmarkCircleFill,
};

// Draws symbol in the square box, in color, with strokes as heavy as weight.
void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& color,
                 FontWeight weight);

// A symbol as large as text of the given font; it takes the foreground colour it is in, unless
// given one.
class SymbolIcon : public QWidget {
public:
    SymbolIcon(const ViewStyle& style, Symbol symbol, const FontSpec& font,
               std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr);

    void setSymbol(Symbol symbol);
    Symbol symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol symbol_;
    FontWeight weight_;
};

}  // namespace omx
