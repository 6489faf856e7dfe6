/*
 * Brings up the send window once a handed-over job is ready and hides it when the queue is empty.
 * A request enters through presentWhenReady(), which checks again on the scheduler until the
 * outcome is to stop, show or fall back to the panel. Store changes go through queueChanged(),
 * which updates the view and may hide the window. closingItself_ keeps that hide from counting as
 * a user's close, which cancels the queued intents.
 */
#include "simple/qt/SimpleSendWindow.h"

#include <QVBoxLayout>

#include "kit/qt/ViewStyle.h"
#include "platform/Scheduler.h"
#include "simple/SendReadiness.h"
#include "simple/SimplePlacement.h"
#include "simple/SimpleSendFromStore.h"
#include "simple/SimpleSendModel.h"
#include "simple/qt/FloatingWindow.h"
#include "simple/qt/SimpleSendView.h"

namespace omx {

SimpleSendWindow::SimpleSendWindow(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                                   const Screens& screens, std::function<std::int64_t()> clock)
    : store_(store)
    , scheduler_(scheduler)
    , style_(style)
    , screens_(screens)
    , clock_(std::move(clock))
    , alive_(std::make_shared<SimpleSendWindow*>(this)) {
    changes_ = SimpleSendFromStore::observe(store, [this] { queueChanged(); });
}

SimpleSendWindow::~SimpleSendWindow() = default;

// Can run before the first show(), when view_ and window_ are still null.
void SimpleSendWindow::queueChanged() {
    if (view_) view_->refresh();
    if (SimpleSendFromStore::queued(store_) > 0) return;
    if (window_ && window_->isVisible()) {
        closingItself_ = true;
        window_->hide();
        closingItself_ = false;
    }
}

// started stays the same through the whole chain, while the connectedAt of each outcome is handed
// to the next check, so the waiting time is not counted afresh every round.
void SimpleSendWindow::presentWhenReady(std::int64_t started,
                                        std::optional<std::int64_t> connectedAt) {
    const auto outcome = SendReadiness::check(SimpleSendFromStore::readiness(store_), started,
                                              connectedAt, clock_());
    switch (outcome.step) {
        case SendReadiness::Step::stop:
            return;
        case SendReadiness::Step::show:
            show();
            return;
        case SendReadiness::Step::fallback:
            // The shell may have assigned an empty function, and calling one would throw.
            if (fallbackToPanel) fallbackToPanel();
            return;
        case SendReadiness::Step::wait:
            break;
    }
    // alive_ is the only lasting owner, so a check that comes due after the window's destruction
    // finds the pointer expired and ends the chain.
    std::weak_ptr<SimpleSendWindow*> weak = alive_;
    const auto seen = outcome.connectedAt;
    scheduler_.after(SendReadiness::kCheckEvery, [weak, started, seen] {
        if (auto self = weak.lock()) (*self)->presentWhenReady(started, seen);
    });
}

void SimpleSendWindow::show() {
    // The queue can empty during the wait; returning before willShow leaves the open panels alone.
    if (SimpleSendFromStore::queued(store_) == 0) return;
    if (willShow) willShow();
    if (!window_) {
        window_ =
            std::make_unique<FloatingWindow>(QString::fromUtf8(SimpleSend::Text::windowTitle));
        window_->setObjectName(QStringLiteral("SimpleSendWindow"));
        window_->onClose = [this] { closedByUser(); };
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        view_ = new SimpleSendView(store_, style_);
        column->addWidget(view_);
        window_->setDefaultButton(view_->sendButton());
        // Gives the new window its size before the first show, as the placement below needs its
        // width and height.
        window_->adjustSize();
    }
    window_->forgetInteraction();
    view_->cameOnScreen();
    const auto screen = SimplePlacement::screenUnderPointer(screens_);
    const QRect frame = window_->frameGeometry();
    const Point at = SimplePlacement::sendWindow({screens_.pointer().x, screens_.pointer().y},
                                                 screen, frame.width(), frame.height());
    window_->move(SimplePlacement::pixel(at.x), SimplePlacement::pixel(at.y));
    SimpleSendFromStore::refreshContacts(store_);
    window_->show();
    window_->raise();
    window_->activateWindow();
    // The frame may gain a title bar and borders only once shown, so the position is checked
    // again. A window placed to end at the screen's bottom edge would hang 30 px over it with a 30
    // px title bar added.
    const QRect shown = window_->frameGeometry();
    const Point again = SimplePlacement::reclamped(
        {double(shown.x()), double(shown.y()), double(shown.width()), double(shown.height())},
        screen);
    const QPoint target(SimplePlacement::pixel(again.x), SimplePlacement::pixel(again.y));
    if (target != shown.topLeft()) window_->move(target);
}

// Every queued intent is abandoned, the most recently claimed first; the count is taken first,
// so that a cancel that left the queue as it was cannot keep this going.
void SimpleSendWindow::closedByUser() {
    if (closingItself_) return;
    for (auto left = SimpleSendFromStore::queued(store_); left > 0; --left) {
        // Ends early when the queue empties sooner than counted. If three are queued and no cancel
        // takes effect, the loop still stops after three calls.
        if (SimpleSendFromStore::queued(store_) == 0) break;
        SimpleSendFromStore::cancelIntent(store_);
    }
}

}  // namespace omx
