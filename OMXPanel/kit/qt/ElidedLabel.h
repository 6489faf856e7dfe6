#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "kit/qt/ViewStyle.h"

namespace omx {

// One line of plain text, shortened with "…" where it does not fit.
class ElidedLabel : public QWidget {
public:
    ElidedLabel(const ViewStyle& style, const FontSpec& font, Qt::TextElideMode mode,
                std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr);

    void setPlainText(std::string_view text);
    std::string plainText() const { return text_.toStdString(); }
    // What the label shows at its current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Qt::TextElideMode mode_;
};

}  // namespace omx
