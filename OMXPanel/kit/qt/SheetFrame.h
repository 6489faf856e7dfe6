#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

#include "kit/qt/ViewStyle.h"

class QScrollArea;
class QVBoxLayout;

namespace omx {

class PressButton;

// What a sheet says about itself to its frame.
struct SheetTitle {
    std::string_view objectName = {};
    std::string_view title = {};      // the header's text, and the sheet's and its body's names
    std::string_view closeName = {};  // the close button's spoken name
    double spacing = 14;              // between the body's rows, points
    // The sheet itself takes the focus when it is shown with the focus outside it, so that
    // Escape reaches the sheet rather than a control it covers.
    bool focusOnShow = false;
};

// The frame every sheet over the panel has, built once: on the panel's colour, the title row
// with its close button, a line, and the scrolling body that takes the rest (SheetChrome).
// Escape and the close button both run onClose. The sheet fills column(); rows that stay under
// the body (a footer) go into frame() after it. The body's scroll bars follow a new appearance.
class SheetFrame : public QWidget {
public:
    SheetFrame(const ViewStyle& style, const SheetTitle& title, std::function<void()> onClose,
               QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    QScrollArea* scroll() const { return scroll_; }
    PressButton* closeButton() const { return close_; }
    QVBoxLayout* frame() const { return frame_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    const ViewStyle& style_;

private:
    std::function<void()> onClose_;
    bool focusOnShow_;
    QVBoxLayout* frame_;
    PressButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

// Keeps the focus of the window inside sheet while it shows: the sheet's own choice of focus
// (a field it focuses on opening) stands; a focus left outside it, or lost with a widget the
// sheet removed, goes to its first control, or the sheet itself when it has none.
void keepFocusIn(QWidget* sheet);

}  // namespace omx
