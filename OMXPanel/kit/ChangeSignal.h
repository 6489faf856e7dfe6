#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Subscription.h"

namespace omx {

// Tells observers that an object changed. A subscription may outlive the signal.
class ChangeSignal {
public:
    ChangeSignal() : slots_(std::make_shared<Slots>()) {}
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;

    Subscription connect(std::function<void()> observer);
    void notify() const;

private:
    struct Slots {
        std::uint64_t nextId = 0;
        std::vector<std::pair<std::uint64_t, std::function<void()>>> entries;
    };
    std::shared_ptr<Slots> slots_;
};

}  // namespace omx
