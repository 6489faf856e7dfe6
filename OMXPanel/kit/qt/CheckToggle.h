#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kit/qt/HeldCheckButton.h"
#include "kit/qt/ViewStyle.h"

namespace omx {

// A check box whose state belongs to someone else: a click, a key or the accessibility toggle
// asks onToggle for the other state and changes nothing itself, so the box shows what the
// owner holds once it sets it.
class CheckToggle : public HeldCheckButton {
public:
    CheckToggle(const ViewStyle& style, std::string_view label, const FontSpec& font,
                QWidget* parent = nullptr);

    std::function<void(bool)> onToggle;

    void setLabel(std::string_view label);
    std::string label() const { return label_.toStdString(); }

    // A long label wraps over lines under its first instead of widening the box's row.
    void setWordWrap(bool wrap);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wrap_; }
    int heightForWidth(int width) const override;

protected:
    void askToggle(bool wanted) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    QString label_;
    bool wrap_ = false;
};

}  // namespace omx
