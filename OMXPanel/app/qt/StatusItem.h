#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <string>

#include "app/IconVisibility.h"
#include "app/StatusDropView.h"
#include "platform/Appearance.h"

namespace omx {

// The status icon in the desktop's tray, with its drawn icon, its tooltip and a menu; a
// click reaches the drop view's onClick.
class StatusItem final : public QObject {
public:
    explicit StatusItem(Appearance& appearance, QObject* parent = nullptr);

    StatusDropView& dropView() { return dropView_; }

    // Menu entries; the tray hosts that open only a menu on a click need them.
    std::function<void()> onOpen;
    std::function<void()> onQuit;

    void setToolTip(const std::string& text);
    void setAttention(bool attention);
    bool attention() const { return attention_; }

    // Whether a tray takes the icon now, and the icon's place when the tray tells it.
    TrayPresence presence() const;

    QSystemTrayIcon& trayIcon() { return tray_; }
    QMenu& menu() { return menu_; }

private:
    void redraw();

    Appearance& appearance_;
    StatusDropView dropView_;
    QSystemTrayIcon tray_;
    QMenu menu_;
    bool attention_ = false;
    Subscription appearanceChanges_;
};

}  // namespace omx
