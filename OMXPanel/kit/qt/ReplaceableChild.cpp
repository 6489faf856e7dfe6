/*
 * Finds a widget in its parent's layout tree, depth first, and detaches it before the event loop
 * deletes it.
 */
#include "kit/qt/ReplaceableChild.h"

#include <QLayout>

namespace omx {
namespace {

bool removeFrom(QLayout* layout, QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            // takeAt hands over the layout item; deleting that leaves the widget itself alive.
            delete layout->takeAt(i);
            return true;
        }
        if (QLayout* inner = item->layout(); inner && removeFrom(inner, widget)) return true;
    }
    return false;
}

}  // namespace

void removeFromParentLayout(QWidget* widget) {
    QWidget* parent = widget->parentWidget();
    if (parent && parent->layout()) removeFrom(parent->layout(), widget);
}

void tearDown(QWidget* widget) {
    if (!widget) return;
    removeFromParentLayout(widget);
    widget->hide();
    widget->deleteLater();
}

}  // namespace omx
