/*
 * Maps a button's state to the colours, outline and scale it is painted with; nothing is
 * remembered between calls.
 */
#include "kit/ButtonLook.h"

namespace omx {

ButtonLook accentLook(bool prominent, bool pressed) {
    ButtonLook look;
    look.fill = prominent ? Tokens::accent : Tokens::panel;
    look.text = prominent ? Tokens::accentInk : Tokens::ink;
    // On a prominent button the fill is already the accent, so a tint of it would not show; the
    // press lowers the brightness instead.
    look.tintOpacity = pressed && !prominent ? 0.28 : 0;
    look.outline = prominent || pressed ? Tokens::accent : Tokens::line;
    look.outlineWidth = pressed ? 2 : 1;
    look.brightness = pressed && prominent ? -0.18 : 0;
    look.scale = pressed ? kPressedScale : 1;
    return look;
}

ButtonLook copiedLook(bool copied, bool pressed) {
    ButtonLook look;
    look.fill = copied ? Tokens::good : Tokens::panel;
    look.text = copied ? kWhite : Tokens::ink;
    look.tintOpacity = pressed ? 0.28 : 0;
    // Pressed wins over copied here, while the fill still shows the copied state.
    look.outline = pressed ? Tokens::accent : copied ? Tokens::good : Tokens::line;
    look.outlineWidth = pressed ? 2 : 1;
    look.scale = pressed ? kPressedScale : 1;
    return look;
}

double pressFillOpacity(bool pressed) {
    return pressed ? 0.25 : 0;
}

}  // namespace omx
