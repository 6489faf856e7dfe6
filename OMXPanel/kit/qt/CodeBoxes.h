#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "kit/qt/ViewStyle.h"
#include "platform/Scheduler.h"

class QLineEdit;

namespace omx {

// Entry of a numeric code, one box per digit, typed or pasted into one hidden field. The field
// paints nothing (the code shows only in the boxes) and is marked as sensitive input, so input
// methods neither predict nor learn it.
class CodeBoxes : public QWidget {
public:
    CodeBoxes(const ViewStyle& style, Scheduler& scheduler, int length, bool masked,
              QWidget* parent = nullptr);

    std::string code() const { return code_; }
    // The owner sets or clears the code; it goes through the same rules as typing.
    void setCode(const std::string& code);
    void setInvalid(bool invalid);
    bool isInvalid() const { return invalid_; }
    bool isFocused() const;
    // The spoken name of the boxes and of the field that takes the keys.
    void setSpokenName(const QString& name);

    // The code holds exactly length digits (after a change, or on Return when full).
    std::function<void()> onComplete;
    // The code changed; it holds only digits, at most length of them.
    std::function<void(const std::string&)> onCodeChanged;

    QLineEdit* field() const { return field_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldChanged(const QString& text);
    // take: even when another text field of the window has focus.
    void focusSoon(bool take);

    const ViewStyle& style_;
    Scheduler& scheduler_;
    int length_;
    bool masked_;
    bool invalid_ = false;
    std::string code_;
    QLineEdit* field_;
};

}  // namespace omx
