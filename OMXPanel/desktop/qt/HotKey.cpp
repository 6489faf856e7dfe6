/*
 * Grabs a key combination on the X11 root window and runs an action when it is pressed.
 * registerHotKey() translates the numbers into a keysym with modifiers, looks up the key codes
 * that carry it and grabs them; nativeEventFilter() then compares key presses with those same
 * codes and modifiers. Both work on Qt's own X connection, so the presses arrive in the
 * application's event loop and no thread is needed. Without a successful grab the filter is not
 * installed.
 */
#include "desktop/qt/HotKey.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace omx {
namespace {

constexpr std::uint32_t kNumLockKeysym = 0xFF7F;  // XK_Num_Lock

// Every key code whose mapping holds the keysym.
std::vector<std::uint8_t> keyCodesFor(xcb_connection_t* connection, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const std::uint8_t first = setup->min_keycode;
    // Both ends count: codes 8 to 255 make 248. X key codes start at 8 or above, so the count fits
    // the 8 bits of the request.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, static_cast<std::uint8_t>(count)),
        nullptr);
    std::vector<std::uint8_t> codes;
    if (!reply) return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        for (int column = 0; column < perCode; ++column) {
            // The table holds perCode keysyms for each key code in turn. With 7 per code, column 1
            // of the third code is entry 2 * 7 + 1 = 15. The break keeps a code from being listed
            // twice when several columns hold the keysym.
            if (syms[code * perCode + column] == keysym) {
                codes.push_back(static_cast<std::uint8_t>(first + code));
                break;
            }
        }
    }
    // xcb replies are allocated with malloc() and belong to the caller; syms points into this one
    // and ends with it.
    std::free(reply);
    return codes;
}

// The modifier bit that Num Lock sets on this keyboard; Mod2 when it cannot be told.
std::uint16_t numLockMask(xcb_connection_t* connection) {
    const auto numLockCodes = keyCodesFor(connection, kNumLockKeysym);
    auto* reply =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    std::uint16_t mask = HotKeyBinding::kMod2Mask;
    if (!reply) return mask;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // The mapping has eight rows, Shift, Lock, Control and Mod1 to Mod5, and a zero marks
            // an unused slot. Num Lock found in row 4 gives 1 << 4 = 0x10, which is Mod2.
            if (code &&
                std::find(numLockCodes.begin(), numLockCodes.end(), code) != numLockCodes.end()) {
                mask = static_cast<std::uint16_t>(1u << modifier);
            }
        }
    }
    std::free(reply);
    return mask;
}

}  // namespace

HotKey::~HotKey() {
    // qGuiApp is null once the application object is gone.
    if (filtering_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

void HotKey::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                            std::function<void()> action) {
    // Stored before the checks, so the action is replaced even when no grab can follow.
    action_ = std::move(action);
    const auto binding = HotKeyBinding::fromEventManager(keyCode, modifiers);
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!binding || !x11 || !x11->connection()) return;
    connection_ = x11->connection();
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    if (!screens.rem) return;
    root_ = screens.data->root;
    binding_ = *binding;
    numLockMask_ = numLockMask(connection_);
    for (const std::uint8_t code : keyCodesFor(connection_, binding_.keysym)) {
        bool any = false;
        // X compares the modifiers of a grab exactly, so a press with Num Lock on needs a grab of
        // its own.
        for (const std::uint16_t set : binding_.grabbedModifiers(numLockMask_)) {
            // The checked form lets xcb_request_check() fetch a refusal right here; otherwise it
            // would turn up among the events that Qt reads.
            const auto cookie = xcb_grab_key_checked(connection_, 1, root_, set, code,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // Another program holding the combination refuses the grab; that stays silent.
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                std::free(error);
            } else {
                any = true;
            }
        }
        // One successful grab is enough to watch for this code.
        if (any) keyCodes_.push_back(code);
    }
    if (!filtering_ && !keyCodes_.empty()) {
        qGuiApp->installNativeEventFilter(this);
        filtering_ = true;
    }
}

bool HotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The type name tells what message points to, so it must be checked before the cast.
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client and is masked off to get at the type.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (std::find(keyCodes_.begin(), keyCodes_.end(), press->detail) == keyCodes_.end() ||
        !binding_.matches(press->state, numLockMask_)) {
        return false;
    }
    if (action_) action_();
    // True keeps Qt from handling the press any further.
    return true;
}

}  // namespace omx
