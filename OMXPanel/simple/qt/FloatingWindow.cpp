/*
 * Watches the whole application's events to learn whether the user has touched this window, and
 * lets Return press the default button only after that. Escape goes through close, so it reaches
 * closeEvent and onClose like the title bar's button. The filter only observes and never consumes
 * an event.
 */
#include "simple/qt/FloatingWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>

namespace omx {

FloatingWindow::FloatingWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(title);
    setAccessibleName(title);
    // Not a dialog: a dialog's Escape hides it without a close event.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { close(); });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        connect(enter, &QShortcut::activated, this, [this] { pressDefault(); });
    }
    // Clicks and keys go to the child widgets, not to this window, so the filter sits on the
    // application to see them all.
    qApp->installEventFilter(this);
}

FloatingWindow::~FloatingWindow() {
    qApp->removeEventFilter(this);
}

void FloatingWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onClose) onClose();
}

bool FloatingWindow::eventFilter(QObject* watched, QEvent* event) {
    // Once the flag is set there is nothing left to learn until forgetInteraction. The widget type
    // test also makes the cast below valid.
    if (interacted_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Events of other top-level windows, which pass through here too, do not count as use of this
    // one.
    if (widget->window() != this) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        interacted_ = true;
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                interacted_ = true;
                break;
            default:
                break;
        }
    }
    return false;
}

void FloatingWindow::pressDefault() {
    if (!interacted_ || !default_) return;
    // Return presses nothing while the button is hidden or disabled.
    if (default_->isVisible() && default_->isEnabled()) default_->click();
}

}  // namespace omx
