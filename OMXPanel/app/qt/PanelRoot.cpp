/*
 * Holds the content of one panel window and keeps its size, style and pin state in step. Metrics
 * and scheme changes go to the shared style first and then to the panel view, if there is one.
 * User actions leave through onPin, onQuit and onClose.
 */
#include "app/qt/PanelRoot.h"

#include <QShortcut>

#include "kit/Tokens.h"
#include "kit/qt/ViewStyle.h"
#include "panel/qt/PanelView.h"

namespace omx {

PanelRoot::PanelRoot(ColorScheme scheme, QWidget* parent)
    : QWidget(parent), style_(1.0, scheme), content_(new QWidget(this)) {
    setObjectName(QStringLiteral("PanelRoot"));
    content_->setObjectName(QStringLiteral("PanelContent"));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is on this widget or on one inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (onClose) onClose();
    });
    setFocusPolicy(Qt::StrongFocus);
    style_.setBackground(content_, Tokens::panel);
    setMetrics(metrics_);
}

void PanelRoot::setPinned(bool pinned) {
    // Stopping on an unchanged value ends the round trip when onPin leads back to this method.
    if (pinned == pinned_) return;
    pinned_ = pinned;
    if (view_) view_->refreshPin();
    if (onPin) onPin(pinned);
}

void PanelRoot::setMetrics(const PanelMetrics& metrics) {
    metrics_ = metrics;
    style_.apply(this, metrics.scale, style_.scheme());
    if (view_) view_->setMetrics(metrics);
    content_->setGeometry(0, 0, qRound(metrics.outerWidth()), qRound(metrics.outerHeight()));
    setFixedSize(content_->size());
}

void PanelRoot::setScheme(ColorScheme scheme) {
    if (scheme == style_.scheme()) return;
    style_.apply(this, metrics_.scale, scheme);
    if (view_) view_->refresh();
}

void PanelRoot::showPanel(PanelContext& context) {
    PanelView::Frame frame{[this] { return pinned_; }, [this](bool pinned) { setPinned(pinned); },
                           [this] {
                               if (onQuit) onQuit();
                           },
                           [this] {
                               if (onClose) onClose();
                           }};
    auto* view = new PanelView(context, style_, metrics_, std::move(frame), this);
    // content_ and view_ name the same widget from here on, so a further call deletes the old view
    // here.
    delete content_;
    content_ = view_ = view;
    setMetrics(metrics_);
    // A child added to a parent that is already visible stays hidden until shown explicitly.
    view_->show();
}

}  // namespace omx
