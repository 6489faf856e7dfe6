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

    // A new text needs its own height, at the width the label has now.
    void setPlainText(std::string_view text) {
        TextLabel::setPlainText(text);
        refit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        TextLabel::resizeEvent(event);
        refit();
    }

private:
    // Measured here: QLabel's own answer can keep the height of an earlier, longer text.
    void refit() {
        const QRect room = contentsRect();
        if (room.width() <= 0) return;
        const int needed =
            fontMetrics()
                .boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, text())
                .height() +
            height() - room.height();
        if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
    }
};

}  // namespace omx
