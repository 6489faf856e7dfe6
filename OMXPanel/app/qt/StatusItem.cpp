#include "app/qt/StatusItem.h"

#include "app/qt/StatusIcons.h"

namespace omx {

StatusItem::StatusItem(Appearance& appearance, QObject* parent)
    : QObject(parent), appearance_(appearance) {
    menu_.addAction(QStringLiteral("Open Ombrix"), this, [this] {
        if (onOpen) onOpen();
    });
    menu_.addSeparator();
    menu_.addAction(QStringLiteral("Quit Ombrix"), this, [this] {
        if (onQuit) onQuit();
    });
    tray_.setContextMenu(&menu_);
    // Trays have no accessible description; the tooltip carries the name.
    tray_.setToolTip(QStringLiteral("Ombrix"));
    connect(&tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) dropView_.mouseDown();
            });
    appearanceChanges_ = appearance_.observe([this] { redraw(); });
    redraw();
    // Shown even without a tray now: the icon registers once a tray host appears.
    tray_.show();
}

void StatusItem::setToolTip(const std::string& text) {
    tray_.setToolTip(QString::fromStdString(text));
}

void StatusItem::setAttention(bool attention) {
    attention_ = attention;
    redraw();
}

TrayPresence StatusItem::presence() const {
    TrayPresence presence;
    presence.available = QSystemTrayIcon::isSystemTrayAvailable();
    const QRect place = tray_.geometry();
    if (!place.isEmpty()) {
        presence.geometry =
            Rect{static_cast<double>(place.x()), static_cast<double>(place.y()),
                 static_cast<double>(place.width()), static_cast<double>(place.height())};
    }
    return presence;
}

void StatusItem::redraw() {
    tray_.setIcon(StatusIcons::menuBarIcon(attention_, appearance_.scheme()));
}

}  // namespace omx
