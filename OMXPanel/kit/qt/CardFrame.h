#pragma once

#include <QWidget>

#include "kit/qt/RoundedBox.h"
#include "kit/qt/ViewStyle.h"

class QVBoxLayout;

namespace omx {

// The frame of cards and banners in the main list: a column on panel2 with a 1-point outline
// (warn for what waits for an answer, line for information, accent for the extension cards).
// Question cards under a transfer row are tighter.
class CardFrame : public RoundedBox {
public:
    enum class Kind { card, question };

    CardFrame(const ViewStyle& style, DynamicColor outline, Kind kind = Kind::card,
              QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    void setOutline(DynamicColor outline);
    DynamicColor outline() const { return *look().outline; }

private:
    QVBoxLayout* column_;
};

// A one-point line in Tokens::line across the width.
class Divider : public QWidget {
public:
    explicit Divider(const ViewStyle& style, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
};

}  // namespace omx
