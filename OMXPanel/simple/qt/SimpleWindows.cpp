/*
 * Creates the send, receive and notice windows around one shared ViewStyle and connects them to
 * the application. A send notification starts a chain of readiness checks, and a change of text
 * size or colour scheme restyles the windows that exist.
 */
#include "simple/qt/SimpleWindows.h"

#include <QWidget>
#include <chrono>

#include "platform/Appearance.h"
#include "platform/NotificationCenter.h"
#include "simple/SimpleFromStore.h"
#include "simple/qt/FloatingWindow.h"
#include "simple/qt/SimpleNoticeWindow.h"
#include "simple/qt/SimpleReceiveWindow.h"
#include "simple/qt/SimpleSendWindow.h"

namespace omx {

namespace {

// steady_clock does not follow changes of the system time, so waits measured with it cannot jump.
// Only differences between two readings mean anything.
std::int64_t monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// style_ is declared before the windows that refer to it, so it is built first and destroyed after
// them.
SimpleWindows::SimpleWindows(PanelStore& store, Scheduler& scheduler,
                             NotificationCenter& notifications, Appearance& appearance,
                             const Screens& screens, std::string home, Shell shell)
    : style_(SimpleFromStore::textScale(store), appearance.scheme()), anchor_(new QWidget) {
    send_ = std::make_unique<SimpleSendWindow>(store, scheduler, style_, screens, monotonicMs);
    send_->fallbackToPanel = std::move(shell.showPanel);
    send_->willShow = std::move(shell.closePanel);
    receive_ = std::make_unique<SimpleReceiveWindow>(store, style_, screens, std::move(home));
    notices_ = std::make_unique<SimpleNoticeWindow>(store, style_, screens);
    sendRequests_ = notifications.observe(SimpleFromStore::wantsSendNotification(), [this] {
        send_->presentWhenReady(send_->now(), std::nullopt);
    });
    // The windows follow the panel's text size and the desktop's appearance.
    const auto restyle = [this, &store, &appearance] {
        const double scale = SimpleFromStore::textScale(store);
        // The store also reports changes that have nothing to do with style; with the same scale
        // and scheme nothing is restyled.
        if (scale == style_.scale() && appearance.scheme() == style_.scheme()) return;
        // Windows not made yet take the new style too.
        style_.apply(anchor_.get(), scale, appearance.scheme());
        // The send and receive windows are null until their first show, hence the check in the
        // loop.
        for (QWidget* window : {static_cast<QWidget*>(send_->window()),
                                static_cast<QWidget*>(receive_->window()), notices_->window()}) {
            if (window) style_.apply(window, scale, appearance.scheme());
        }
    };
    // Both subscriptions are declared after the windows and so are destroyed before them. The
    // handler refers to the store and the appearance, which must outlive this object.
    appearance_ = appearance.observe(restyle);
    textSize_ = SimpleFromStore::observe(store, restyle);
}

SimpleWindows::~SimpleWindows() = default;

}  // namespace omx
