#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace omx {

// Keeps one child widget per key across refreshes, so that a row keeps its local state (an
// open form, typed text) while the list changes order. Widgets for keys that are gone are
// removed; the rest are placed in the given order from firstIndex on in the layout.
template <typename W>
class KeyedColumn {
public:
    explicit KeyedColumn(QBoxLayout* layout, int firstIndex = 0)
        : layout_(layout), firstIndex_(firstIndex) {}

    template <typename Item>
    void sync(const std::vector<std::pair<std::string, Item>>& items,
              const std::function<W*(const Item&)>& make,
              const std::function<void(W&, const Item&)>& update) {
        std::map<std::string, QPointer<W>> next;
        int index = firstIndex_;
        for (const auto& [key, item] : items) {
            if (next.count(key)) continue;  // the first of a repeated key wins
            W* widget = nullptr;
            if (auto found = widgets_.find(key); found != widgets_.end() && found->second) {
                widget = found->second;
                widgets_.erase(found);
                update(*widget, item);
            } else {
                widget = make(item);
            }
            if (layout_->indexOf(widget) != index) {
                layout_->removeWidget(widget);
                layout_->insertWidget(index, widget);
            }
            widget->show();
            next.emplace(key, widget);
            ++index;
        }
        for (auto& [key, widget] : widgets_) {
            if (!widget) continue;
            layout_->removeWidget(widget);
            widget->hide();
            // Later, so that a row may refresh the list from its own click.
            widget->deleteLater();
        }
        widgets_ = std::move(next);
    }

    W* find(const std::string& key) const {
        const auto found = widgets_.find(key);
        return found == widgets_.end() ? nullptr : found->second.data();
    }
    std::size_t size() const { return widgets_.size(); }

private:
    QBoxLayout* layout_;
    int firstIndex_;
    std::map<std::string, QPointer<W>> widgets_;
};

}  // namespace omx
