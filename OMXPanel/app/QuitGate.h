#pragma once

#include <functional>
#include <memory>

namespace omx {

// Every way of quitting (the tray menu, the panel, signals, the session ending) goes through
// here to the store's decision; the application ends only on its answer.
class QuitGate {
public:
    using Reply = std::function<void(bool)>;

    struct Hooks {
        // The store's quit decision, which may ask the user; it answers through the reply,
        // at most once.
        std::function<void(Reply)> requestQuit;
        // The same without asking anyone: asks the engine to shut down and answers true.
        std::function<void(Reply)> quitWithoutAsking;
        // Takes the staged update swap out of the store; an empty function when none.
        std::function<std::function<void()>()> takeUpdateSwap;
        std::function<void()> cancelPendingUpdate;
        // Ends the event loop.
        std::function<void()> terminate;
    };

    explicit QuitGate(Hooks hooks);

    // The user asked to quit. A request made from within the store's decision is dropped;
    // every other one goes to the store, which keeps one alert at a time itself.
    void request();
    // A signal or the end of the session: nobody is there to answer an alert.
    void requestWithoutAsking();

private:
    struct State {
        Hooks hooks;
        bool deciding = false;
        bool terminating = false;
    };
    static Reply replyFor(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace omx
