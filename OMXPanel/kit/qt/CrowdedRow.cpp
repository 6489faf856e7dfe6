/*
 * Lays out one line of controls with an optional text among them, falling back to two or three
 * lines as the width shrinks. The order of items_ matters: what precedes text_ forms the left
 * group, what follows it the right group. crowded and split choose the form by comparing the width
 * with the sums from groupWidth. arrange then does both measuring and placing; heightForWidth runs
 * it without applying and setGeometry with, so the promised height and the real placement follow
 * the same rules.
 */
#include "kit/qt/CrowdedRow.h"

#include <QWidget>
#include <algorithm>

namespace omx {

CrowdedRow::CrowdedRow(const ViewStyle& style, double spacing, QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    style.setSpacing(this, spacing);
}

// The layout owns its items. Deleting a QWidgetItem leaves its widget alone, which belongs to its
// parent.
CrowdedRow::~CrowdedRow() {
    for (auto* item : items_)
        delete item;
}

// The text item sits in items_ as well, so the destructor frees it once and its index marks the
// border between the groups.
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
    // The caller now owns the item, so text_ must not keep pointing at it. Without a text, every
    // remaining item counts as standing before it.
    if (item == text_) text_ = nullptr;
    invalidate();
    return item;
}

// The controls before the text (or, afterText, after it) side by side with the spacing between
// them; a spacing item only counts between two shown controls, as in a box layout.
int CrowdedRow::groupWidth(bool afterText) const {
    int width = 0;
    int shown = 0;
    bool after = false;
    for (auto* item : items_) {
        if (item == text_) {
            after = true;
            continue;
        }
        if (after != afterText) continue;
        // Tested ahead of isEmpty, which is true for a QSpacerItem and would drop its width.
        if (item->spacerItem()) {
            width += item->sizeHint().width();
            continue;
        }
        if (item->isEmpty()) continue;
        width += item->sizeHint().width();
        ++shown;
    }
    // Three shown controls of 40, 30 and 20 at spacing 8 give 90 + 2 * 8 = 106. The max keeps a
    // group with nothing shown from subtracting a spacing.
    return width + std::max(0, shown - 1) * spacing();
}

int CrowdedRow::controlsWidth() const {
    const int before = groupWidth(false);
    const int after = groupWidth(true);
    // The gap between the groups counts only when both take up width.
    return before + after + (before > 0 && after > 0 ? spacing() : 0);
}

// The text's own wish: a text set to be ignored by layouts still has the width it would like.
int CrowdedRow::textWidth() const {
    if (QWidget* widget = text_->widget()) return widget->sizeHint().width();
    return text_->sizeHint().width();
}

bool CrowdedRow::split(int width) const {
    return controlsWidth() > width;
}

bool CrowdedRow::crowded(int width) const {
    if (!text_ || text_->isEmpty()) return false;
    if (split(width)) return true;
    const int controls = controlsWidth();
    const int room = width - controls - (controls > 0 ? spacing() : 0);
    // The text stays on the line if it gets its full wish or at least half the row. At width 300
    // with controls of 180 and spacing 8 the room is 112: a text wishing for 100 stays, one
    // wishing for 200 is held to min(200, 150) and moves down.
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
    // The controls before and after the text may each have a line of their own.
    int width = std::max(groupWidth(false), groupWidth(true));
    // On a line of its own the text needs only its own minimum, so the widest line decides, not
    // the sum.
    if (text_ && !text_->isEmpty()) width = std::max(width, text_->minimumSize().width());
    return {width, height};
}

void CrowdedRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Returns the height used at the width of rect and moves items only when apply is set. With a
// shown text, twoLines implies ownLine, because crowded asks split first.
int CrowdedRow::arrange(const QRect& rect, bool apply) const {
    const bool ownLine = crowded(rect.width());
    const bool twoLines = split(rect.width());
    const bool textShown = text_ && !text_->isEmpty();
    const int controls = controlsWidth();
    // The same room that crowded judges, but held at zero because the controls may be wider than
    // the row.
    const int room = std::max(0, rect.width() - controls - (controls > 0 ? spacing() : 0));
    const auto textHeight = [&](int width) {
        return text_->hasHeightForWidth() ? text_->heightForWidth(width)
                                          : text_->sizeHint().height();
    };
    const auto groupHeight = [&](bool afterText) {
        int height = 0;
        bool after = false;
        for (auto* item : items_) {
            if (item == text_) {
                after = true;
                // A text sharing the line can be taller than the controls, so it takes part in the
                // line's height.
                if (!ownLine && textShown) height = std::max(height, textHeight(room));
                continue;
            }
            if (after != afterText || item->isEmpty()) continue;
            height = std::max(height, item->sizeHint().height());
        }
        return height;
    };
    // One line of controls (with the text between them unless it has its own), or, where they
    // do not fit together, those before the text and those after it on a line each.
    const int firstHeight =
        twoLines ? groupHeight(false) : std::max(groupHeight(false), groupHeight(true));
    const int secondHeight = twoLines ? groupHeight(true) : 0;
    const auto next = [&](int top, int height) {
        // A line without height adds no spacing either, so an empty group leaves no gap.
        return height > 0 ? top + height + spacing() : top;
    };
    // With lines of 24 and 20 at spacing 8 and rect at 0, the second line starts at 32 and the
    // text at 60.
    const int secondTop = next(rect.y(), firstHeight);
    const int textTop = twoLines ? next(secondTop, secondHeight) : secondTop;
    if (apply) {
        const auto place = [](QLayoutItem* item, int x, int top, int lineHeight) {
            const QSize size = item->sizeHint();
            item->setGeometry(
                QRect(x, top + (lineHeight - size.height()) / 2, size.width(), size.height()));
        };
        // Before the text from the left; after it from the right.
        int left = rect.x();
        std::vector<QLayoutItem*> after;
        bool afterText = false;
        for (auto* item : items_) {
            if (item == text_) {
                afterText = true;
                continue;
            }
            // Spacers report themselves empty but still have to move the next control along.
            if (item->isEmpty() && !item->spacerItem()) continue;
            if (afterText) {
                after.push_back(item);
                continue;
            }
            place(item, left, rect.y(), firstHeight);
            // The control before a spacer has already added the spacing. A control of 40, a spacer
            // of 10 and spacing 8 put the next control at 58, which agrees with groupWidth.
            left += item->sizeHint().width() + (item->spacerItem() ? 0 : spacing());
        }
        const int afterTop = twoLines ? secondTop : rect.y();
        const int afterHeight = twoLines ? secondHeight : firstHeight;
        int right = rect.x() + rect.width();
        // Walked backwards from the right edge, so the last control ends there and the order on
        // screen stays that of items_.
        for (auto it = after.rbegin(); it != after.rend(); ++it) {
            right -= (*it)->sizeHint().width();
            place(*it, right, afterTop, afterHeight);
            if (!(*it)->spacerItem()) right -= spacing();
        }
        if (textShown) {
            if (ownLine) {
                text_->setGeometry(
                    QRect(rect.x(), textTop, rect.width(), textHeight(rect.width())));
            } else {
                const int height = textHeight(room);
                // left and right already include the spacing next to the controls, so the text
                // fills exactly what lies between.
                text_->setGeometry(QRect(left, rect.y() + (firstHeight - height) / 2,
                                         std::max(0, right - left), height));
            }
        }
    }
    const int controlsBottom = twoLines ? textTop - rect.y() : secondTop - rect.y();
    if (!textShown || !ownLine) {
        // textTop includes the spacing meant for a line below; with no text there it comes off
        // again: 60 - 8 = 52, which is 24 + 8 + 20.
        return twoLines ? controlsBottom - spacing() : firstHeight;
    }
    return textTop - rect.y() + textHeight(rect.width());
}

}  // namespace omx
