/*
 * Shows the store's settled notices and open alerts as two keyed columns with a toggle below them.
 * Each store change and each click on the toggle runs the same refresh, which reads the queue
 * again, asks the alerts model how many banners to show, and syncs both columns to the result. The
 * widget's visibility combines what its owner asked for with whether there is anything to show,
 * and the two are stored apart so that neither overwrites the other.
 */
#include "send/qt/AlertQueue.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/ButtonLook.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "platform/Scheduler.h"
#include "send/AlertsFromStore.h"
#include "send/BannerModel.h"
#include "send/qt/IncomingBanner.h"
#include "send/qt/RemoteCollisionBanner.h"

namespace omx {

namespace {

// A settled notice: its whole rectangle takes the click, and its text wraps.
class SettledRow : public QAbstractButton {
public:
    explicit SettledRow(const ViewStyle& style) : style_(style) {
        row_ = new QHBoxLayout(this);
        style.setMargins(row_, 0);
        style.setSpacing(row_, 6);
        row_->setAlignment(Qt::AlignTop);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The content lets the mouse through, so a press on an icon or on the text lands on the button
    // itself. A plain addWidget() on the row would leave a spot that may not react.
    void add(QWidget* content, int stretch = 0) {
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        row_->addWidget(content, stretch, Qt::AlignTop);
    }

protected:
    // Paints just the press fill; the icons and the text are child widgets, which Qt draws on top
    // afterwards.
    void paintEvent(QPaintEvent*) override {
        const double opacity = pressFillOpacity(isDown());
        if (opacity <= 0) return;
        QPainter painter(this);
        paintRoundedBox(
            painter, style_, QRectF(rect()),
            BoxLook{.fill = Tokens::accent, .fillOpacity = opacity, .radius = kButtonRadius});
    }

private:
    const ViewStyle& style_;
    QHBoxLayout* row_;
};

}  // namespace

AlertQueue::AlertQueue(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                       HoverTips& tips, QWidget* parent)
    : QWidget(parent), store_(store), scheduler_(scheduler), style_(style), tips_(tips) {
    setObjectName(QStringLiteral("AlertQueue"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 8);
    auto* settled = new QWidget;
    settledColumn_ = new QVBoxLayout(settled);
    style.setMargins(settledColumn_, 0);
    style.setSpacing(settledColumn_, 8);
    column->addWidget(settled);
    auto* banners = new QWidget;
    bannerColumn_ = new QVBoxLayout(banners);
    style.setMargins(bannerColumn_, 0);
    style.setSpacing(bannerColumn_, 8);
    column->addWidget(banners);
    // Each keyed column gets a layout of its own, so syncing the notices cannot disturb the order
    // of the banners.
    settledRows_ = std::make_unique<KeyedColumn<QWidget>>(settledColumn_);
    banners_ = std::make_unique<KeyedColumn<QWidget>>(bannerColumn_);

    toggle_ = new PressButton(style);
    toggle_->setObjectName(QStringLiteral("AlertToggle"));
    toggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    toggle_->row()->setSpacing(style.px(4));
    toggle_->row()->addStretch(1);
    chevron_ = new SymbolIcon(style, Symbol::chevronDown, FontSpec{9, FontWeight::semibold},
                              Tokens::muted);
    toggle_->addContent(chevron_);
    toggleLabel_ = new TextLabel(style, Tokens::mono, Tokens::muted);
    toggle_->addContent(toggleLabel_);
    toggle_->row()->addStretch(1);
    // The flipped value is only a wish: refresh() passes it through alerts::expandedAfter() before
    // using it.
    connect(toggle_, &QAbstractButton::clicked, this, [this] {
        expanded_ = !expanded_;
        refresh();
    });
    column->addWidget(toggle_);

    changes_ = AlertsFromStore::observe(store, [this] { refresh(); });
    refresh();
}

// Also reached through show() and hide(), which call this virtual method in Qt. For example,
// setVisible(true) on an empty queue keeps it hidden but leaves wanted_ true, so the refresh that
// brings the first alert shows it.
void AlertQueue::setVisible(bool visible) {
    wanted_ = visible;
    QWidget::setVisible(visible && !empty_);
}

void AlertQueue::refresh() {
    const auto input = AlertsFromStore::queue(store_);
    // Compares the old count with the new one, so it has to run before alerts_ is replaced on the
    // next line.
    expanded_ = alerts::expandedAfter(expanded_, alerts_.size(), input.alerts.size());
    alerts_ = input.alerts;
    const alerts::Layout shown = alerts::layout(alerts_.size(), expanded_);

    std::vector<std::pair<std::string, SettledAlert>> notices;
    for (const auto& notice : input.settled) {
        notices.emplace_back(notice.id, notice);
    }
    // The updater is empty: while a notice keeps its id, its row keeps the text it was built with.
    settledRows_->sync<SettledAlert>(
        notices, [this](const SettledAlert& n) { return makeSettledRow(n); },
        [](QWidget&, const SettledAlert&) {});

    std::vector<std::pair<std::string, alerts::Alert>> banners;
    // Banners are taken from the front of alerts_. With three alerts and shown.banners equal to 1,
    // only alerts_[0] gets a banner and shown_ holds just its id. The loop relies on the layout
    // never asking for more banners than there are alerts.
    shown_.clear();
    for (std::size_t i = 0; i < shown.banners; ++i) {
        banners.emplace_back(alerts_[i].id(), alerts_[i]);
        shown_.push_back(alerts_[i].id());
    }
    // The casts hold because makeBanner() chooses the widget type by the same request() test. An
    // id must therefore never change from a request to a collision while its banner is kept.
    banners_->sync<alerts::Alert>(
        banners, [this](const alerts::Alert& a) { return makeBanner(a); },
        [](QWidget& widget, const alerts::Alert& a) {
            if (const auto* r = a.request()) {
                auto& b = static_cast<IncomingBanner&>(widget);
                b.setRequest(*r);
                b.refresh();
            } else {
                static_cast<RemoteCollisionBanner&>(widget).setCollision(*a.collision());
            }
        });
    // An empty holder is hidden as a whole; left visible, it would still cost the outer column its
    // spacing of 8.
    settledColumn_->parentWidget()->setVisible(!input.settled.empty());
    bannerColumn_->parentWidget()->setVisible(shown.banners > 0);

    toggle_->setVisible(shown.toggle);
    chevron_->setSymbol(shown.toggleUp ? Symbol::chevronUp : Symbol::chevronDown);
    toggleLabel_->setPlainText(shown.toggleText);
    toggle_->setAccessibleName(toQString(shown.toggleText));

    // The qualified QWidget::setVisible() below goes past this class's override, which would store
    // the result in wanted_. An empty queue would then set wanted_ to false, and the next alert
    // would stay hidden.
    empty_ = alerts_.empty() && input.settled.empty();
    // Not yet placed: showing it now would open it as a window of its own.
    if (parentWidget()) QWidget::setVisible(wanted_ && !empty_);
}

// An alert must carry a request or a collision: without a request, collision() is dereferenced
// unchecked.
QWidget* AlertQueue::makeBanner(const alerts::Alert& alert) {
    if (const auto* r = alert.request()) {
        // A banner that comes back starts from its defaults, an hour from now.
        const double laterAt = static_cast<double>(scheduler_.now() + banner::kLaterDefaultMillis);
        return new IncomingBanner(store_, scheduler_, style_, tips_, *r, laterAt);
    }
    return new RemoteCollisionBanner(store_, style_, *alert.collision());
}

QWidget* AlertQueue::makeSettledRow(const SettledAlert& notice) {
    auto* row = new SettledRow(style_);
    row->setObjectName(QStringLiteral("SettledRow"));
    auto* turn = new SymbolIcon(style_, Symbol::arrowUturnDown, FontSpec{9}, Tokens::muted);
    turn->setContentsMargins(0, style_.px(2), 0, 0);
    row->add(turn);
    auto* text = wrappedLabel(style_, FontSpec{11}, Tokens::muted);
    text->setPlainText(notice.text());
    row->add(text, 1);
    // The cross is only a picture. The mouse passes through it, and a click anywhere on the row
    // dismisses the notice.
    auto* close = new SymbolIcon(style_, Symbol::close, FontSpec{8}, Tokens::muted);
    close->setContentsMargins(0, style_.px(3), 0, 0);
    row->add(close);
    row->setAccessibleName(toQString(notice.text()));
    // The row does not keep the store alive: a click after the store has gone does nothing, and
    // otherwise lock() holds it until the dismissal returns. The id is copied because notice is
    // only a reference.
    std::weak_ptr<PanelStore> weak = AlertsFromStore::held(store_);
    connect(row, &QAbstractButton::clicked, row, [weak, id = notice.id] {
        if (auto store = weak.lock()) AlertsFromStore::dismissSettled(*store, id);
    });
    return row;
}

std::vector<std::string> AlertQueue::shownBanners() const {
    return shown_;
}

std::string AlertQueue::toggleText() const {
    return toggleLabel_->plainText();
}

}  // namespace omx
