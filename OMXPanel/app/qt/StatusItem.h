#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/IconVisibility.h"
#include "app/StatusDropView.h"
#include "platform/Appearance.h"

class QWidget;

namespace omx {

// What the tray can be asked about the icon. Answers may cost a round trip to the display
// server or the session bus, so they are asked only when the tray has told of a change.
class TrayQuery {
public:
    virtual ~TrayQuery() = default;

    virtual bool available() const = 0;
    // The icon's place on the screen; none when the tray keeps it to itself.
    virtual std::optional<Rect> geometry() const = 0;
    // The window an XEmbed tray holds the icon in, once it exists; found in this process.
    virtual QWidget* iconWindow() const = 0;
};

// The status icon in the desktop's tray, with its drawn icon, its tooltip and a menu; a
// click reaches the drop view's onClick.
class StatusItem final : public QObject {
    Q_OBJECT

public:
    explicit StatusItem(Appearance& appearance, QObject* parent = nullptr);
    // query: a stand-in for asking the tray; the tray icon itself when none.
    StatusItem(Appearance& appearance, std::unique_ptr<TrayQuery> query, QObject* parent = nullptr);
    ~StatusItem() override;

    StatusDropView& dropView() { return dropView_; }

    // Menu entries; the tray hosts that open only a menu on a click need them.
    std::function<void()> onOpen;
    std::function<void()> onQuit;

    void setToolTip(const std::string& text);
    void setAttention(bool attention);
    bool attention() const { return attention_; }

    // Whether a tray takes the icon, and the icon's place when the tray tells it, as the
    // tray's last events left them. Cheap: it asks the tray only when an icon window has
    // appeared since.
    TrayPresence presence();
    // Asks the tray now, for placing a panel under the icon.
    TrayPresence freshPresence();
    // Told when the presence changed.
    std::function<void()> onPresenceChanged;
    // Whether the icon's own window is watched: every change of the presence is then told.
    bool watchesIconWindow() const { return iconWindow_ != nullptr; }

    QSystemTrayIcon& trayIcon() { return tray_; }
    QMenu& menu() { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The tray host came, went or moved the icon: asked again once events settle.
    void trayChanged();

private:
    void redraw();
    void watchTrayHosts();
    void adoptIconWindow();
    void refresh();

    Appearance& appearance_;
    StatusDropView dropView_;
    QSystemTrayIcon tray_;
    QMenu menu_;
    bool attention_ = false;
    Subscription appearanceChanges_;
    std::unique_ptr<TrayQuery> query_;
    TrayPresence presence_;
    QPointer<QWidget> iconWindow_;
    bool refreshPending_ = false;
};

}  // namespace omx
