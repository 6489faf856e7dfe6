/*
 * Places items left to right and wraps them onto new lines. One routine, arrange, serves both
 * heightForWidth, which only measures, and setGeometry, which also moves the items, so the two
 * cannot disagree. Hidden items are skipped throughout and leave no gap.
 */
#include "kit/qt/FlowRow.h"

#include <QWidget>
#include <algorithm>

namespace omx {

FlowRow::FlowRow(const ViewStyle& style, double spacing, QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    style.setSpacing(this, spacing);
}

FlowRow::~FlowRow() {
    for (auto* item : items_)
        delete item;
}

void FlowRow::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

QLayoutItem* FlowRow::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

// Hands ownership of the item to the caller; an index out of range gives null.
QLayoutItem* FlowRow::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int FlowRow::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

// Wishes for all shown items on a single line; wrapping comes in only through heightForWidth.
QSize FlowRow::sizeHint() const {
    int width = 0;
    int height = 0;
    for (auto* item : items_) {
        if (item->isEmpty()) continue;
        if (width) width += spacing();
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return QSize(width, height);
}

// The largest single item sets the minimum, since each one can have a line to itself.
QSize FlowRow::minimumSize() const {
    QSize size;
    for (auto* item : items_) {
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    }
    return size;
}

void FlowRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRow::arrange(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (auto* item : items_) {
        if (item->isEmpty()) continue;
        // An item wider than the whole line gets the line, and the height that width needs.
        QSize size = item->sizeHint();
        if (size.width() > rect.width()) {
            size.setWidth(std::max(rect.width(), item->minimumSize().width()));
            if (item->hasHeightForWidth()) size.setHeight(item->heightForWidth(size.width()));
        }
        // QRect::right() is x + width - 1, hence the + 1. At width 200 and spacing 6, items of 90,
        // 90 and 60 start at 0 and 96; the third would reach 252 and wraps. The first test keeps a
        // too wide item from leaving an empty line above itself.
        if (x > rect.x() && x + size.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + spacing();
            lineHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + spacing();
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight - rect.y();
}

QWidget* flowingRow(const ViewStyle& style, std::initializer_list<QWidget*> widgets,
                    double spacing) {
    // The holder has no parent yet, so the caller must place it in one or delete it.
    auto* holder = new QWidget;
    auto* row = new FlowRow(style, spacing, holder);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return holder;
}

}  // namespace omx
