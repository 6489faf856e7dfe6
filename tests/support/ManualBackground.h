#pragma once

#include <deque>
#include <functional>

#include "store/BackgroundWork.h"

namespace omx::test {

// Background work that runs on the test's thread when the test says.
class ManualBackground final : public BackgroundWork {
public:
    void run(std::function<void()> work) override { queued_.push_back(std::move(work)); }

    std::size_t queued() const { return queued_.size(); }
    // Runs what is queued, including work queued meanwhile; answers how much ran.
    std::size_t runAll() {
        std::size_t ran = 0;
        while (!queued_.empty()) {
            auto work = std::move(queued_.front());
            queued_.pop_front();
            work();
            ++ran;
        }
        return ran;
    }

private:
    std::deque<std::function<void()>> queued_;
};

}  // namespace omx::test
