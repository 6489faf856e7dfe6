#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

struct xcb_connection_t;

namespace omx {

// The window manager's desktops (workspaces) through EWMH on X11. Without X11, or with a
// window manager that does not publish them, every window counts as on the desktop in front
// and no change is reported.
class X11Desktops final : public QAbstractNativeEventFilter {
public:
    X11Desktops();
    ~X11Desktops() override;
    X11Desktops(const X11Desktops&) = delete;
    X11Desktops& operator=(const X11Desktops&) = delete;

    // Called on the main thread when the desktop in front changes.
    std::function<void()> onChange;

    bool onCurrentDesktop(const QWidget& window) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::optional<std::uint32_t> cardinal(std::uint32_t window, std::uint32_t atom) const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t currentDesktopAtom_ = 0;
    std::uint32_t windowDesktopAtom_ = 0;
};

}  // namespace omx
