#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kit/KeyedRows.h"

namespace omx {

// Keeps one child widget per key across refreshes, so that a row keeps its local state (an
// open form, typed text) while the list changes order. Widgets for keys that are gone are
// removed; the rest are placed in the given order from firstIndex on in the layout.
//
// A refresh takes time linear in the rows: the rows from the first changed place on are taken
// out of the layout from its end and put back in order, so no row is searched for in the layout.
template <typename W>
class KeyedColumn {
public:
    explicit KeyedColumn(QBoxLayout* layout, int firstIndex = 0)
        : layout_(layout), firstIndex_(firstIndex) {}

    // Returns what the refresh did to each row (see keyedRowUpdates).
    template <typename Item>
    std::vector<RowUpdate> sync(const std::vector<std::pair<std::string, Item>>& items,
                                const std::function<W*(const Item&)>& make,
                                const std::function<void(W&, const Item&)>& update) {
        // A widget deleted by someone else has left the layout already; its key starts anew.
        std::vector<Row> old;
        old.reserve(rows_.size());
        for (auto& row : rows_) {
            if (row.widget) old.push_back(std::move(row));
        }
        const bool placed = inPlace(old);

        std::vector<const Item*> shown;
        std::vector<std::string> before;
        std::vector<std::string> after;
        shown.reserve(items.size());
        before.reserve(old.size());
        after.reserve(items.size());
        std::unordered_set<std::string_view> seen;
        seen.reserve(items.size());
        for (const auto& [key, item] : items) {
            if (!seen.insert(key).second) continue;  // the first of a repeated key wins
            after.push_back(key);
            shown.push_back(&item);
        }
        for (const auto& row : old)
            before.push_back(row.key);
        auto updates = keyedRowUpdates(before, after);

        // Rows before the first place that changed stay where they are.
        std::size_t same = 0;
        while (placed && same < after.size() && same < old.size() && updates[same].from == same)
            ++same;

        std::vector<QLayoutItem*> taken(old.size(), nullptr);
        for (std::size_t i = old.size(); i-- > same;) {
            if (placed) {
                taken[i] = layout_->takeAt(firstIndex_ + static_cast<int>(i));
            } else {
                // The layout was changed behind our back: find the row the slow way.
                layout_->removeWidget(old[i].widget);
            }
        }

        std::vector<Row> next;
        next.reserve(after.size());
        index_.clear();
        for (std::size_t r = 0; r < after.size(); ++r) {
            const RowUpdate& change = updates[r];
            W* widget = nullptr;
            if (change.kind == RowUpdate::Kind::inserted) {
                widget = make(*shown[r]);
            } else {
                widget = old[change.from].widget;
                update(*widget, *shown[r]);
            }
            if (r >= same) {
                const int at = firstIndex_ + static_cast<int>(r);
                if (change.from == RowUpdate::kNone || !taken[change.from]) {
                    layout_->insertWidget(at, widget);
                } else {
                    layout_->insertItem(at, std::exchange(taken[change.from], nullptr));
                }
            }
            widget->show();
            index_.emplace(after[r], next.size());
            next.push_back(Row{after[r], widget});
        }
        for (std::size_t u = after.size(); u < updates.size(); ++u) {
            const std::size_t from = updates[u].from;
            delete std::exchange(taken[from], nullptr);
            if (W* widget = old[from].widget) {
                widget->hide();
                // Later, so that a row may refresh the list from its own click.
                widget->deleteLater();
            }
        }
        rows_ = std::move(next);
        return updates;
    }

    W* find(const std::string& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : rows_[found->second].widget.data();
    }
    std::size_t size() const {
        std::size_t alive = 0;
        for (const auto& row : rows_)
            alive += row.widget ? 1 : 0;
        return alive;
    }

private:
    struct Row {
        std::string key;
        QPointer<W> widget;
    };

    // Whether the rows still sit in the layout where the last refresh put them.
    bool inPlace(const std::vector<Row>& rows) const {
        if (layout_->count() < firstIndex_ + static_cast<int>(rows.size())) return false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QLayoutItem* item = layout_->itemAt(firstIndex_ + static_cast<int>(i));
            if (!item || item->widget() != rows[i].widget) return false;
        }
        return true;
    }

    QBoxLayout* layout_;
    int firstIndex_;
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace omx
