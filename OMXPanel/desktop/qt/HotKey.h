#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <vector>

#include "desktop/HotKeyBinding.h"

struct xcb_connection_t;

namespace omx {

// A global hot key: a key grab on the X11 root window. Where there is no X11 (a Wayland
// session without it), or when another program holds the combination, there is none, and
// nothing says so.
class HotKey final : public QAbstractNativeEventFilter {
public:
    HotKey() = default;
    ~HotKey() override;
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

    // keyCode and modifiers in the event manager's numbering (15, 0x900 for
    // Alt+Super+R). Each registration replaces the action. The action runs on the main
    // thread, from the event loop; it should only schedule its work.
    void registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                        std::function<void()> action);

    // Whether any grab was made.
    bool grabbed() const { return !keyCodes_.empty(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    HotKeyBinding binding_;
    std::uint16_t numLockMask_ = HotKeyBinding::kMod2Mask;
    std::vector<std::uint8_t> keyCodes_;
    std::function<void()> action_;
    bool filtering_ = false;
};

}  // namespace omx
