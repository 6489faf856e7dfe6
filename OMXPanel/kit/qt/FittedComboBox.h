#pragma once

#include <QComboBox>

namespace omx {

// A drop-down whose open list reaches no further right than the window it sits in, so that a
// long entry (a computer's name) is shortened in the middle instead of running off the panel.
class FittedComboBox : public QComboBox {
public:
    explicit FittedComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    // The widest the open list may be: from the box's left edge to its window's right edge.
    int popupRoom() const;
};

}  // namespace omx
