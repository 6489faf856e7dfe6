/*
 * Caps the list's width just before it opens: a box at x 200 in a window 360 wide gets 160, or its
 * own width if larger.
 */
#include "kit/qt/FittedComboBox.h"

#include <QAbstractItemView>
#include <algorithm>

namespace omx {

FittedComboBox::FittedComboBox(QWidget* parent) : QComboBox(parent) {
    view()->setTextElideMode(Qt::ElideMiddle);
}

int FittedComboBox::popupRoom() const {
    return std::max(width(), window()->width() - mapTo(window(), QPoint(0, 0)).x());
}

void FittedComboBox::showPopup() {
    view()->window()->setMaximumWidth(popupRoom());
    QComboBox::showPopup();
}

}  // namespace omx
