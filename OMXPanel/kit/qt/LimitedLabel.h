#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "kit/qt/ViewStyle.h"

namespace omx {

// Plain text wrapped to at most maxLines lines; what does not fit ends the last line with "…",
// or, shortened in the middle, keeps both ends in sight (for paths). Its height follows its
// width.
class LimitedLabel : public QWidget {
public:
    enum class Shorten { atEnd, inMiddle };

    LimitedLabel(const ViewStyle& style, const FontSpec& font, int maxLines,
                 std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr);

    void setPlainText(std::string_view text);
    void setShorten(Shorten shorten);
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
    QStringList wrapped(const QString& text, int width) const;
    QString cutInMiddle(int width) const;

    QString text_;
    int maxLines_;
    Shorten shorten_ = Shorten::atEnd;
};

}  // namespace omx
