/*
 * Wraps a top-level Qt window around a PanelRoot and offers it as a PanelSurface. An event filter
 * on the window turns shows, hides, moves and resizes into the two callbacks, so changes made by
 * the window manager are reported like the application's own. Content is built on the first open;
 * closing only hides the window.
 */
#include "app/qt/PanelWindow.h"

#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "platform/qt/QtScreens.h"

namespace omx {

namespace {

// Shows and hides, whoever makes them: the window manager may close the detached panel.
class VisibilityFilter final : public QObject {
public:
    VisibilityFilter(std::function<void()> changed, std::function<void()> moved)
        : changed_(std::move(changed)), moved_(std::move(moved)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) changed_();
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) moved_();
        // False lets the window handle the event as usual; the filter only watches.
        return false;
    }

private:
    std::function<void()> changed_;
    std::function<void()> moved_;
};

}  // namespace

PanelWindow::PanelWindow(Kind kind, const X11Desktops& desktops, ColorScheme scheme)
    : desktops_(desktops), window_(std::make_unique<QWidget>()), root_(new PanelRoot(scheme)) {
    Qt::WindowFlags flags = Qt::Tool | Qt::WindowStaysOnTopHint;
    if (kind == Kind::popover) {
        flags |= Qt::FramelessWindowHint;
        window_->setObjectName(QStringLiteral("PanelPopover"));
    } else {
        flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        window_->setObjectName(QStringLiteral("DetachedPanel"));
    }
    // Set while the window is still hidden, because changing the flags of a visible window hides
    // it.
    window_->setWindowFlags(flags);
    window_->setWindowTitle(QStringLiteral("Ombrix"));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes window_ the parent of root_, which was created without one; window_ then
    // deletes it, and root_ stays a plain pointer.
    layout->addWidget(root_, 0, Qt::AlignLeft | Qt::AlignTop);
    visibilityFilter_ = std::make_unique<VisibilityFilter>(
        [this] {
            if (onVisibilityChanged) onVisibilityChanged();
        },
        [this] {
            if (onFrameChanged) onFrameChanged();
        });
    window_->installEventFilter(visibilityFilter_.get());
}

PanelWindow::~PanelWindow() {
    // Runs before the members are destroyed, so events sent while the window goes no longer reach
    // the closures.
    window_->removeEventFilter(visibilityFilter_.get());
}

bool PanelWindow::isVisible() const {
    return window_->isVisible();
}

bool PanelWindow::onActiveDesktop() const {
    return desktops_.onCurrentDesktop(*window_);
}

Rect PanelWindow::frame() const {
    // Includes the title bar and borders, unlike the size given to setContentSize.
    const QRect outer = window_->frameGeometry();
    return Rect{static_cast<double>(outer.x()), static_cast<double>(outer.y()),
                static_cast<double>(outer.width()), static_cast<double>(outer.height())};
}

std::optional<ScreenInfo> PanelWindow::screen() const {
    const QScreen* screen = window_->screen();
    if (!screen) return std::nullopt;
    return QtScreens::info(*screen);
}

void PanelWindow::setContentSize(double width, double height) {
    window_->setFixedSize(qRound(width), qRound(height));
}

void PanelWindow::moveTo(const Point& topLeft) {
    window_->move(qRound(topLeft.x), qRound(topLeft.y));
}

void PanelWindow::open() {
    // The exchange empties buildContent before the call, so the content is built at most once,
    // even if building leads back here. It happens before show, so the window appears already
    // filled.
    if (auto build = std::exchange(buildContent, nullptr)) build();
    window_->show();
    window_->raise();
    window_->activateWindow();
    // The Escape shortcut of PanelRoot needs the focus within the root.
    root_->setFocus(Qt::ActiveWindowFocusReason);
}

void PanelWindow::close() {
    window_->hide();
}

}  // namespace omx
