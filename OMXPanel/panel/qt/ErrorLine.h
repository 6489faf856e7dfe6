#pragma once

#include <functional>

#include "kit/qt/TextLabel.h"

namespace omx {

// The store's error line: the error as plain text in crit, wrapped; a click dismisses it.
class ErrorLine : public WrappedLabel {
public:
    explicit ErrorLine(const ViewStyle& style, QWidget* parent = nullptr);

    std::function<void()> onDismiss;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace omx
