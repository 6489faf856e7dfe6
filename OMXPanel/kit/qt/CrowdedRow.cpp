#include "kit/qt/CrowdedRow.h"

#include <QWidget>
#include <algorithm>

namespace omx {

CrowdedRow::CrowdedRow(const ViewStyle& style, double spacing, QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    style.setSpacing(this, spacing);
}

CrowdedRow::~CrowdedRow() {
    for (auto* item : items_)
        delete item;
}

void CrowdedRow::addText(QWidget* text) {
    addChildWidget(text);
    text_ = new QWidgetItem(text);
    items_.push_back(text_);
    invalidate();
}

void CrowdedRow::addSpacing(int pixels) {
    addItem(new QSpacerItem(pixels, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

void CrowdedRow::addItem(QLayoutItem* item) {
    items_.push_back(item);
    invalidate();
}

QLayoutItem* CrowdedRow::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* CrowdedRow::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    if (item == text_) text_ = nullptr;
    invalidate();
    return item;
}

// The controls side by side with the spacing between them; a spacing item only counts between
// two shown controls, as in a box layout.
int CrowdedRow::controlsWidth() const {
    int width = 0;
    int shown = 0;
    for (auto* item : items_) {
        if (item == text_ || item->isEmpty()) continue;
        width += item->sizeHint().width();
        if (!item->spacerItem()) ++shown;
    }
    return width + std::max(0, shown - 1) * spacing();
}

// The text's own wish: a text set to be ignored by layouts still has the width it would like.
int CrowdedRow::textWidth() const {
    if (QWidget* widget = text_->widget()) return widget->sizeHint().width();
    return text_->sizeHint().width();
}

bool CrowdedRow::crowded(int width) const {
    if (!text_ || text_->isEmpty()) return false;
    const int controls = controlsWidth();
    const int room = width - controls - (controls > 0 ? spacing() : 0);
    return room < std::min(textWidth(), width / 2);
}

int CrowdedRow::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize CrowdedRow::sizeHint() const {
    int width = controlsWidth();
    int height = 0;
    for (auto* item : items_) {
        if (!item->isEmpty()) height = std::max(height, item->sizeHint().height());
    }
    if (text_ && !text_->isEmpty()) width += textWidth() + spacing();
    return {width, height};
}

QSize CrowdedRow::minimumSize() const {
    int height = 0;
    for (auto* item : items_) {
        if (!item->isEmpty()) height = std::max(height, item->minimumSize().height());
    }
    int width = controlsWidth();
    if (text_ && !text_->isEmpty()) width = std::max(width, text_->minimumSize().width());
    return {width, height};
}

void CrowdedRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int CrowdedRow::arrange(const QRect& rect, bool apply) const {
    const bool ownLine = crowded(rect.width());
    const bool textShown = text_ && !text_->isEmpty();
    const int controls = controlsWidth();
    const int room = std::max(0, rect.width() - controls - (controls > 0 ? spacing() : 0));
    const auto textHeight = [&](int width) {
        return text_->hasHeightForWidth() ? text_->heightForWidth(width)
                                          : text_->sizeHint().height();
    };
    // The controls' line, and the text in it when it stays.
    int lineHeight = 0;
    for (auto* item : items_) {
        if (item->isEmpty() || item->spacerItem()) continue;
        if (item == text_) {
            if (!ownLine) lineHeight = std::max(lineHeight, textHeight(room));
            continue;
        }
        lineHeight = std::max(lineHeight, item->sizeHint().height());
    }
    if (apply) {
        // Before the text from the left; after it from the right.
        int left = rect.x();
        bool afterText = false;
        std::vector<QLayoutItem*> after;
        for (auto* item : items_) {
            if (item == text_) {
                afterText = true;
                continue;
            }
            if (item->isEmpty()) continue;
            if (afterText) {
                after.push_back(item);
                continue;
            }
            const QSize size = item->sizeHint();
            item->setGeometry(QRect(left, rect.y() + (lineHeight - size.height()) / 2, size.width(),
                                    size.height()));
            left += size.width() + (item->spacerItem() ? 0 : spacing());
        }
        int right = rect.x() + rect.width();
        for (auto it = after.rbegin(); it != after.rend(); ++it) {
            const QSize size = (*it)->sizeHint();
            right -= size.width();
            (*it)->setGeometry(QRect(right, rect.y() + (lineHeight - size.height()) / 2,
                                     size.width(), size.height()));
            if (!(*it)->spacerItem()) right -= spacing();
        }
        if (textShown) {
            if (ownLine) {
                const int top = rect.y() + (lineHeight > 0 ? lineHeight + spacing() : 0);
                text_->setGeometry(QRect(rect.x(), top, rect.width(), textHeight(rect.width())));
            } else {
                const int height = textHeight(room);
                text_->setGeometry(QRect(left, rect.y() + (lineHeight - height) / 2,
                                         std::max(0, right - left), height));
            }
        }
    }
    if (!textShown || !ownLine) return lineHeight;
    return (lineHeight > 0 ? lineHeight + spacing() : 0) + textHeight(rect.width());
}

}  // namespace omx
