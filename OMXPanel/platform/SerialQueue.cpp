#include "platform/SerialQueue.h"

#include <pthread.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace omx {
namespace {

// The batches open on this thread, and the queues whose workers they have not woken yet.
thread_local int openBatches = 0;
thread_local std::vector<SerialQueue*> heldQueues;

// Seen in per-thread tools (top -H, /proc/<pid>/task): the label without "omx.", as far as
// the 15 bytes a thread name holds.
void nameThread(const std::string& label) {
    std::string name = label.starts_with("omx.") ? label.substr(4) : label;
    name.resize(std::min<std::size_t>(name.size(), 15));
    ::pthread_setname_np(::pthread_self(), name.c_str());
}

// True when the queue was held, and is no longer.
bool release(SerialQueue* queue) {
    const auto held = std::find(heldQueues.begin(), heldQueues.end(), queue);
    if (held == heldQueues.end()) return false;
    heldQueues.erase(held);
    return true;
}

}  // namespace

SerialQueue::Batch::Batch() {
    ++openBatches;
}

SerialQueue::Batch::~Batch() {
    if (--openBatches > 0) return;
    const auto queues = std::exchange(heldQueues, {});
    for (SerialQueue* queue : queues)
        queue->wake();
}

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
    worker_ = std::thread([this] {
        nameThread(label_);
        work();
    });
}

SerialQueue::~SerialQueue() {
    release(this);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SerialQueue::async(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    if (openBatches > 0) {
        if (std::find(heldQueues.begin(), heldQueues.end(), this) == heldQueues.end()) {
            heldQueues.push_back(this);
        }
        return;
    }
    wake();
}

void SerialQueue::wake() {
    wake_.notify_one();
}

void SerialQueue::flush() {
    // What this thread holds back would never run while it waits.
    if (release(this)) wake();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void SerialQueue::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            if (stopping_) return;
            continue;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (...) {
            // A job's failure stays inside it; the queue goes on with the next.
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace omx
