#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/IncomingRequest.h"
#include "platform/Subscription.h"
#include "simple/SimpleReceiveModel.h"

class QWidget;

namespace omx {

class AccentButton;
class FloatingWindow;
class PanelStore;
class Screens;
class TextLabel;
class WrappedLabel;
class ViewStyle;

// Simple mode's incoming-file window: one waiting request at a time, with Cancel and Accept.
// It shows while simple mode is on, the user is signed in and a request waits; a close by the
// user sends away every request waiting then, which stay in the panel.
class SimpleReceiveWindow final {
public:
    SimpleReceiveWindow(PanelStore& store, const ViewStyle& style, const Screens& screens,
                        std::string home);
    ~SimpleReceiveWindow();

    // Created on the first show, kept afterwards.
    FloatingWindow* window() const { return window_.get(); }
    AccentButton* acceptButton() const { return accept_; }
    AccentButton* cancelButton() const { return cancel_; }

private:
    void update();
    void show();
    void build();
    void refresh();
    void closedByUser();

    PanelStore& store_;
    const ViewStyle& style_;
    const Screens& screens_;
    std::string home_;
    std::unique_ptr<FloatingWindow> window_;
    bool closingItself_ = false;
    WrappedLabel* title_ = nullptr;
    WrappedLabel* names_ = nullptr;
    WrappedLabel* programs_ = nullptr;
    TextLabel* folder_ = nullptr;
    WrappedLabel* unavailable_ = nullptr;
    TextLabel* more_ = nullptr;
    AccentButton* cancel_ = nullptr;
    AccentButton* accept_ = nullptr;
    std::optional<SimpleReceive::Content> shown_;
    Subscription changes_;
};

}  // namespace omx
