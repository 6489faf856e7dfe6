/*
 * Keeps one status icon in whichever tray the desktop offers, either as Qt's XEmbed icon or as a
 * StatusNotifierItem. Host changes from X11, and from D-Bus when there is a session bus, restart a
 * settle timer; its timeout probes for a notifier host, and the answer leads to chooseRoute, which
 * shows one form and withdraws the other. Events of the adopted icon window lead through
 * trayChanged to refresh, which stores the presence and reports a difference. Clicks from both
 * forms reach the drop view, and both share one menu. The picture and tooltip are held here, so an
 * icon made later starts with the current ones.
 */
#include "app/qt/StatusItem.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <cstring>

#include "app/qt/StatusIcons.h"

namespace omx {
namespace {

// The StatusNotifierItem hosts register with this watcher and it tells when they come and go.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

// A host tells only the point of the click; the popover hangs from a square of a tray icon's
// usual size around it.
constexpr double kAnchorSize = 24;

class QtTrayQuery final : public TrayQuery {
public:
    // Keeps a reference to the owner's pointer, not the icon, because the icon is usually made
    // later. The pointer must outlive this query; StatusItem declares tray_ before query_ for that
    // order.
    explicit QtTrayQuery(const std::unique_ptr<QSystemTrayIcon>& tray) : tray_(tray) {}

    bool available() const override { return tray_ && QSystemTrayIcon::isSystemTrayAvailable(); }

    std::optional<Rect> geometry() const override {
        if (!tray_) return std::nullopt;
        const QRect place = tray_->geometry();
        // An empty rectangle means the place is unknown, and is reported as none rather than as a
        // point at the origin.
        if (place.isEmpty()) return std::nullopt;
        return Rect{static_cast<double>(place.x()), static_cast<double>(place.y()),
                    static_cast<double>(place.width()), static_cast<double>(place.height())};
    }

    // Qt's XEmbed tray icon is a top-level widget of this class.
    QWidget* iconWindow() const override {
        // The class is private to Qt, so it can only be recognised by name among this process's
        // own top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QSystemTrayIconSys")) return widget;
        }
        return nullptr;
    }

private:
    const std::unique_ptr<QSystemTrayIcon>& tray_;
};

std::uint32_t internAtom(xcb_connection_t* connection, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    // A failed request gives 0, which is no valid atom; xembedTrayOwned then answers false.
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

std::vector<std::string> localPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls()) {
        // Other URLs are left out, so a drag of one web link and one file yields a single path.
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

}  // namespace

StatusItem::StatusItem(Appearance& appearance, QObject* parent)
    : StatusItem(appearance, nullptr, parent) {}

StatusItem::StatusItem(Appearance& appearance, std::unique_ptr<TrayQuery> query, QObject* parent)
    : QObject(parent)
    , appearance_(appearance)
    , query_(query ? std::move(query) : std::make_unique<QtTrayQuery>(tray_)) {
    menu_.setWindowTitle(QStringLiteral("Ombrix menu"));
    // Lets eventFilter see the menu's Close events before the menu handles them.
    menu_.installEventFilter(this);
    toldState_ = QGuiApplication::applicationState();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { toldState_ = state; });
    menu_.addAction(QStringLiteral("Open Ombrix"), this, [this] {
        if (onOpen) onOpen();
    });
    menu_.addSeparator();
    menu_.addAction(QStringLiteral("Quit Ombrix"), this, [this] {
        if (onQuit) onQuit();
    });
    notifier_.onActivate = [this](int x, int y) {
        // The anchor is stored before the click is passed on, so a handler asking for
        // freshPresence gets this click's place. A click at (1900, 10) gives a 24 x 24 square from
        // (1888, -2).
        clickAnchor_ = Rect{x - kAnchorSize / 2, y - kAnchorSize / 2, kAnchorSize, kAnchorSize};
        dropView_.mouseDown();
    };
    // popup returns at once, where exec would hold up the host's call until the menu closed.
    notifier_.onContextMenu = [this](int x, int y) { menu_.popup(QPoint(x, y)); };
    appearanceChanges_ = appearance_.observe([this] { redraw(); });
    // Gives the notifier item its picture before any host can be offered it.
    redraw();
    // A single-shot timer that each change restarts: changes at 0 and 300 ms cause one probe, at
    // 1100 ms.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &StatusItem::probeNotifierHost);
    // Watching starts before the first probe, so a host that appears while the probe is under way
    // still triggers another.
    watchTrayHosts();
    probeNotifierHost();
}

StatusItem::~StatusItem() {
    // x11_ is non-null only if the native filter was installed; watchTrayHosts clears it
    // otherwise.
    if (x11_) qGuiApp->removeNativeEventFilter(this);
    // The window goes away with tray_, after iconWindow_ has been destroyed, and its last events
    // must not reach a filter that reads iconWindow_.
    if (iconWindow_) iconWindow_->removeEventFilter(this);
    // The menu outlives the members the filter reads, and tells it of its own teardown.
    menu_.removeEventFilter(this);
}

void StatusItem::watchTrayHosts() {
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &StatusItem::trayChanged);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &StatusItem::trayChanged);
    // The interface is null when Qt does not run on X11; only the D-Bus side is watched then.
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        x11 && x11->connection()) {
        x11_ = x11->connection();
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x11_));
        if (screens.rem) {
            root_ = screens.data->root;
            trayAtom_ = internAtom(x11_, "_NET_SYSTEM_TRAY_S0");
            managerAtom_ = internAtom(x11_, "MANAGER");
            // A new tray announces itself to the root window's structure listeners.
            auto* attributes = xcb_get_window_attributes_reply(
                x11_, xcb_get_window_attributes(x11_, root_), nullptr);
            std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            // Setting the mask replaces the one this connection already has on the root window. Qt
            // shares the connection, so its own events are merged in or it would stop receiving
            // them.
            if (attributes) mask |= attributes->your_event_mask;
            std::free(attributes);
            xcb_change_window_attributes(x11_, root_, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(x11_);
            qGuiApp->installNativeEventFilter(this);
        } else {
            x11_ = nullptr;
        }
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Reports the watcher service appearing, leaving or changing hands.
    auto* watcher = new QDBusServiceWatcher(kWatcherService, bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        // A new watcher knows nothing of the item: it registers again.
        notifier_.unregister();
        hostsChanged();
    });
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        // The interface has the same name as the service, hence the repeated argument. The
        // string-based SLOT finds hostsChanged only while it is declared as a slot.
        bus.connect(kWatcherService, kWatcherPath, kWatcherService, QString::fromLatin1(signal),
                    this, SLOT(hostsChanged()));
    }
}

bool StatusItem::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client, as this announcement is; without masking
    // it, 33 would arrive as 161 and be missed.
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // The second data word names the selection that got a new owner, so managers of other
    // selections are ignored. The filter returns false even on a match, leaving the event to Qt.
    if (client->type == managerAtom_ && client->data.data32[1] == trayAtom_) hostsChanged();
    return false;
}

void StatusItem::hostsChanged() {
    settle_.start();
}

bool StatusItem::xembedTrayOwned() const {
    // Waits for a round trip to the X server. A running tray is recognised by its ownership of the
    // tray selection.
    if (!x11_ || !trayAtom_) return false;
    auto* reply =
        xcb_get_selection_owner_reply(x11_, xcb_get_selection_owner(x11_, trayAtom_), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

// Asynchronous, so that a slow bus never holds up the start; the route waits for the answer.
void StatusItem::probeNotifierHost() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        hosts_.notifierHost = false;
        chooseRoute();
        return;
    }
    // The answer under way may predate the change that led here, so another probe is scheduled
    // after the settle time instead of a second call beside the first.
    if (probing_) {
        settle_.start();
        return;
    }
    probing_ = true;
    auto call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                               QStringLiteral("org.freedesktop.DBus.Properties"),
                                               QStringLiteral("Get"));
    call << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QDBusVariant> reply = *w;
        probing_ = false;
        // An error, such as no watcher on the bus, counts as no host; the value is read only from
        // a good reply.
        hosts_.notifierHost = !reply.isError() && reply.value().variant().toBool();
        // Deletion is deferred because this runs inside the watcher's own signal.
        w->deleteLater();
        chooseRoute();
    });
}

void StatusItem::chooseRoute() {
    hosts_.xembedTray = xembedTrayOwned();
    // The icon is made at most once and from then on only hidden or shown. xembedIconMade is
    // updated before the route is chosen, because the choice takes it into account.
    if (!tray_ && mayMakeXEmbedIcon(hosts_)) makeXEmbedIcon();
    hosts_.xembedIconMade = tray_ != nullptr;
    route_ = chooseTrayRoute(hosts_);
    if (route_ == TrayRoute::notifierItem) {
        if (tray_) tray_->hide();
        // chooseRoute runs after each probe, so an item already registered is left alone.
        if (!notifier_.registered()) notifier_.registerWith(QDBusConnection::sessionBus());
    } else {
        notifier_.unregister();
        if (tray_) tray_->show();
        // Comes after show(), since Qt creates the icon's window only when the icon is shown.
        adoptIconWindow();
    }
    refresh();
}

void StatusItem::makeXEmbedIcon() {
    tray_ = std::make_unique<QSystemTrayIcon>();
    // QSystemTrayIcon does not take ownership of the menu, which also serves the notifier item.
    tray_->setContextMenu(&menu_);
    tray_->setToolTip(toolTip_);
    tray_->setIcon(icon());
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a plain click counts; double, middle and context clicks are ignored here.
                if (reason == QSystemTrayIcon::Trigger) dropView_.mouseDown();
            });
}

void StatusItem::setToolTip(const std::string& text) {
    toolTip_ = QString::fromStdString(text);
    if (tray_) tray_->setToolTip(toolTip_);
    notifier_.setToolTip(toolTip_);
}

void StatusItem::setAttention(bool attention) {
    attention_ = attention;
    redraw();
}

QIcon StatusItem::icon() const {
    return StatusIcons::menuBarIcon(attention_, appearance_.scheme());
}

TrayPresence StatusItem::presence() {
    // Until a window is found, each call looks for one; after that the stored presence is returned
    // without asking the tray.
    if (!iconWindow_ && tray_) adoptIconWindow();
    return presence_;
}

TrayPresence StatusItem::freshPresence() {
    // May call onPresenceChanged before returning. The new value is already stored by then, so a
    // handler that asks again does not loop while the tray's answer stays the same.
    refresh();
    return presence_;
}

// An XEmbed tray moves, shows and hides the icon's own window: its events tell. Files
// dragged onto that window are taken there.
void StatusItem::adoptIconWindow() {
    QWidget* window = query_->iconWindow();
    // Adopting the same window again would connect its destroyed signal a second time.
    if (!window || window == iconWindow_) return;
    iconWindow_ = window;
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // iconWindow_ is a QPointer and turns null by itself, which lets a later search adopt the
    // replacement.
    connect(window, &QObject::destroyed, this, &StatusItem::trayChanged);
    refresh();
}

bool StatusItem::takeDrop(QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // A drag without local files is left unhandled, and the event goes on to the widget.
            if (localPaths(drag->mimeData()).empty()) return false;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            dropView_.draggingEntered();
            return true;
        }
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (localPaths(drag->mimeData()).empty()) return false;
            // Copy tells the source that its files stay where they are.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // When the drop view refuses the paths, the drop is not accepted.
            if (!dropView_.performDrop(localPaths(drop->mimeData()))) return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        default:
            return false;
    }
}

bool StatusItem::eventFilter(QObject* watched, QEvent* event) {
    // Qt closes open menus as it turns the application inactive, before it tells the new
    // state. The open menu holds the pointer and the keyboard, so that is a late word of a
    // window of ours that lost the focus just before the menu opened (the popover the click
    // before closed): the menu stays, for a choice, Escape or a click elsewhere to close.
    if (watched == &menu_ && event->type() == QEvent::Close &&
        QGuiApplication::applicationState() != Qt::ApplicationActive &&
        toldState_ == Qt::ApplicationActive) {
        // Ignoring the event keeps the menu open, and returning true keeps QMenu from handling it.
        // If Qt already says inactive while toldState_ is still active, the close is refused; a
        // click elsewhere while the application is active closes the menu normally.
        event->ignore();
        return true;
    }
    if (watched == iconWindow_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                // The event itself still goes on to the icon window.
                trayChanged();
                break;
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                if (takeDrop(event)) return true;
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void StatusItem::trayChanged() {
    // A Move, Resize and Show delivered together lead to one refresh, once control is back in the
    // event loop.
    if (refreshPending_) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that a change arriving during the refresh queues another one.
            refreshPending_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void StatusItem::refresh() {
    TrayPresence next;
    if (route_ == TrayRoute::notifierItem) {
        next.available = notifier_.registered() && hosts_.notifierHost;
        // None until the first click, because the host does not tell where it draws the icon.
        next.geometry = clickAnchor_;
    } else if (tray_) {
        next.available = query_->available();
        next.geometry = query_->geometry();
    }
    const bool changed =
        next.available != presence_.available || next.geometry != presence_.geometry;
    // Stored before the callback, so a handler calling presence() sees the new value.
    presence_ = next;
    if (changed && onPresenceChanged) onPresenceChanged();
}

void StatusItem::redraw() {
    const QIcon drawn = icon();
    // Both forms get the picture whichever is in use, so a change of route never shows an outdated
    // one.
    if (tray_) tray_->setIcon(drawn);
    notifier_.setIcon(drawn.pixmap(QSize(StatusIcons::kCanvas, StatusIcons::kCanvas)).toImage());
}

}  // namespace omx
