#pragma once

#include "kit/Tokens.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/ViewStyle.h"

class QHBoxLayout;
class QVBoxLayout;

namespace omx {

// The pieces both diagnostics sheets are made of.
namespace SheetParts {

// A column in the kit's rounded box, outlined 1 point wide, padded on every side.
class OutlineBox : public RoundedBox {
public:
    OutlineBox(const ViewStyle& style, DynamicColor outline, double padding, double spacing,
               QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
};

// A row of buttons at the leading edge.
QHBoxLayout* buttonRow(const ViewStyle& style);

}  // namespace SheetParts
}  // namespace omx
