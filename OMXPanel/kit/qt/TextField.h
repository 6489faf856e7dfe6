#pragma once

#include <QLineEdit>
#include <functional>
#include <string>
#include <string_view>

#include "kit/qt/ViewStyle.h"

namespace omx {

// A one-line text field with a rounded border, drawn in the panel's colours; the border takes
// the accent colour while the field has focus. Its placeholder is also its spoken name.
class TextField : public QLineEdit {
public:
    static constexpr FontSpec kFont{13};

    TextField(const ViewStyle& style, std::string_view placeholder, QWidget* parent = nullptr);

    std::string plainText() const { return text().toStdString(); }
    // Sets the text without telling onTextChange, as a value from outside.
    void setPlainText(std::string_view text);

    // Every change of the text but the owner's setPlainText: typing, pasting, undo, and text
    // set through the accessibility interface (voice control), which textEdited never tells.
    std::function<void(const QString&)> onTextChange;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    bool settingPlain_ = false;
};

// Selects the whole text of whatever has keyboard focus in the active window, as the standard
// select-all would; nothing without a focused widget.
void selectAllInKeyWindow();

}  // namespace omx
