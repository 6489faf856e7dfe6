#pragma once

#include <QAbstractButton>

namespace omx {

// A checkable button whose state its owner holds. Any route that would flip it (a click, the
// keyboard, QAbstractButton::toggle() as the accessibility toggle action does) only asks the
// owner through askToggle; the shown state changes once the owner sets it with setChecked.
class HeldCheckButton : public QAbstractButton {
public:
    explicit HeldCheckButton(QWidget* parent = nullptr);

    // The owner's state; hides QAbstractButton::setChecked so that only the owner moves it.
    void setChecked(bool checked);

protected:
    virtual void askToggle(bool wanted) = 0;
    void nextCheckState() final;

private:
    bool held_ = false;
};

}  // namespace omx
