#include "kit/qt/HeldCheckButton.h"

#include <QSignalBlocker>

namespace omx {

HeldCheckButton::HeldCheckButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    // toggle() and setChecked through a base pointer change the state without a click: put the
    // owner's state back and pass the wish on.
    connect(this, &QAbstractButton::toggled, this, [this](bool now) {
        if (now == held_) return;
        {
            const QSignalBlocker quiet(this);
            QAbstractButton::setChecked(held_);
        }
        askToggle(now);
    });
}

void HeldCheckButton::setChecked(bool checked) {
    held_ = checked;
    QAbstractButton::setChecked(checked);
}

void HeldCheckButton::nextCheckState() {
    askToggle(!held_);
}

}  // namespace omx
