#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "kit/qt/ViewStyle.h"

namespace omx {

// Plain text wrapped to at most maxLines lines; what does not fit ends the last line with "…".
// Its height follows its width.
class LimitedLabel : public QWidget {
public:
    LimitedLabel(const ViewStyle& style, const FontSpec& font, int maxLines,
                 std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr);

    void setPlainText(std::string_view text);
    std::string plainText() const { return text_.toStdString(); }
    // The lines shown at a width, the last one shortened when the text goes on.
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int maxLines_;
};

}  // namespace omx
