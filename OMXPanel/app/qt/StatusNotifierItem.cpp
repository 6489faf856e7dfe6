/*
 * Puts a tray icon on the session bus as an object whose properties a host reads and whose slots
 * it calls. Registration exports the object, claims a bus name carrying the process id, and then
 * sends that name to the watcher. The setters store a new picture or text and emit a signal
 * without data, and the host reads the property again through the streaming operators here. Clicks
 * arrive as slot calls and go on to the callbacks, when these are set.
 */
#include "app/qt/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QtEndian>

namespace omx {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// The static's initializer runs once per process, however many items are made. QtDBus can't
// marshal the icon and tooltip properties until their types are registered.
void registerTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<NotifierPixmap>();
        qDBusRegisterMetaType<NotifierPixmaps>();
        qDBusRegisterMetaType<NotifierToolTip>();
        return true;
    }();
    (void)done;
}

NotifierPixmap pixmapOf(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    NotifierPixmap pixmap{image.width(), image.height(), {}};
    // Four bytes a pixel with no gap between rows: 22 by 22 pixels give 1936 bytes. A null image
    // gives a 0 by 0 pixmap with no bytes.
    pixmap.bytes.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        // Opaque red, 0xFFFF0000, goes out as the bytes FF FF 00 00 whatever the machine's byte
        // order.
        for (int x = 0; x < image.width(); ++x)
            *out++ = qToBigEndian(line[x]);
    }
    return pixmap;
}

}  // namespace

// The order of the fields is the wire format, (iiay); the reading operator must keep the same
// order.
QDBusArgument& operator<<(QDBusArgument& argument, const NotifierPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotifierPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

// The icon list goes out as an array of pixmap structures through the operator above, which makes
// the signature (sa(iiay)ss).
QDBusArgument& operator<<(QDBusArgument& argument, const NotifierToolTip& tip) {
    argument.beginStructure();
    argument << tip.iconName << tip.icon << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotifierToolTip& tip) {
    argument.beginStructure();
    argument >> tip.iconName >> tip.icon >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

StatusNotifierItem::StatusNotifierItem(QObject* parent)
    : QObject(parent)
    , serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-1")
                       .arg(QCoreApplication::applicationPid())) {
    registerTypes();
}

StatusNotifierItem::~StatusNotifierItem() {
    unregister();
}

bool StatusNotifierItem::registerWith(QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    // When already registered, only the message to the watcher is sent again, on the connection
    // kept from the first time.
    if (!registered_) {
        if (!bus.registerObject(QString::fromLatin1(kPath), this,
                                QDBusConnection::ExportAllProperties |
                                    QDBusConnection::ExportAllSlots |
                                    QDBusConnection::ExportAllSignals)) {
            return false;
        }
        if (!bus.registerService(serviceName_)) {
            // Takes the export back, so that an unregistered item leaves nothing on the bus.
            bus.unregisterObject(QString::fromLatin1(kPath));
            return false;
        }
        bus_ = bus;
        registered_ = true;
    }
    auto call = QDBusMessage::createMethodCall(
        kWatcherService, QStringLiteral("/StatusNotifierWatcher"), kWatcherService,
        QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    // No answer is awaited: the watcher's signals tell whether a host is there.
    bus_.asyncCall(call);
    return true;
}

void StatusNotifierItem::unregister() {
    // Lets the destructor run this after an explicit call, or when registration never succeeded.
    if (!registered_) return;
    bus_.unregisterService(serviceName_);
    bus_.unregisterObject(QString::fromLatin1(kPath));
    registered_ = false;
}

void StatusNotifierItem::setIcon(const QImage& image) {
    pixmaps_ = {pixmapOf(image)};
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& text) {
    toolTip_ = text;
    emit NewToolTip();
}

NotifierToolTip StatusNotifierItem::toolTip() const {
    return {QString(), {}, toolTip_, QString()};
}

void StatusNotifierItem::Activate(int x, int y) {
    if (onActivate) onActivate(x, y);
}

void StatusNotifierItem::SecondaryActivate(int, int) {}

void StatusNotifierItem::ContextMenu(int x, int y) {
    if (onContextMenu) onContextMenu(x, y);
}

void StatusNotifierItem::Scroll(int, const QString&) {}

}  // namespace omx
