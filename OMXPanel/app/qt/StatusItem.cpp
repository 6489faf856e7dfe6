#include "app/qt/StatusItem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "app/qt/StatusIcons.h"

namespace omx {
namespace {

// The StatusNotifierItem hosts register with this watcher and it tells when they come and go.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

class QtTrayQuery final : public TrayQuery {
public:
    explicit QtTrayQuery(const QSystemTrayIcon& tray) : tray_(tray) {}

    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    std::optional<Rect> geometry() const override {
        const QRect place = tray_.geometry();
        if (place.isEmpty()) return std::nullopt;
        return Rect{static_cast<double>(place.x()), static_cast<double>(place.y()),
                    static_cast<double>(place.width()), static_cast<double>(place.height())};
    }

    // Qt's XEmbed tray icon is a top-level widget of this class.
    QWidget* iconWindow() const override {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QSystemTrayIconSys")) return widget;
        }
        return nullptr;
    }

private:
    const QSystemTrayIcon& tray_;
};

}  // namespace

StatusItem::StatusItem(Appearance& appearance, QObject* parent)
    : StatusItem(appearance, nullptr, parent) {}

StatusItem::StatusItem(Appearance& appearance, std::unique_ptr<TrayQuery> query, QObject* parent)
    : QObject(parent)
    , appearance_(appearance)
    , query_(query ? std::move(query) : std::make_unique<QtTrayQuery>(tray_)) {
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
    watchTrayHosts();
    adoptIconWindow();
    if (!iconWindow_) refresh();
}

StatusItem::~StatusItem() {
    if (iconWindow_) iconWindow_->removeEventFilter(this);
}

void StatusItem::watchTrayHosts() {
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &StatusItem::trayChanged);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &StatusItem::trayChanged);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    auto* watcher = new QDBusServiceWatcher(kWatcherService, bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &StatusItem::trayChanged);
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        bus.connect(kWatcherService, QStringLiteral("/StatusNotifierWatcher"), kWatcherService,
                    QString::fromLatin1(signal), this, SLOT(trayChanged()));
    }
}

void StatusItem::setToolTip(const std::string& text) {
    tray_.setToolTip(QString::fromStdString(text));
}

void StatusItem::setAttention(bool attention) {
    attention_ = attention;
    redraw();
}

TrayPresence StatusItem::presence() {
    if (!iconWindow_) adoptIconWindow();
    return presence_;
}

TrayPresence StatusItem::freshPresence() {
    refresh();
    return presence_;
}

// An XEmbed tray moves, shows and hides the icon's own window: its events tell.
void StatusItem::adoptIconWindow() {
    QWidget* window = query_->iconWindow();
    if (!window || window == iconWindow_) return;
    iconWindow_ = window;
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &StatusItem::trayChanged);
    refresh();
}

bool StatusItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == iconWindow_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                trayChanged();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void StatusItem::trayChanged() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshPending_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void StatusItem::refresh() {
    const TrayPresence before = presence_;
    presence_.available = query_->available();
    presence_.geometry = query_->geometry();
    const bool same =
        before.available == presence_.available && before.geometry == presence_.geometry;
    if (!same && onPresenceChanged) onPresenceChanged();
}

void StatusItem::redraw() {
    tray_.setIcon(StatusIcons::menuBarIcon(attention_, appearance_.scheme()));
}

}  // namespace omx
