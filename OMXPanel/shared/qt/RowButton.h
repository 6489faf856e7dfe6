#pragma once

#include <QHBoxLayout>

#include "kit/qt/PressButton.h"

namespace omx {

// A pressable row that may be narrower than its texts: its shortened labels give way, so
// that a long name never widens the panel.
class RowButton : public PressButton {
public:
    explicit RowButton(const ViewStyle& style, QWidget* parent = nullptr)
        : PressButton(style, parent) {
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    QSize minimumSizeHint() const override { return row()->minimumSize(); }
};

}  // namespace omx
