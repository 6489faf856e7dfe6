#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/qt/ViewStyle.h"
#include "platform/Subscription.h"

class QWidget;

namespace omx {

class Appearance;
class NotificationCenter;
class PanelStore;
class Scheduler;
class Screens;
class SimpleNoticeWindow;
class SimpleReceiveWindow;
class SimpleSendWindow;

// Simple mode's three windows, made at launch and kept for the life of the process, and the
// observer of "omxWantsSimpleSend" that presents the send window.
class SimpleWindows final {
public:
    struct Shell {
        // Opens the standard panel.
        std::function<void()> showPanel;
        // Closes the popover and the detached panel.
        std::function<void()> closePanel;
    };

    SimpleWindows(PanelStore& store, Scheduler& scheduler, NotificationCenter& notifications,
                  Appearance& appearance, const Screens& screens, std::string home, Shell shell);
    ~SimpleWindows();

    SimpleSendWindow& send() const { return *send_; }
    SimpleReceiveWindow& receive() const { return *receive_; }
    SimpleNoticeWindow& notices() const { return *notices_; }

private:
    ViewStyle style_;
    std::unique_ptr<QWidget> anchor_;
    std::unique_ptr<SimpleSendWindow> send_;
    std::unique_ptr<SimpleReceiveWindow> receive_;
    std::unique_ptr<SimpleNoticeWindow> notices_;
    Subscription sendRequests_;
    Subscription appearance_;
    Subscription textSize_;
};

}  // namespace omx
