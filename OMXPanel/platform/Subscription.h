/*
 * Holds a cancel callback that runs once, when its last holder is reset, overwritten or destroyed.
 */
#pragma once

#include <functional>
#include <utility>

namespace omx {

// Keeps an observation alive; destroying or resetting it ends the observation.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    // The source is left empty, so its destructor cancels nothing.
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        // Emptied before the call, so a callback that gets back to reset() finds nothing to run
        // again.
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }

private:
    std::function<void()> cancel_;
};

}  // namespace omx
