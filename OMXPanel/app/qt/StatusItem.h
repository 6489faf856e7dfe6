#pragma once

#include <QAbstractNativeEventFilter>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/IconVisibility.h"
#include "app/StatusDropView.h"
#include "app/TrayRoute.h"
#include "app/qt/StatusNotifierItem.h"
#include "platform/Appearance.h"

class QWidget;
struct xcb_connection_t;

namespace omx {

// What the tray can be asked about the XEmbed icon. Answers may cost a round trip to the
// display server, so they are asked only when the tray has told of a change.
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
// click reaches the drop view's onClick, and files dropped on an XEmbed icon its onDrop.
// Whichever tray host comes, whenever it comes, gets the icon (see TrayRoute).
class StatusItem final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // How long host changes settle before the icon moves: a panel hosting both kinds
    // announces them one after the other.
    static constexpr int kSettleMs = 800;

    explicit StatusItem(Appearance& appearance, QObject* parent = nullptr);
    // query: a stand-in for asking the XEmbed tray; Qt's tray icon itself when none.
    StatusItem(Appearance& appearance, std::unique_ptr<TrayQuery> query, QObject* parent = nullptr);
    ~StatusItem() override;

    StatusDropView& dropView() { return dropView_; }

    // Menu entries; the tray hosts that open only a menu on a click need them.
    std::function<void()> onOpen;
    std::function<void()> onQuit;
    // The icon came, went or moved.
    std::function<void()> onPresenceChanged;
    // Whether every change of the presence is told: the icon's own window is watched, or the
    // icon is an item of ours that a host shows.
    bool watchesIconWindow() const {
        return iconWindow_ != nullptr || route_ == TrayRoute::notifierItem;
    }

    void setToolTip(const std::string& text);
    QString toolTip() const { return toolTip_; }
    void setAttention(bool attention);
    bool attention() const { return attention_; }
    QIcon icon() const;

    // Whether a tray takes the icon, and the icon's place when the tray tells it, as the
    // tray's last events left them. Cheap: it asks the tray only when an icon window has
    // appeared since.
    TrayPresence presence();
    // Asks the tray now, for placing a panel under the icon.
    TrayPresence freshPresence();
    TrayRoute route() const { return route_; }
    // Qt's tray icon (XEmbed); none until it may be made.
    QSystemTrayIcon* trayIcon() { return tray_.get(); }
    StatusNotifierItem& notifierItem() { return notifier_; }
    QMenu& menu() { return menu_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The XEmbed tray moved, showed or hid the icon: asked again once events settle.
    void trayChanged();
    // A StatusNotifierItem host or an XEmbed tray came or went.
    void hostsChanged();

private:
    void redraw();
    void watchTrayHosts();
    void probeNotifierHost();
    void chooseRoute();
    void makeXEmbedIcon();
    bool xembedTrayOwned() const;
    void adoptIconWindow();
    void refresh();
    bool takeDrop(QEvent* event);

    Appearance& appearance_;
    StatusDropView dropView_;
    QMenu menu_;
    QString toolTip_ = QStringLiteral("Ombrix");
    bool attention_ = false;
    Subscription appearanceChanges_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<TrayQuery> query_;
    StatusNotifierItem notifier_;
    TrayHosts hosts_;
    TrayRoute route_ = TrayRoute::none;
    bool probing_ = false;
    // The host's last click, where a host draws the icon itself.
    std::optional<Rect> clickAnchor_;
    TrayPresence presence_;
    QPointer<QWidget> iconWindow_;
    bool refreshPending_ = false;
    // The application's state as last told; Qt closes menus before it tells a new one.
    Qt::ApplicationState toldState_ = Qt::ApplicationInactive;
    QTimer settle_;
    xcb_connection_t* x11_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t trayAtom_ = 0;
    std::uint32_t managerAtom_ = 0;
};

}  // namespace omx
