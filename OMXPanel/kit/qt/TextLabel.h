#pragma once

#include <QLabel>
#include <optional>
#include <string_view>

#include "kit/qt/ViewStyle.h"

namespace omx {

// Every text a view shows goes through here, so that text from the engine or another computer
// is shown exactly as it came: never as markup, and "&" never as a keyboard mnemonic.
// With word wrap on, a word longer than the line breaks where the line ends, so that no text
// (an address, a file name, a pasted token) can make the label wider than its container.
class TextLabel : public QLabel {
public:
    TextLabel(const ViewStyle& style, const FontSpec& font,
              std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr);

    void setPlainText(std::string_view text);
    std::string plainText() const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int naturalWidth() const;
    int sideMargins() const;
    int endMargins() const;
    void refit();
};

// The kit's wrapping label: wraps at word boundaries, inside a word where one word does not fit,
// and asks for the height of all its lines at the width it gets (a layout otherwise keeps the
// height it guessed at another width).
class WrappedLabel : public TextLabel {
public:
    WrappedLabel(const ViewStyle& style, const FontSpec& font,
                 std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr);
};

WrappedLabel* wrappedLabel(const ViewStyle& style, const FontSpec& font,
                           std::optional<DynamicColor> color = std::nullopt,
                           std::string_view text = {});

// Plain text broken into lines at word boundaries, and inside a word that is longer than a line:
// its height at a width, and its drawing into a rectangle from the top.
int wrappedTextHeight(const QFont& font, const QString& text, int width);
void drawWrappedText(QPainter& painter, const QFont& font, const QString& text, const QRect& room,
                     Qt::Alignment alignment);
// The widest line of text with no wrapping.
int oneLineWidth(const QFont& font, const QString& text);

// Text for a button or menu item, whose "&" would otherwise mark a mnemonic.
QString buttonText(std::string_view text);

// A tool tip that shows text as it is; Qt guesses markup in tool tips. Empty stays empty, so
// that no tool tip shows.
QString toolTipText(std::string_view text);

QString toQString(std::string_view text);

}  // namespace omx
