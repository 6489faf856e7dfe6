#pragma once

#include <QLayout>
#include <initializer_list>
#include <vector>

#include "kit/qt/ViewStyle.h"

namespace omx {

// Lays its widgets out left to right at their preferred sizes and starts a new line where the
// next one would not fit, so that a row of answer buttons never runs past its card. A widget
// wider than a whole line is narrowed to it.
class FlowRow : public QLayout {
public:
    FlowRow(const ViewStyle& style, double spacing, QWidget* parent = nullptr);
    ~FlowRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
};

// A row of buttons that flows onto further lines, at the spacing buttons keep.
QWidget* flowingRow(const ViewStyle& style, std::initializer_list<QWidget*> widgets,
                    double spacing = 6);

}  // namespace omx
