#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/Subscription.h"

// The application's one way of observing state: Signal is the observer list, Published a
// value that tells its sinks of every assignment, and CoalescedSignal the owner-wide "something
// changed" that views refresh from, told once per turn of the scheduler however many values
// changed in that turn. Main thread only.
namespace omx {

template <class... Args>
class Signal {
public:
    using Observer = std::function<void(const Args&...)>;

    Signal() : slots_(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Observers are told in the order they connected. The subscription may outlive the signal.
    Subscription connect(Observer observer) {
        const auto id = slots_->nextId++;
        slots_->entries.emplace_back(id, std::move(observer));
        std::weak_ptr<Slots> weak = slots_;
        return Subscription([weak, id] {
            if (auto table = weak.lock()) {
                std::erase_if(table->entries,
                              [id](const auto& entry) { return entry.first == id; });
            }
        });
    }

    // An observer may connect, or end any subscription, while being told: those present now
    // and still connected are told. It must not destroy what the arguments refer to.
    void notify(const Args&... args) const {
        const auto table = slots_;
        const auto entries = table->entries;
        for (const auto& [id, observer] : entries) {
            const bool stillThere =
                std::any_of(table->entries.begin(), table->entries.end(),
                            [id = id](const auto& entry) { return entry.first == id; });
            if (stillThere) observer(args...);
        }
    }

private:
    struct Slots {
        std::uint64_t nextId = 0;
        std::vector<std::pair<std::uint64_t, Observer>> entries;
    };
    std::shared_ptr<Slots> slots_;
};

// Tells its observers once, on a later turn of the scheduler, after any number of mark()s in
// one turn. A mark made while observers are being told is told on the turn after.
class CoalescedSignal {
public:
    explicit CoalescedSignal(Scheduler& scheduler)
        : scheduler_(scheduler), state_(std::make_shared<State>()) {}
    CoalescedSignal(const CoalescedSignal&) = delete;
    CoalescedSignal& operator=(const CoalescedSignal&) = delete;

    void mark() {
        if (state_->posted) return;
        state_->posted = true;
        std::weak_ptr<State> weak = state_;
        scheduler_.post([weak] {
            if (auto state = weak.lock()) {
                state->posted = false;
                state->signal.notify();
            }
        });
    }

    Subscription observe(std::function<void()> observer) {
        return state_->signal.connect(std::move(observer));
    }

private:
    struct State {
        bool posted = false;
        Signal<> signal;
    };
    Scheduler& scheduler_;
    std::shared_ptr<State> state_;
};

// A value that tells its sinks of every change, with the value assigned, and marks its owner's
// change signal. An assignment of an equal value tells nobody (for types that compare), so that
// an unchanged reply redraws nothing. Sinks are told after the value is stored, so one that
// reads the owner sees the new value, and one that assigns again is not overwritten afterwards.
template <class T>
class Published {
public:
    explicit Published(T initial = T{}) : value_(std::move(initial)) {}
    explicit Published(CoalescedSignal& changes, T initial = T{})
        : value_(std::move(initial)), changes_(&changes) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }

    void set(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (value == value_) return;
        }
        value_ = std::move(value);
        announce();
    }

    // Changes the value in place, then announces it as a change.
    template <class Change>
    void modify(Change&& change) {
        std::forward<Change>(change)(value_);
        announce();
    }

    // Changes the value in place without telling anyone yet, for an owner that makes several
    // changes and announces them once, with publish(), before its turn ends.
    template <class Change>
    void stage(Change&& change) {
        std::forward<Change>(change)(value_);
    }
    void publish() { announce(); }

    // Called with each value assigned from now on (not with the current one).
    Subscription sink(std::function<void(const T&)> observer) const {
        return signal_.connect(std::move(observer));
    }

private:
    void announce() {
        if (changes_) changes_->mark();
        signal_.notify(value_);
    }

    T value_;
    CoalescedSignal* changes_ = nullptr;
    // Observing a value does not change it.
    mutable Signal<T> signal_;
};

}  // namespace omx
