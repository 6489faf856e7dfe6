/*
 * Shows a label as a flat text button and hands its menu, emptied first, to the builder on
 * aboutToShow.
 */
#include "kit/qt/MenuButton.h"

#include <QMenu>

#include "kit/qt/TextLabel.h"

namespace omx {

namespace {

// A mnemonic marker would swallow the "&" of a label shown as it is.
QString shownText(std::string_view label) {
    // "Save & load" is stored as "Save && load" and drawn with one "&"; the accessible name keeps
    // the plain label.
    return toQString(label).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

MenuButton::MenuButton(const ViewStyle& style, std::string_view label, const FontSpec& font,
                       DynamicColor color, QWidget* parent)
    : QToolButton(parent), menu_(new QMenu(this)) {
    setText(shownText(label));
    setAccessibleName(toQString(label));
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    setFocusPolicy(Qt::TabFocus);
    style.setFont(this, font);
    style.setTextColor(this, color);
    setMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        // Without clearing, a second opening would list the entries twice. With no builder set,
        // the menu stays empty.
        menu_->clear();
        if (build_) build_(*menu_);
    });
}

void MenuButton::setMenuBuilder(std::function<void(QMenu&)> build) {
    build_ = std::move(build);
}

}  // namespace omx
