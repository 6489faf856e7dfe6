#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace omx {

// One worker thread running jobs in submission order. Destruction runs what is queued,
// then joins the worker.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> job);
    // Blocks until every job submitted before the call has run. Must not be called from a job.
    void flush();

    const std::string& label() const { return label_; }

    // While one lives on a thread, the jobs that thread queues wait to wake their worker until
    // the outermost ends: work done together (timers due at once) wakes each worker once.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

private:
    void work();
    void wake();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace omx
