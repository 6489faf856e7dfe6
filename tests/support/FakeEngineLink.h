#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Scheduler.h"
#include "store/EngineLink.h"

namespace omx::test {

// An engine link that records what the store sends and answers when the test says. With a
// scheduler, a request that waits fails at its time-out as the real client's does.
class FakeEngineLink final : public EngineLink {
public:
    static inline const std::string kNotResponding =
        "The transfer service isn't responding. Try again in a moment.";

    struct Sent {
        Message request;
        double timeoutSeconds = 0;
        bool waits = false;
    };

    explicit FakeEngineLink(Scheduler* scheduler = nullptr) : scheduler_(scheduler) {}

    void install(Callbacks installed) override {
        callbacks = std::move(installed);
        ++installs;
    }
    void start() override { ++starts; }
    void send(Message request, double timeoutSeconds, Completion completion) override {
        const std::size_t index = nextIndex_++;
        sent.push_back({request, timeoutSeconds, static_cast<bool>(completion)});
        if (!completion) return;
        waiting_[index] = {request.value("cmd", ""), std::move(completion)};
        if (scheduler_) {
            scheduler_->after(secondsToMillis(timeoutSeconds), [this, index] {
                complete(index, CommandResult::failure(kNotResponding));
            });
        }
    }

    // The "cmd" of every request sent so far, in order.
    std::vector<std::string> commands() const {
        std::vector<std::string> names;
        for (const auto& s : sent) {
            names.push_back(s.request.value("cmd", ""));
        }
        return names;
    }
    // The commands sent since the mark, which then moves to the end.
    std::vector<std::string> takeCommands() {
        auto all = commands();
        std::vector<std::string> recent(all.begin() + static_cast<std::ptrdiff_t>(mark_),
                                        all.end());
        mark_ = all.size();
        return recent;
    }
    std::size_t waitingCount() const { return waiting_.size(); }

    // Answers the oldest waiting request with this command; false when none waits.
    bool reply(const std::string& command, const CommandResult& result) {
        for (const auto& [index, waiting] : waiting_) {
            if (waiting.first == command) {
                complete(index, result);
                return true;
            }
        }
        return false;
    }

    // Fails every waiting request, oldest first, including those their failures send.
    void failWaiting(const std::string& message) {
        while (!waiting_.empty())
            complete(waiting_.begin()->first, CommandResult::failure(message));
    }

    void connection(bool up) { callbacks.onConnection(up); }
    void event(const Message& event) { callbacks.onEvent(Message{{"event", event}}); }
    void message(const Message& whole) { callbacks.onEvent(whole); }
    void hello(std::optional<std::int64_t> pid, std::optional<std::string> exe) {
        callbacks.onHello(pid, std::move(exe));
    }

    Callbacks callbacks;
    int installs = 0;
    int starts = 0;
    std::vector<Sent> sent;

private:
    void complete(std::size_t index, const CommandResult& result) {
        const auto it = waiting_.find(index);
        if (it == waiting_.end()) return;
        auto completion = std::move(it->second.second);
        waiting_.erase(it);
        completion(result);
    }

    Scheduler* scheduler_;
    // By order of sending, so that tests may clear sent.
    std::map<std::size_t, std::pair<std::string, Completion>> waiting_;
    std::size_t nextIndex_ = 0;
    std::size_t mark_ = 0;
};

}  // namespace omx::test
