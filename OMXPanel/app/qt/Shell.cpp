#include "app/qt/Shell.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <cstdio>

#include "app/qt/StatusIcons.h"
#include "store/PanelStore.h"

namespace omx {

// quit_ and sendUrls_ are built from hooks_, so hooks_ must stay declared before them in the
// class: members are initialised in declaration order, not in the order written here.
Shell::Shell(Scheduler& scheduler, NotificationCenter& notifications, Appearance& appearance,
             PanelLog& log, const Bundle& bundle, Hooks hooks)
    : scheduler_(scheduler)
    , notifications_(notifications)
    , appearance_(appearance)
    , log_(log)
    , bundle_(bundle)
    , hooks_(std::move(hooks))
    , quit_(hooks_.quit)
    , sendUrls_(
          notifications, hooks_.simpleMode, hooks_.composeWhenReady,
          [this](const std::string& line) { log_.write(line); }, hooks_.tellLeftOut) {
    appearanceChanges_ = appearance_.observe([this] { applyAppearance(); });
}

Shell::~Shell() = default;

// Runs the operation from the event loop instead of inside the caller's event handler. The
// QPointer turns null if the shell is destroyed before the task runs, and a request made before
// createPopover finds no panel_; in both cases nothing happens.
void Shell::postToPanel(void (PanelWindows::*operation)()) {
    QPointer<Shell> self(this);
    scheduler_.post([self, operation] {
        if (self && self->panel_) ((*self->panel_).*operation)();
    });
}

void Shell::createStatusItem() {
    statusItem_ = std::make_unique<StatusItem>(appearance_);
    log_.write("started (build " + bundle_.info("CFBundleVersion").value_or("?") + ")");
    StatusDropView& drop = statusItem_->dropView();
    drop.onEnter = [this] { postToPanel(&PanelWindows::show); };
    drop.onDrop = [this](std::vector<std::string> paths) {
        hooks_.compose(std::move(paths), "drop");
    };
    drop.onClick = [this] { postToPanel(&PanelWindows::toggle); };
    statusItem_->onOpen = [this] { postToPanel(&PanelWindows::show); };
    statusItem_->onQuit = [this] { quit_.request(); };
    statusItem_->onPresenceChanged = [this] { iconMayHaveMoved(); };
    if (statusItemShown) statusItemShown();
}

std::unique_ptr<PanelWindow> Shell::makeWindow(PanelWindow::Kind kind) {
    auto window = std::make_unique<PanelWindow>(kind, desktops_, appearance_.scheme());
    PanelRoot& root = window->root();
    root.setMetrics(hooks_.metrics());
    // This closure and onClose use panel_ unchecked. createPopover makes the popover before
    // panel_, so nothing may pin or close that window until createPopover has finished.
    root.onPin = [this](bool pinned) { panel_->setPinned(pinned); };
    root.onQuit = [this] { quit_.request(); };
    root.onClose = [this] { panel_->close(); };
    window->onVisibilityChanged = panelEvents_.visibilityChanged;
    if (kind == PanelWindow::Kind::detached) {
        window->onFrameChanged = [this] {
            if (panel_) panel_->detachedFrameChanged();
        };
    }
    // Without the hook the root keeps its empty content. The closure may hold root by reference
    // because it is stored in the window that owns that root.
    if (hooks_.buildPanel) {
        window->buildContent = [this, &root] { hooks_.buildPanel(root); };
    }
    return window;
}

void Shell::createPopover(PanelEvents events) {
    // Stored before makeWindow is called, which copies visibilityChanged into the window;
    // afterwards the popover would get an empty callback.
    panelEvents_ = std::move(events);
    popover_ = makeWindow(PanelWindow::Kind::popover);
    PanelWindows::Hooks hooks{
        .tray = [this] { return statusItem_ ? statusItem_->freshPresence() : TrayPresence{}; },
        .textScale = hooks_.textScale,
        .metrics = hooks_.metrics,
        .setMetrics =
            [this](const PanelMetrics& metrics) {
                // The new metrics are stored first, so a detached window made from now on reads
                // the same values that showMetrics gives to the existing ones.
                hooks_.setMetrics(metrics);
                showMetrics(metrics);
            },
        .willShow = panelEvents_.willShow};
    panel_ = std::make_unique<PanelWindows>(
        scheduler_, screens_, *popover_,
        [this]() -> std::unique_ptr<PanelSurface> {
            // Called when PanelWindows wants the detached panel. makeWindow reads the metrics and
            // scheme at that moment, so a late window needs no catching up.
            return makeWindow(PanelWindow::Kind::detached);
        },
        std::move(hooks));
    const PanelMetrics metrics = hooks_.metrics();
    // makeWindow has sized only the root; the window around it needs its own size.
    popover_->setContentSize(metrics.outerWidth(), metrics.outerHeight());
}

void Shell::observePanelRequests() {
    panelRequests_ = notifications_.observe(PanelStore::kWantsPanelOpen,
                                            [this] { postToPanel(&PanelWindows::show); });
}

void Shell::observeDesktopsAndActivation() {
    desktops_.onChange = [this] { postToPanel(&PanelWindows::desktopChanged); };
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Every state other than active counts as deactivation. It is passed on directly,
                // not posted like the panel requests.
                if (state == Qt::ApplicationActive) {
                    if (hooks_.becameActive) hooks_.becameActive();
                } else if (panel_) {
                    panel_->applicationDeactivated();
                }
            });
}

void Shell::registerHotKey() {
    hotKey_.registerHotKey(kHotKeyCode, kHotKeyModifiers,
                           [this] { postToPanel(&PanelWindows::toggle); });
}

bool Shell::statusItemIsVisible() const {
    // Before createStatusItem a default TrayPresence is judged instead.
    return omx::statusItemIsVisible(statusItem_ ? statusItem_->presence() : TrayPresence{},
                                    screens_.screens());
}

void Shell::scheduleVisibilityCheck(bool hidden) {
    IconVisibilityCheck::Hooks hooks{
        .isVisible = [this] { return statusItemIsVisible(); },
        .iconFrame =
            [this] {
                const auto presence = statusItem_ ? statusItem_->presence() : TrayPresence{};
                return presence.geometry.value_or(Rect{});
            },
        .print =
            [](const std::string& line) {
                std::fputs((line + "\n").c_str(), stdout);
                // Output to a pipe or file is buffered, so without the flush a reader would see
                // the line much later.
                std::fflush(stdout);
            },
        .log = [this](const std::string& line) { log_.write(line); },
        .showStandIn = [this] { showStandIn(); },
        .withdrawStandIn =
            [this] {
                if (dockIcon_) dockIcon_->hide();
            },
        .simpleMode = hooks_.simpleMode,
        .show =
            [this] {
                if (panel_) panel_->show();
            },
        .hotKey = [this] { return hotKey_.grabbed(); },
        .changesAreTold = [this] { return statusItem_ && statusItem_->watchesIconWindow(); }};
    // The check must exist before the screens are watched, as iconMayHaveMoved does nothing
    // without it.
    visibilityCheck_.emplace(scheduler_, std::move(hooks));
    watchScreenFrames();
    visibilityCheck_->schedule(hidden);
}

void Shell::iconMayHaveMoved() {
    // The status item can report a change before scheduleVisibilityCheck has run; such reports are
    // dropped.
    if (visibilityCheck_) visibilityCheck_->changed();
}

// Whether the icon is on a screen follows the screens' frames too.
void Shell::watchScreenFrames() {
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &Shell::iconMayHaveMoved);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A screen plugged in later needs its own geometryChanged connection, and its arrival alone
    // may already change whether the icon can be seen. The lambda keeps a copy of watch, which is
    // a local.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        iconMayHaveMoved();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &Shell::iconMayHaveMoved);
}

void Shell::showStandIn() {
    if (!dockIcon_) {
        const QIcon icon(QPixmap::fromImage(StatusIcons::dockIcon()));
        QApplication::setWindowIcon(icon);
        dockIcon_ = std::make_unique<DockIconWindow>();
        dockIcon_->onOpen = [this] { postToPanel(&PanelWindows::reopen); };
    }
    dockIcon_->show();
}

// Windows made later take the appearance current then; those that exist follow it here,
// shown or not.
void Shell::applyAppearance() {
    const ColorScheme scheme = appearance_.scheme();
    if (popover_) popover_->root().setScheme(scheme);
    if (auto* window = detached()) window->root().setScheme(scheme);
}

void Shell::refreshStatus() {
    // Each call compares with the last state shown, so calling this often is cheap: with title and
    // attention unchanged, neither tooltip nor icon is touched.
    if (!statusItem_) return;
    const auto refresh = iconState_.refresh(hooks_.statusTitle(), hooks_.needsAttention());
    if (refresh.toolTip) statusItem_->setToolTip(*refresh.toolTip);
    if (refresh.redraw) statusItem_->setAttention(*refresh.redraw);
}

void Shell::applyPanelSize() {
    if (panel_) panel_->applyPanelSize();
}

bool Shell::isPanelVisible() const {
    // False as well before createPopover has made panel_.
    return panel_ && panel_->isOpen();
}

void Shell::pickerWillOpen() {
    if (panel_) panel_->pickerWillOpen();
}

void Shell::pickerDidClose() {
    if (panel_) panel_->pickerDidClose();
}

void Shell::openUrls(const std::vector<std::string>& urls) {
    sendUrls_.open(urls);
}

void Shell::handle(const InstanceMessage& message) {
    // The URLs go first; the reopening is posted and so runs after openUrls has returned.
    openUrls(message.urls());
    if (message.reopens()) postToPanel(&PanelWindows::reopen);
}

void Shell::showMetrics(const PanelMetrics& metrics) {
    if (popover_) popover_->root().setMetrics(metrics);
    if (auto* window = detached()) window->root().setMetrics(metrics);
}

PanelWindow* Shell::detached() const {
    // The cast relies on the factory in createPopover, which makes each detached surface with
    // makeWindow. A factory returning another PanelSurface type would break it. The result is null
    // until there is a detached panel.
    return panel_ ? static_cast<PanelWindow*>(panel_->detached()) : nullptr;
}

void Shell::requestQuit() {
    // Uses request(), as the status item and the panels do, not the requestWithoutAsking() that
    // main calls for signals and the session's end.
    quit().request();
}

}  // namespace omx
