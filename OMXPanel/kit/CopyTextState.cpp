#include "kit/CopyTextState.h"

namespace omx {

void CopyTextState::copied() {
    const std::int64_t at = scheduler_.now();
    copiedAt_ = at;
    // Only the last copy's period ends the copied state.
    reset_.cancel();
    reset_ = scheduler_.after(copiedFor, [this, at] {
        if (copiedAt_ != at) return;
        copiedAt_.reset();
        if (onChange) onChange();
    });
    if (onChange) onChange();
}

}  // namespace omx
