#pragma once

#include <string_view>

#include "kit/qt/TextLabel.h"

namespace omx {

// A section caption: upper-case words in the monospaced font, muted, 0.8 points apart.
class CaptionLabel : public TextLabel {
public:
    static constexpr FontSpec kFont{11, FontWeight::regular, true, 0.8};

    CaptionLabel(const ViewStyle& style, std::string_view text, QWidget* parent = nullptr);
};

}  // namespace omx
