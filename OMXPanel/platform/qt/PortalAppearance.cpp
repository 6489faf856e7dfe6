/*
 * Decides the colour scheme from two sources, the desktop portal's setting and the application
 * palette. The constructor starts from the palette, subscribes to portal changes and asks for the
 * current value without waiting. The reply, later change signals and palette events all pass
 * through setPortalValue(), which stores the portal's answer, falls back to the palette when there
 * is none, and notifies observers only if the resulting scheme differs.
 */
#include "platform/qt/PortalAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace omx {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read answers a variant inside a variant on older portals; unwrap however deep it is.
std::optional<std::uint32_t> portalNumber(QVariant value) {
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    // A value that is not a number counts as no answer.
    if (!ok) return std::nullopt;
    return number;
}

ColorScheme paletteScheme() {
    return schemeFromLightness(QGuiApplication::palette().color(QPalette::Window).lightness());
}

}  // namespace

PortalAppearance::PortalAppearance(QObject* parent) : QObject(parent), shown_(paletteScheme()) {
    qApp->installEventFilter(this);
    auto bus = QDBusConnection::sessionBus();
    // Without a session bus the palette alone decides; the event filter installed above still
    // follows it.
    if (!bus.isConnected()) return;
    // Taken as the whole message: a slot with the signal's own types is refused by QtDBus.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QDBusMessage)));
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << kGroup << kKey;
    // Asynchronous, so a missing portal never holds up the start.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // Both the watcher and this connection end with the object, so a late reply cannot reach a
    // destroyed one. An error reply leaves the palette's choice standing.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QVariant> reply = *w;
        if (!reply.isError()) {
            if (const auto number = portalNumber(reply.value())) {
                setPortalValue(schemeFromPortal(*number));
            }
        }
        w->deleteLater();
    });
}

PortalAppearance::~PortalAppearance() {
    qApp->removeEventFilter(this);
}

ColorScheme PortalAppearance::scheme() const {
    return shown_;
}

Subscription PortalAppearance::observe(std::function<void()> onChange) {
    return changed_.connect(std::move(onChange));
}

bool PortalAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        // Passing the stored value again recomputes the scheme: with a portal preference nothing
        // changes, without one the new palette is read.
        setPortalValue(portal_);
    }
    // The event is only observed and goes on to its normal handling.
    return false;
}

void PortalAppearance::settingChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 3 || arguments[0].toString() != kGroup ||
        arguments[1].toString() != kKey) {
        return;
    }
    const auto number = portalNumber(arguments[2]);
    // An unreadable value clears the earlier preference, so the palette takes over.
    setPortalValue(number ? schemeFromPortal(*number) : std::nullopt);
}

void PortalAppearance::setPortalValue(std::optional<ColorScheme> value) {
    portal_ = value;
    const ColorScheme next = portal_.value_or(paletteScheme());
    if (next == shown_) return;
    // Stored before notifying, so that an observer calling scheme() reads the new value.
    shown_ = next;
    changed_.notify();
}

}  // namespace omx
