/*
 * Builds the outlined column and the button row, taking their margins and gaps through ViewStyle.
 */
#include "diagnostics/qt/SheetParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace omx::SheetParts {

OutlineBox::OutlineBox(const ViewStyle& style, DynamicColor outline, double padding, double spacing,
                       QWidget* parent)
    : RoundedBox(style, {.outline = outline}, parent), column_(new QVBoxLayout(this)) {
    style.setMargins(column_, padding);
    style.setSpacing(column_, spacing);
}

// The row has no parent until the caller adds it to a layout, which then owns it.
QHBoxLayout* buttonRow(const ViewStyle& style) {
    auto* row = new QHBoxLayout;
    style.setMargins(row, 0);
    style.setSpacing(row, 8);
    return row;
}

}  // namespace omx::SheetParts
