/*
 * Hands the caption font and muted colour to TextLabel and reuses the text as accessible name.
 */
#include "kit/qt/CaptionLabel.h"

namespace omx {

CaptionLabel::CaptionLabel(const ViewStyle& style, std::string_view text, QWidget* parent)
    : TextLabel(style, kFont, Tokens::muted, parent) {
    setPlainText(text);
    setAccessibleName(toQString(text));
}

}  // namespace omx
