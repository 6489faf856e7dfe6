#pragma once

#include <functional>

#include "platform/SerialQueue.h"

namespace omx {

// Work that blocks (stopping and starting the engine), kept off the main thread.
class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;

    // The work must not touch main-thread state; it runs in the order given.
    virtual void run(std::function<void()> work) = 0;
};

// One worker thread; what is queued runs before the destructor returns.
class BackgroundThread final : public BackgroundWork {
public:
    void run(std::function<void()> work) override { queue_.async(std::move(work)); }

private:
    SerialQueue queue_{"omx.store.background"};
};

}  // namespace omx
