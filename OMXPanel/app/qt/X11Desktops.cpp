/*
 * Tells whether a window is on the desktop in front and reports when that desktop changes. The
 * constructor borrows Qt's own xcb connection, looks up two atoms, selects property changes on the
 * root window and installs the object as a native event filter. Questions about a window read
 * properties from the server with a blocking round trip, while changes come in through the filter.
 * A null connection stands for "no X11" throughout.
 */
#include "app/qt/X11Desktops.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace omx {
namespace {

// Sticky windows are on every desktop.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

// The server creates a name it doesn't know, because only_if_exists is 0, so 0 comes back just
// when there is no reply. The caller owns xcb replies and must free them.
std::uint32_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return 0;
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

X11Desktops::X11Desktops() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    connection_ = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem) {
        // Back to the state without X11, so the destructor doesn't remove a filter that was never
        // installed.
        connection_ = nullptr;
        return;
    }
    root_ = screens.data->root;
    currentDesktopAtom_ = internAtom(connection_, "_NET_CURRENT_DESKTOP");
    windowDesktopAtom_ = internAtom(connection_, "_NET_WM_DESKTOP");
    // Property changes of the root window, added to the events Qt already selects there.
    const auto attributes = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, root_), nullptr);
    std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (attributes) {
        // Setting the mask replaces this client's whole selection on the window; without the old
        // bits Qt would stop getting its root events.
        mask |= attributes->your_event_mask;
        std::free(attributes);
    }
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    qGuiApp->installNativeEventFilter(this);
}

X11Desktops::~X11Desktops() {
    if (connection_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

std::optional<std::uint32_t> X11Desktops::cardinal(std::uint32_t window, std::uint32_t atom) const {
    if (!connection_ || !atom) return std::nullopt;
    const auto cookie = xcb_get_property(connection_, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
    if (!reply) return std::nullopt;
    std::optional<std::uint32_t> value;
    // A property that isn't set has format 0 and gives no value. That must stay distinct from 0,
    // which is a valid desktop number.
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return value;
}

bool X11Desktops::onCurrentDesktop(const QWidget& window) const {
    // internalWinId doesn't create a native window, as winId would; a widget without one counts as
    // in front.
    if (!connection_ || !window.internalWinId()) return true;
    const auto current = cardinal(root_, currentDesktopAtom_);
    const auto own =
        cardinal(static_cast<std::uint32_t>(window.internalWinId()), windowDesktopAtom_);
    // With desktop 0 in front, a window on 2 gives false and one on 0xFFFFFFFF gives true.
    if (!current || !own || *own == kAllDesktops) return true;
    return *own == *current;
}

bool X11Desktops::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client: 156 and 28 both mean PropertyNotify.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->window == root_ && property->atom == currentDesktopAtom_ && onChange) onChange();
    // The event is only observed, so Qt must still get it.
    return false;
}

}  // namespace omx
