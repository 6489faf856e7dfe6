#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Scheduler.h"

namespace omx {

// The copy button's two states: "Copy text", and "Copied" until 5 s after the last copy.
class CopyTextState {
public:
    static constexpr Millis copiedFor{5000};

    explicit CopyTextState(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~CopyTextState() { reset_.cancel(); }
    CopyTextState(const CopyTextState&) = delete;
    CopyTextState& operator=(const CopyTextState&) = delete;

    // The text was just copied.
    void copied();

    bool isCopied() const { return copiedAt_.has_value(); }
    std::string label() const { return isCopied() ? "Copied" : "Copy text"; }

    std::function<void()> onChange;

private:
    Scheduler& scheduler_;
    std::optional<std::int64_t> copiedAt_;
    TimerHandle reset_;
};

}  // namespace omx
