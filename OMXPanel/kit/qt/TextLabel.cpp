#include "kit/qt/TextLabel.h"

#include <QTextDocument>

namespace omx {

TextLabel* wrappedLabel(const ViewStyle& style, const FontSpec& font,
                        std::optional<DynamicColor> color, std::string_view text) {
    auto* label = new TextLabel(style, font, color);
    label->setWordWrap(true);
    label->setPlainText(text);
    return label;
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TextLabel::TextLabel(const ViewStyle& style, const FontSpec& font,
                     std::optional<DynamicColor> color, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setOpenExternalLinks(false);
    style.setFont(this, font);
    if (color) style.setTextColor(this, *color);
}

void TextLabel::setPlainText(std::string_view text) {
    // A buddy would turn "&" into a mnemonic; a plain label has none.
    setBuddy(nullptr);
    setText(toQString(text));
}

std::string TextLabel::plainText() const {
    return text().toStdString();
}

QString buttonText(std::string_view text) {
    return toQString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString toolTipText(std::string_view text) {
    if (text.empty()) return QString();
    return Qt::convertFromPlainText(toQString(text), Qt::WhiteSpaceNormal);
}

}  // namespace omx
