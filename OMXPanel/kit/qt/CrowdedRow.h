#pragma once

#include <QLayout>
#include <vector>

#include "kit/qt/ViewStyle.h"

namespace omx {

// A row of controls with one text among them that takes the room the others leave. Where that
// room is too little to read the text, the controls keep the line (those before the text at the
// left, those after it at the right) and the text gets a line of its own below them; where the
// controls do not fit on one line either, those after the text go onto a second line.
class CrowdedRow : public QLayout {
public:
    CrowdedRow(const ViewStyle& style, double spacing, QWidget* parent = nullptr);
    ~CrowdedRow() override;

    // The text; every other widget or spacing is a control.
    void addText(QWidget* text);
    void addSpacing(int pixels);
    // Whether the text has a line of its own at this width.
    bool crowded(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int groupWidth(bool afterText) const;
    int controlsWidth() const;
    // Whether the controls before and after the text need a line each.
    bool split(int width) const;
    int textWidth() const;
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
    QLayoutItem* text_ = nullptr;
};

}  // namespace omx
