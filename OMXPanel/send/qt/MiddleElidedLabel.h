#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "kit/qt/ViewStyle.h"

namespace omx {

// Plain text wrapped onto at most a number of lines, shortened with "…" in the middle when it
// needs more, so that both ends of a path stay in sight.
class MiddleElidedLabel : public QWidget {
public:
    MiddleElidedLabel(const ViewStyle& style, const FontSpec& font, DynamicColor color,
                      int maxLines, QWidget* parent = nullptr);

    void setPlainText(std::string_view text);
    std::string plainText() const { return text_.toStdString(); }
    // What the label shows at this width.
    QString shownText(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int linesAt(const QString& text, int width) const;

    QString text_;
    int maxLines_;
};

}  // namespace omx
