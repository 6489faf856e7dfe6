/*
 * Wraps a line of error text that acts as a button: a left click, Space, Return, Enter or an
 * accessibility press all end in the optional onDismiss. The widget neither clears nor hides
 * itself, so the owner's callback has to do that.
 */
#include "panel/qt/ErrorLine.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "kit/qt/AccessibleMarks.h"

namespace omx {

ErrorLine::ErrorLine(const ViewStyle& style, QWidget* parent)
    : WrappedLabel(style, FontSpec{12}, Tokens::crit, parent) {
    setObjectName(QStringLiteral("ErrorLine"));
    // Dismissed as a button is pressed, by a screen reader or voice control too.
    AccessibleMarks::setRole(this, QAccessible::Button);
    AccessibleMarks::setPress(this, [this] {
        if (onDismiss) onDismiss();
    });
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab only, so a click dismisses without taking the focus from a field.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(QStringLiteral("Click to dismiss"));
}

void ErrorLine::mouseReleaseEvent(QMouseEvent* event) {
    // The release must still be inside, so dragging off the text before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (onDismiss) onDismiss();
        return;
    }
    TextLabel::mouseReleaseEvent(event);
}

void ErrorLine::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        if (onDismiss) onDismiss();
        return;
    }
    TextLabel::keyPressEvent(event);
}

}  // namespace omx
