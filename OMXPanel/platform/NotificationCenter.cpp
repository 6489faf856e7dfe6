/*
 * Keeps observers by name and id and calls them in the order they were added.
 */
#include "platform/NotificationCenter.h"

#include <vector>

namespace omx {

NotificationCenter::NotificationCenter() : observers_(std::make_shared<Observers>()) {}

Subscription NotificationCenter::observe(const std::string& name, std::function<void()> observer) {
    const auto id = observers_->next++;
    observers_->byName[name][id] = std::move(observer);
    // A weak reference lets the subscription outlive the center; ending it then does nothing.
    std::weak_ptr<Observers> weak = observers_;
    return Subscription([weak, name, id] {
        if (auto observers = weak.lock()) observers->byName[name].erase(id);
    });
}

void NotificationCenter::post(const std::string& name) {
    const auto it = observers_->byName.find(name);
    if (it == observers_->byName.end()) return;
    // Observers may add or end observations while being called.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, fn] : it->second)
        ids.push_back(id);
    // Works from the ids present at the start: observers added during the post wait for the next
    // one, and those removed are skipped.
    for (const auto id : ids) {
        auto& current = observers_->byName[name];
        const auto found = current.find(id);
        if (found == current.end()) continue;
        // Copied so that an observer may end its own observation while it runs.
        auto observer = found->second;
        observer();
    }
}

}  // namespace omx
