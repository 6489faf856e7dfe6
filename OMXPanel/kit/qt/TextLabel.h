#pragma once

#include <QLabel>
#include <optional>
#include <string_view>

#include "kit/qt/ViewStyle.h"

namespace omx {

// Every text a view shows goes through here, so that text from the engine or another computer
// is shown exactly as it came: never as markup, and "&" never as a keyboard mnemonic.
class TextLabel : public QLabel {
public:
    TextLabel(const ViewStyle& style, const FontSpec& font,
              std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr);

    void setPlainText(std::string_view text);
    std::string plainText() const;
};

// A label that wraps its text onto as many lines as the width leaves.
TextLabel* wrappedLabel(const ViewStyle& style, const FontSpec& font,
                        std::optional<DynamicColor> color = std::nullopt,
                        std::string_view text = {});

// Text for a button or menu item, whose "&" would otherwise mark a mnemonic.
QString buttonText(std::string_view text);

// A tool tip that shows text as it is; Qt guesses markup in tool tips. Empty stays empty, so
// that no tool tip shows.
QString toolTipText(std::string_view text);

QString toQString(std::string_view text);

}  // namespace omx
