#pragma once

#include <QToolButton>
#include <functional>
#include <string_view>

#include "kit/qt/ViewStyle.h"

class QMenu;

namespace omx {

// A borderless button that opens a menu at once. The menu is built afresh each time it opens,
// so what it offers and enables is read from the state of that moment.
class MenuButton : public QToolButton {
public:
    MenuButton(const ViewStyle& style, std::string_view label, const FontSpec& font,
               DynamicColor color, QWidget* parent = nullptr);

    void setMenuBuilder(std::function<void(QMenu&)> build);
    QMenu* popupMenu() const { return menu_; }

private:
    QMenu* menu_;
    std::function<void(QMenu&)> build_;
};

}  // namespace omx
