/*
 * Shows hover captions painted inside the panel in place of Qt's tool tips. HoverTips watches the
 * application's events, finds the marked widget under the mouse and reports its tip and position,
 * in unscaled points, to the state's pointer. HoverTipOverlay observes a pointer and fades its
 * caption in or out over the panel. While the state is disabled, the filter does nothing and the
 * marked widgets carry ordinary tool tips built from their help text.
 */
#include "kit/qt/HoverTips.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "kit/PanelMetrics.h"
#include "kit/qt/TextLabel.h"

namespace omx {
namespace {

constexpr const char* kTip = "omxHoverTip";
constexpr const char* kHelp = "omxHoverHelp";
constexpr FontSpec kCaptionFont{12, FontWeight::regular, false, 0};

Rect toRect(const QRectF& r) {
    return Rect{r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

HoverTips::HoverTips(HoverTipState& state, const ViewStyle& style, QWidget* panel)
    : QObject(panel), state_(state), style_(style), panel_(panel) {
    // Moves over children reach no one without mouse tracking, but they do pass the
    // application's event filters.
    qApp->installEventFilter(this);
    enabledChanged_ = state_.observe([this] {
        // Forgetting the target makes the next hover after enabling start afresh.
        if (!state_.enabled()) current_ = nullptr;
        applyToolTips();
    });
}

HoverTips::~HoverTips() {
    qApp->removeEventFilter(this);
}

// Tip and help are stored as dynamic properties on the target, so they vanish with it and need no
// table here. The tool tip stays empty while captions are enabled, so that Qt does not show a
// second one.
void HoverTips::attach(QWidget* target, std::string_view tip, std::string_view help) {
    target->setProperty(kTip, toQString(tip));
    target->setProperty(kHelp, toQString(help));
    target->setToolTip(state_.enabled() ? QString() : toolTipText(help));
}

void HoverTips::applyToolTips() {
    if (!panel_) return;
    for (auto* widget : panel_->findChildren<QWidget*>()) {
        const QVariant help = widget->property(kHelp);
        // Only widgets that went through attach carry the property; tool tips set elsewhere stay
        // untouched.
        if (!help.isValid()) continue;
        widget->setToolTip(state_.enabled() ? QString()
                                            : toolTipText(help.toString().toStdString()));
    }
}

// Climbs from the receiver to the nearest marked widget, so an icon inside a marked button yields
// the button. The panel is tested before the walk stops, so it can carry a tip too.
QWidget* HoverTips::targetAt(QObject* receiver) const {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || !panel_ || (widget != panel_ && !panel_->isAncestorOf(widget))) return nullptr;
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(kTip).isValid()) return widget;
        if (widget == panel_) break;
    }
    return nullptr;
}

// Works in global coordinates and gives nothing while the panel is hidden. The screen's available
// area leaves out the likes of task bars.
std::optional<Rect> HoverTips::onScreen() const {
    if (!panel_ || !panel_->isVisible()) return std::nullopt;
    const QRectF frame(panel_->mapToGlobal(QPoint(0, 0)), QSizeF(panel_->size()));
    const QScreen* screen = panel_->screen() ? panel_->screen() : QGuiApplication::primaryScreen();
    std::optional<Rect> area;
    if (screen) area = toRect(QRectF(screen->availableGeometry()));
    return onScreenPart(toRect(frame), area, PanelMetrics::logicalWidth);
}

// Leaves the old target before entering a new one; a null target only leaves. Moves within the
// same target still report the new position.
void HoverTips::hover(QWidget* target, QPointF globalPosition) {
    if (target != current_ && current_) endHover();
    if (!target) return;
    current_ = target;
    // Kept as a copy, so that endHover names the same tip to the pointer even if the property has
    // changed since.
    currentTip_ = target->property(kTip).toString().toStdString();
    const QPointF local = panel_->mapFromGlobal(globalPosition);
    const double scale = style_.scale();
    // Pixels are divided by the scale: at 1.5, a mouse 150 pixels into the panel is reported at
    // 100.
    state_.pointer().move(currentTip_, Point{local.x() / scale, local.y() / scale}, onScreen());
}

void HoverTips::endHover() {
    if (!current_) return;
    current_ = nullptr;
    state_.pointer().leave(currentTip_);
}

bool HoverTips::eventFilter(QObject* watched, QEvent* event) {
    if (!state_.enabled() || !panel_) return false;
    switch (event->type()) {
        case QEvent::MouseMove: {
            // An application filter also sees events sent to window objects that are not widgets.
            if (!watched->isWidgetType()) break;
            auto* move = static_cast<QMouseEvent*>(event);
            hover(targetAt(watched), move->globalPosition());
            break;
        }
        case QEvent::Enter: {
            if (!watched->isWidgetType()) break;
            auto* enter = static_cast<QEnterEvent*>(event);
            hover(targetAt(watched), enter->globalPosition());
            break;
        }
        case QEvent::Leave:
            // Leaving a child does not count: the enter or move that follows settles the new
            // target. Only leaving the panel or its window ends the hover here.
            if (watched == panel_ || watched == panel_->window()) endHover();
            break;
        case QEvent::MouseButtonRelease:
            if (targetAt(watched)) state_.pointer().dismiss();
            break;
        default:
            break;
    }
    // The filter only watches; returning false lets the widgets receive their events as usual.
    return false;
}

HoverTipOverlay::HoverTipOverlay(HoverTipPointer& pointer, const ViewStyle& style,
                                 Scheduler& scheduler, QWidget* panel)
    : QWidget(panel), pointer_(pointer), style_(style), scheduler_(scheduler) {
    // The overlay covers the whole panel, so without this it would take the clicks and moves meant
    // for the widgets below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(panel->rect());
    panel->installEventFilter(this);
    raise();
    changed_ = pointer_.observe([this] { pointerChanged(); });
}

HoverTipOverlay::~HoverTipOverlay() {
    // The repeating callback captures this and must not fire after the overlay is gone.
    fade_.cancel();
}

void HoverTipOverlay::pointerChanged() {
    // The last text is kept when the pointer's text goes away, because the fade-out still has to
    // paint it.
    if (pointer_.text()) shown_ = pointer_.text();
    target_ = pointer_.text() ? kFadeSteps : 0;
    // A fade already running is not restarted. It picks up the new target at its next step, so a
    // caption that returns halfway brightens from where it is.
    if (level_ != target_ && !fade_.active()) {
        fade_ = scheduler_.every(fadeTime / kFadeSteps, [this] { fadeStep(); });
    }
    raise();
    update();
}

void HoverTipOverlay::fadeStep() {
    level_ += target_ > level_ ? 1 : -1;
    if (level_ == target_) {
        fade_.cancel();
        // Only now, fully faded out, is the text no longer needed.
        if (level_ == 0) shown_.reset();
    }
    update();
}

bool HoverTipOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // A child added later would otherwise lie above the caption.
        if (event->type() == QEvent::ChildAdded) raise();
    }
    return false;
}

std::optional<HoverTipOverlay::Layout> HoverTipOverlay::layout() const {
    if (!shown_) return std::nullopt;
    const QString caption = toQString(*shown_);
    const double scale = style_.scale();
    const auto placement = placeCaption(pointer_.location(), pointer_.visible());
    const QFontMetricsF metrics(style_.font(kCaptionFont));
    // Placement works in points but the font metrics in pixels, so the limit is scaled up here and
    // the measured size scaled down again below.
    const qreal limit = placement.widthLimit * scale;
    const QRectF textBounds =
        metrics.boundingRect(QRectF(0, 0, limit, 1e6), Qt::AlignLeft | Qt::TextWordWrap, caption);
    // The 20 and 14 are the padding of 10 at each side and 7 above and below, taken off again for
    // the text rectangle. At scale 2, a text 150.3 pixels wide asks for 151 / 2 + 20 = 95.5
    // points.
    const double width = std::ceil(textBounds.width()) / scale + 20;
    const double height = std::ceil(textBounds.height()) / scale + 14;
    const Rect frame = placement.frame(width, height);
    const QRectF pixels(frame.x * scale, frame.y * scale, frame.width * scale,
                        frame.height * scale);
    return Layout{pixels, pixels.adjusted(10 * scale, 7 * scale, -10 * scale, -7 * scale), caption};
}

QRectF HoverTipOverlay::captionRect() const {
    const auto l = layout();
    return l ? l->frame : QRectF();
}

void HoverTipOverlay::paintEvent(QPaintEvent*) {
    const auto l = layout();
    if (!l || level_ == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const qreal radius = style_.len(8);
    // A soft shadow, a point down: rings of falling opacity stand in for the blur.
    const QRectF shadow = l->frame.translated(0, style_.len(1));
    painter.setPen(Qt::NoPen);
    // Drawn from the widest ring inwards. Each has an alpha of 11, and they add up where they
    // overlap, so the shadow darkens towards the caption. The widest reaches 2 points beyond the
    // frame.
    for (int ring = 4; ring >= 1; --ring) {
        const qreal grow = style_.len(ring);
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(255 * 0.18 / 4)));
        painter.drawRoundedRect(shadow.adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2),
                                radius + grow / 2, radius + grow / 2);
    }
    const qreal pen = style_.len(1);
    QPainterPath shape;
    // Inset by half the pen, because a stroke is centred on its path and would otherwise spill
    // over the frame.
    shape.addRoundedRect(l->frame.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius, radius);
    painter.fillPath(shape, style_.color(Tokens::tipBg));
    painter.strokePath(shape, QPen(style_.color(Tokens::tipLine), pen));
    painter.setPen(style_.color(Tokens::tipInk));
    painter.setFont(style_.font(kCaptionFont));
    // Wraps with the font and word-wrap flag used for measuring, so the lines break as layout
    // counted them.
    painter.drawText(l->text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, l->caption);
}

}  // namespace omx
