/*
 * Drives two surfaces, a popover that is handed in and a detached panel made on first need and
 * kept after closing. show() first closes a panel left on another desktop, then sizes the
 * surfaces, lets the store refresh, and opens the popover or falls back to showDetached(). Frames
 * can change after a window is shown, so timers clamp the popover again and a settling period lets
 * detachedFrameChanged() correct the detached panel's place.
 */
#include "app/PanelWindows.h"

#include "app/PanelPlacement.h"

namespace omx {

PanelWindows::PanelWindows(Scheduler& scheduler, const Screens& screens, PanelSurface& popover,
                           std::function<std::unique_ptr<PanelSurface>()> makeDetached, Hooks hooks)
    : scheduler_(scheduler)
    , screens_(screens)
    , popover_(popover)
    , makeDetached_(std::move(makeDetached))
    , hooks_(std::move(hooks)) {}

PanelWindows::~PanelWindows() {
    // The timers' callbacks hold this and must not run after it is gone.
    for (auto& reclamp : reclamps_)
        reclamp.cancel();
    settled_.cancel();
}

void PanelWindows::show() {
    // A panel open on another desktop still counts as visible, so without this the next line would
    // return and nothing would appear here.
    leaveOtherDesktops();
    if (popoverShown() || detachedVisible()) return;
    // This comes before placing, because the metrics read further down for the popover's frame are
    // the ones it may set.
    applyPanelSize();
    if (hooks_.willShow) hooks_.willShow();
    // Asked once: each answer is a question to the tray.
    const TrayPresence tray = hooks_.tray();
    // A tray that keeps the icon's place to itself gives nothing to hang the popover from.
    if (!statusItemIsVisible(tray, screens_.screens()) || !tray.geometry ||
        tray.geometry->isEmpty()) {
        showDetached();
        return;
    }
    const Rect& icon = *tray.geometry;
    const auto all = screens_.screens();
    const auto pointerScreen = PanelPlacement::screenUnderPointer(screens_);
    const auto iconScreen =
        PanelPlacement::screenAt(all, {icon.x + icon.width / 2, icon.y + icon.height / 2});
    // The popover is given up only when both screens are known and differ; if either is unknown,
    // it still opens at the icon.
    if (pointerScreen && iconScreen && *pointerScreen != *iconScreen) {
        showDetached();
        return;
    }
    const PanelMetrics metrics = hooks_.metrics();
    const Rect visible = iconScreen ? iconScreen->visibleFrame : Rect{};
    const Rect frame =
        PanelPlacement::popoverFrame(icon, metrics.outerWidth(), metrics.outerHeight(), visible);
    popover_.moveTo({frame.x, frame.y});
    popover_.open();
}

void PanelWindows::toggle() {
    // Asked first, since a panel on another desktop is also visible: the toggle brings it here
    // instead of closing it there.
    if (openOnAnotherDesktop()) {
        show();
        return;
    }
    if (popoverShown()) {
        popover_.close();
        return;
    }
    if (detachedVisible()) {
        detached_->close();
        return;
    }
    show();
}

void PanelWindows::showDetached() {
    if (!detached_) {
        detached_ = makeDetached_();
        const PanelMetrics metrics = hooks_.metrics();
        // applyPanelSize() passes over a detached panel that does not exist yet, so a new one gets
        // its first size here.
        detached_->setContentSize(metrics.outerWidth(), metrics.outerHeight());
    }
    const auto screen = PanelPlacement::screenUnderPointer(screens_);
    // The width is read at each call because the panel is aligned to the right: with the area
    // ending at 1920, a width of 400 gives x = 1508, and 410 gives 1498. It must be called only
    // when there is a screen.
    const auto place = [this, screen] {
        detached_->moveTo(
            PanelPlacement::detachedTopLeft(screen->visibleFrame, detached_->frame().width));
    };
    if (screen) place();
    const double width = detached_->frame().width;
    detached_->open();
    // A window's decorations are known only once it is shown the first time, and a
    // reparenting window manager tells their size a moment later still.
    if (!screen) return;
    if (detached_->frame().width != width) place();
    // While settlingOn_ is set, detachedFrameChanged() may place the panel again; the timer ends
    // that after 3 s.
    settlingOn_ = screen;
    settlingWidth_ = detached_->frame().width;
    settled_ = scheduler_.after(kFrameSettle, [this] { settlingOn_.reset(); });
}

void PanelWindows::detachedFrameChanged() {
    if (!settlingOn_ || !detachedVisible()) return;
    const double width = detached_->frame().width;
    // A move alone keeps the width, so neither the moveTo below nor a user dragging the panel
    // leads to another placement.
    if (width == settlingWidth_) return;
    settlingWidth_ = width;
    detached_->moveTo(PanelPlacement::detachedTopLeft(settlingOn_->visibleFrame, width));
}

void PanelWindows::applyPanelSize() {
    std::optional<ScreenInfo> screen;
    // The height limit comes from the screen the popover is on while it is shown, else from the
    // detached panel's, with the pointer's screen as the fallback for both.
    if (popoverShown()) {
        screen = popover_.screen();
        if (!screen) screen = PanelPlacement::screenUnderPointer(screens_);
    } else {
        if (detached_) screen = detached_->screen();
        if (!screen) screen = PanelPlacement::screenUnderPointer(screens_);
    }
    const std::optional<double> visibleHeight =
        screen ? std::optional<double>(screen->visibleFrame.height) : std::nullopt;
    const PanelMetrics metrics = PanelMetrics::make(hooks_.textScale(), visibleHeight);
    if (!(metrics == hooks_.metrics())) hooks_.setMetrics(metrics);

    popover_.setContentSize(metrics.outerWidth(), metrics.outerHeight());
    if (detached_) {
        // Settling ends here, or the width change made by the new size would send a panel the user
        // has moved back to the corner.
        settlingOn_.reset();
        const Rect before = detached_->frame();
        detached_->setContentSize(metrics.outerWidth(), metrics.outerHeight());
        // The top edge returns to where it was before the resize, while x is taken as the resize
        // left it; the clamp then corrects both.
        detached_->moveTo({detached_->frame().x, before.y});
        keepFullyVisible(*detached_);
    }
    if (popoverShown()) {
        // The popover may settle its new frame late, as a window manager does.
        reclamps_[0] = scheduler_.after(kFirstReclamp, [this] { keepFullyVisible(popover_); });
        reclamps_[1] = scheduler_.after(kSecondReclamp, [this] { keepFullyVisible(popover_); });
    }
}

void PanelWindows::keepFullyVisible(PanelSurface& surface) const {
    auto screen = surface.screen();
    if (!screen) screen = PanelPlacement::screenUnderPointer(screens_);
    if (!screen) return;
    const Rect frame = surface.frame();
    const Rect moved = PanelPlacement::keepFullyVisible(frame, screen->visibleFrame);
    if (moved.x != frame.x || moved.y != frame.y) surface.moveTo({moved.x, moved.y});
}

bool PanelWindows::isOpen() const {
    return popoverShown() || detachedVisible();
}

bool PanelWindows::openOnAnotherDesktop() const {
    if (popoverShown() && !popover_.onActiveDesktop()) return true;
    return detachedVisible() && !detached_->onActiveDesktop();
}

void PanelWindows::leaveOtherDesktops() {
    if (popoverShown() && !popover_.onActiveDesktop()) popover_.close();
    if (detachedVisible() && !detached_->onActiveDesktop()) detached_->close();
}

void PanelWindows::close() {
    if (popoverShown()) popover_.close();
    if (detached_) detached_->close();
}

void PanelWindows::setPinned(bool pinned) {
    pinned_ = pinned;
}

void PanelWindows::applicationDeactivated() {
    // Only the popover reacts; a visible detached panel stays open whether pinned or not.
    if (!pinned_ && popoverShown()) popover_.close();
}

void PanelWindows::desktopChanged() {
    // show() closes the panel on the other desktop and chooses the surface anew, so a popover may
    // come back as the detached panel.
    if (pinned_ && openOnAnotherDesktop()) show();
}

void PanelWindows::reopen() {
    if (!isOpen()) show();
}

void PanelWindows::pickerWillOpen() {
    // Read before close(), after which the answer would be false.
    openBeforePicker_ = isOpen();
    close();
}

void PanelWindows::pickerDidClose() {
    if (openBeforePicker_) show();
    openBeforePicker_ = false;
}

}  // namespace omx
