#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Subscription.h"

namespace omx {

class FloatingWindow;
class PanelStore;
class Scheduler;
class Screens;
class SimpleSendView;
class ViewStyle;

// Simple mode's send window: when files are handed over it waits for the engine and the
// sign-in, then shows the address book next to the pointer; without a sign-in it hands the
// job to the standard panel. It hides when no intent is left, and a close by the user
// abandons every intent still queued.
class SimpleSendWindow final {
public:
    // clock: ms on a monotonic clock.
    SimpleSendWindow(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                     const Screens& screens, std::function<std::int64_t()> clock);
    ~SimpleSendWindow();

    // Opens the standard panel; set by the shell.
    std::function<void()> fallbackToPanel = [] {};
    // Closes the popover and the detached panel before the window shows; set by the shell.
    std::function<void()> willShow;

    // One chain of checks per request; started is now on the clock.
    void presentWhenReady(std::int64_t started, std::optional<std::int64_t> connectedAt);
    std::int64_t now() const { return clock_(); }

    // Created on the first show, kept afterwards.
    FloatingWindow* window() const { return window_.get(); }
    SimpleSendView* view() const { return view_; }

private:
    void show();
    void closedByUser();
    void queueChanged();

    PanelStore& store_;
    Scheduler& scheduler_;
    const ViewStyle& style_;
    const Screens& screens_;
    std::function<std::int64_t()> clock_;
    std::unique_ptr<FloatingWindow> window_;
    SimpleSendView* view_ = nullptr;
    bool closingItself_ = false;
    std::shared_ptr<SimpleSendWindow*> alive_;
    Subscription changes_;
};

}  // namespace omx
