/*
 * Filters the sheet's key events. Qt sends ShortcutOverride before it matches shortcuts; accepting
 * it there makes Escape arrive as a normal KeyPress.
 */
#include "kit/qt/EscapeCloses.h"

#include <QKeyEvent>
#include <QWidget>

namespace omx {

EscapeCloses::EscapeCloses(QWidget* sheet, std::function<void()> onEscape)
    : QObject(sheet), onEscape_(std::move(onEscape)) {
    sheet->installEventFilter(this);
}

bool EscapeCloses::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parent()) return false;
    const auto type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
        return false;
    }
    event->accept();
    // Both events are consumed, but only the press runs the callback, so it does not run twice.
    if (type == QEvent::KeyPress && onEscape_) onEscape_();
    return true;
}

}  // namespace omx
