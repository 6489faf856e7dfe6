#pragma once

#include <string_view>

#include "kit/qt/ViewStyle.h"

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace omx {

class PressButton;

// What every sheet over the panel is framed by.
namespace SheetChrome {

// The title row with the close symbol; close is set to the button made.
QWidget* header(const ViewStyle& style, std::string_view title, std::string_view closeName,
                PressButton*& close);

// The sheet's scrolling body, panel-coloured; its column is padded 14 points. It takes focus for
// the keyboard's scrolling, so it is named (after its sheet) for assistive tools.
QScrollArea* body(const ViewStyle& style, std::string_view name, QVBoxLayout*& column,
                  double spacing);

}  // namespace SheetChrome
}  // namespace omx
