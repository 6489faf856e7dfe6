/*
 * Paints the dock icon over the whole of a fixed-size window and reports left clicks through
 * onOpen.
 */
#include "app/qt/DockIconWindow.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/qt/StatusIcons.h"

namespace omx {

DockIconWindow::DockIconWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), image_(StatusIcons::dockIcon()) {
    setObjectName(QStringLiteral("DockIconWindow"));
    setWindowTitle(QStringLiteral("Ombrix"));
    setWindowIcon(QIcon(QPixmap::fromImage(image_)));
    setFixedSize(StatusIcons::kDockSize, StatusIcons::kDockSize);
    setCursor(Qt::PointingHandCursor);
}

void DockIconWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

void DockIconWindow::mouseReleaseEvent(QMouseEvent* event) {
    // The click counts on release and only with the pointer still inside, so pressing and then
    // dragging off the window cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onOpen) {
        onOpen();
    }
}

}  // namespace omx
