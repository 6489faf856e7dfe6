#include "kit/ChangeSignal.h"

#include <algorithm>

namespace omx {

Subscription ChangeSignal::connect(std::function<void()> observer) {
    const auto id = slots_->nextId++;
    slots_->entries.emplace_back(id, std::move(observer));
    std::weak_ptr<Slots> weak = slots_;
    return Subscription([weak, id] {
        if (auto slots = weak.lock()) {
            std::erase_if(slots->entries, [id](const auto& entry) { return entry.first == id; });
        }
    });
}

void ChangeSignal::notify() const {
    // An observer may subscribe, unsubscribe or destroy the signal's owner while being told;
    // tell the ones present now that are still there.
    const auto slots = slots_;
    const auto entries = slots->entries;
    for (const auto& [id, observer] : entries) {
        const bool stillThere = std::any_of(slots->entries.begin(), slots->entries.end(),
                                            [id = id](const auto& e) { return e.first == id; });
        if (stillThere) observer();
    }
}

}  // namespace omx
