#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "kit/qt/ViewStyle.h"

namespace omx {

// A short status word in a capsule outline of its colour.
class Chip : public QWidget {
public:
    Chip(const ViewStyle& style, std::string_view text, DynamicColor color,
         QWidget* parent = nullptr);

    void setText(std::string_view text);
    std::string text() const { return text_.toStdString(); }
    void setColor(DynamicColor color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    QString text_;
    DynamicColor color_;
};

// A 5-point capsule track with a fill as wide as value's share of the width.
class ProgressBar : public QWidget {
public:
    ProgressBar(const ViewStyle& style, double value, DynamicColor tint, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return value_; }
    void setTint(DynamicColor tint);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    double value_;
    DynamicColor tint_;
};

}  // namespace omx
