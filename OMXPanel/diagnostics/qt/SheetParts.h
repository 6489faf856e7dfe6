#pragma once

#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <optional>
#include <string_view>

#include "kit/Tokens.h"
#include "kit/qt/ViewStyle.h"

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace omx {

class PressButton;
class TextLabel;

// The pieces both diagnostics sheets are made of.
namespace SheetParts {

// A column outlined by a rounded rectangle, 1 point wide, radius 8, padded on every side.
class OutlineBox : public QWidget {
public:
    OutlineBox(const ViewStyle& style, DynamicColor outline, double padding, double spacing,
               QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }
    DynamicColor outline() const { return outline_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    DynamicColor outline_;
    QVBoxLayout* column_;
};

// Deletes every widget of the layout but keep, and the layout's other items.
void clear(QBoxLayout* layout, QWidget* keep = nullptr);

// A row of buttons at the leading edge.
QHBoxLayout* buttonRow(const ViewStyle& style);

}  // namespace SheetParts
}  // namespace omx
