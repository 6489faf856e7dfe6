#pragma once

#include <QResizeEvent>

#include "kit/qt/TextLabel.h"

namespace omx {

// A wrapping plain-text label that asks for the height of all its lines at the width it gets;
// a layout otherwise keeps the height it guessed at another width.
class WrappedLabel final : public TextLabel {
public:
    WrappedLabel(const ViewStyle& style, const FontSpec& font,
                 std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr)
        : TextLabel(style, font, color, parent) {
        setWordWrap(true);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        TextLabel::resizeEvent(event);
        const int needed = heightForWidth(width());
        if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
    }
};

}  // namespace omx
