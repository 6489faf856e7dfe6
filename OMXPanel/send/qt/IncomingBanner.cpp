/*
 * Draws one incoming request as a card and passes the user's answers to the store. refresh() works
 * out a new model from the request, the store and the clock, and rebuild() replaces the card when
 * a compared part of that model has changed. A single timer, armed at the end of refresh(), runs
 * it again when time alone would change what is shown. laterOpen_ and laterAt_ live in the banner
 * and not in the card, so an open picker and its chosen instant carry over to the next card. The
 * store is held weakly, and each use locks it first and does nothing once it is gone.
 */
#include "send/qt/IncomingBanner.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/qt/CardFrame.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/LimitedLabel.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "send/AlertsFromStore.h"

namespace omx {

namespace {

// Font and colour start as the muted look, so each case sets only what differs: headline changes
// both, warn only the colour, and muted nothing.
QWidget* lineWidget(const ViewStyle& style, const banner::Line& line) {
    FontSpec font{12};
    DynamicColor color = Tokens::muted;
    switch (line.style) {
        case banner::Style::headline:
            font = FontSpec{13};
            color = Tokens::ink;
            break;
        case banner::Style::warn:
            color = Tokens::warn;
            break;
        case banner::Style::warnBold:
            font = FontSpec{12, FontWeight::semibold};
            color = Tokens::warn;
            break;
        case banner::Style::muted:
            break;
    }
    QWidget* widget = nullptr;
    // Zero or less means no limit: the line then takes the wrapped label, which is given no line
    // count.
    if (line.maxLines > 0) {
        auto* label = new LimitedLabel(style, font, line.maxLines, color);
        if (line.elideMiddle) label->setShorten(LimitedLabel::Shorten::inMiddle);
        label->setPlainText(line.text);
        widget = label;
    } else {
        auto* label = wrappedLabel(style, font, color);
        label->setPlainText(line.text);
        label->setAccessibleName(toQString(line.text));
        widget = label;
    }
    widget->setObjectName(QString::fromStdString(line.name));
    return widget;
}

// Passing holder to the constructor installs the row as its layout, so holder owns the row and the
// widgets added to it. Both the answers and the picker's buttons use it.
QHBoxLayout* buttonRow(QWidget* holder, const ViewStyle& style) {
    auto* row = new QHBoxLayout(holder);
    style.setMargins(row, 0);
    style.setSpacing(row, 6);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return row;
}

}  // namespace

// The outer layout must exist before refresh() runs, because rebuild() adds the card through
// layout(). built_ is still false here, so this first refresh() builds a card whatever the model
// holds.
IncomingBanner::IncomingBanner(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                               HoverTips& tips, IncomingRequest request, double laterAt,
                               QWidget* parent)
    : QWidget(parent)
    , scheduler_(scheduler)
    , style_(style)
    , tips_(tips)
    , store_(AlertsFromStore::held(store))
    , request_(std::move(request))
    , laterAt_(laterAt) {
    setObjectName(QStringLiteral("IncomingBanner"));
    auto* outer = new QVBoxLayout(this);
    style.setMargins(outer, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a point inside the widget while popup() wants screen coordinates, hence
    // mapToGlobal(). There is no menu when the model offers no folder choice, so it is tested
    // first.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (contextMenu_) contextMenu_->popup(mapToGlobal(at));
    });
    // Fills model_, which the changeForm test below reads; the order matters.
    refresh();
    // The request form follows the engine's current list of the user's computers.
    if (!model_.changeForm) AlertsFromStore::refreshDevices(store);
}

IncomingBanner::~IncomingBanner() {
    clockChange_.cancel();
}

// An equal request ends here, without a look at the store or the clock. When only those have
// changed, refresh() is the call to make.
void IncomingBanner::setRequest(const IncomingRequest& request) {
    if (request == request_) return;
    request_ = request;
    refresh();
}

// Once the store is gone this returns at once: the last card stays as it is and no further timer
// is armed.
void IncomingBanner::refresh() {
    auto store = store_.lock();
    if (!store) return;
    banner::Model next =
        banner::describe(AlertsFromStore::banner(*store, request_, scheduler_.now()));
    // A rebuild destroys the card's widgets, and with them an open menu or the keyboard focus, so
    // the card is kept while these parts agree. built_ makes the first pass count as different.
    const bool same = built_ && next.changeForm == model_.changeForm &&
                      next.lines == model_.lines && next.buttons == model_.buttons &&
                      next.ownComputers == model_.ownComputers &&
                      next.noComputer == model_.noComputer && next.receiveOn == model_.receiveOn &&
                      next.canReceiveLater == model_.canReceiveLater &&
                      next.addSenderLabel == model_.addSenderLabel &&
                      next.alwaysAcceptLabel == model_.alwaysAcceptLabel;
    // Only after the comparison: the move leaves next without usable contents.
    model_ = std::move(next);
    if (!same) rebuild();
    if (addSender_) {
        // The tick is not among the parts compared above, so it is read from the store on every
        // refresh. The blocker keeps setChecked() from emitting signals as if the user had
        // clicked.
        const QSignalBlocker quiet(addSender_);
        addSender_->setChecked(AlertsFromStore::addSender(*store, request_.requestId));
    }
    if (picker_) {
        // The earliest time moves on with the clock. If the chosen instant has fallen below it, Qt
        // raises the value to the new minimum, and dateTimeChanged carries that into laterAt_.
        picker_->setMinimumDateTime(
            QDateTime::fromMSecsSinceEpoch(scheduler_.now() + banner::kLaterFloorMillis));
    }
    scheduleClockChange();
}

// Keeps at most one timer pending by cancelling the old one first. With a change due at 90000 and
// the clock at 60000 the delay is 30000. The callback runs refresh(), which comes back here for
// the next change, until nextChange() has none to give.
void IncomingBanner::scheduleClockChange() {
    clockChange_.cancel();
    const auto at = banner::nextChange(request_, scheduler_.now());
    if (!at) return;
    // Becomes null when the banner is destroyed, so a callback that still runs then does nothing.
    QPointer<IncomingBanner> self(this);
    clockChange_ = scheduler_.after(Millis(*at - scheduler_.now()), [self] {
        if (self) self->refresh();
    });
}

// Builds the card from model_. The widget pointers are cleared first because the steps below set
// only those the model calls for; a null pointer is how refresh() and the accessors know that a
// part is not shown.
void IncomingBanner::rebuild() {
    built_ = true;
    // Its parts go with it.
    receiveOn_ = nullptr;
    addSender_ = nullptr;
    alwaysAccept_ = nullptr;
    picker_ = nullptr;

    // The whole card is built afresh: a wrapped line inside a nested column would be laid out
    // at its one-line height.
    auto* frame = new CardFrame(style_, Tokens::warn);
    content_.replace(frame);
    QVBoxLayout* column = frame->column();
    // Laid out at its full height for the width, so wrapped lines get all their room.
    column->setAlignment(Qt::Alignment());
    style_.setSpacing(column, 8);
    for (const auto& line : model_.lines) {
        column->addWidget(lineWidget(style_, line));
    }
    column->addWidget(buildAnswers());
    // laterOpen_ alone is not enough: when the model stops allowing a later start, the picker is
    // left out even though the flag is still set.
    if (laterOpen_ && model_.canReceiveLater) column->addWidget(buildPicker());
    // This menu gets its own line below the answers, while the one for ownComputers is placed by
    // buildAnswers() inside their row. Both are reached through receiveOn_.
    if (model_.receiveOn) {
        receiveOn_ = buildReceiveOn(*model_.receiveOn);
        column->addWidget(receiveOn_, 0, Qt::AlignLeft);
    }

    // Handlers capture these copies. A weak pointer in a handler does not keep the store alive for
    // as long as the card exists.
    const std::weak_ptr<PanelStore> weak = store_;
    const IncomingRequest request = request_;
    if (model_.addSenderLabel) {
        addSender_ = new CheckToggle(style_, *model_.addSenderLabel, FontSpec{11});
        addSender_->setObjectName(QStringLiteral("AddSender"));
        // A long address goes on onto a second line rather than widening the panel.
        addSender_->setWordWrap(true);
        addSender_->setToolTip(toolTipText(banner::Text::addSenderHelp));
        style_.setTextColor(addSender_, Tokens::muted);
        if (auto store = weak.lock()) {
            addSender_->setChecked(AlertsFromStore::addSender(*store, request.requestId));
        }
        // Assigned after the tick has been restored above, so showing the stored state cannot
        // write it back to the store.
        addSender_->onToggle = [weak, id = request.requestId, box = addSender_](bool on) {
            box->setChecked(on);
            if (auto store = weak.lock()) AlertsFromStore::setAddSender(*store, id, on);
        };
        column->addWidget(addSender_);
    }
    if (model_.alwaysAcceptLabel) {
        auto* button = new PressButton(style_);
        // A long address is shortened in the middle rather than widening the panel.
        auto* text = new ElidedLabel(style_, FontSpec{11}, Qt::ElideMiddle, Tokens::muted);
        text->setPlainText(*model_.alwaysAcceptLabel);
        button->addContent(text);
        // The visible text sits in a child label and may be shortened, so the button itself is
        // given the full text for screen readers.
        button->setAccessibleName(toQString(*model_.alwaysAcceptLabel));
        // An explicit minimum overrides the one derived from the contents, so the layout may
        // squeeze the button and the label gets to shorten its text.
        button->setMinimumWidth(1);
        button->setObjectName(QStringLiteral("AlwaysAccept"));
        button->setToolTip(toolTipText(banner::Text::alwaysAcceptHelp));
        connect(button, &QAbstractButton::clicked, button, [weak, request] {
            if (auto store = weak.lock()) AlertsFromStore::alwaysAccept(*store, request);
        });
        alwaysAccept_ = button;
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    layout()->addWidget(frame);

    // The menu is a child of the banner and not of the card, so replacing the card does not remove
    // it. It is dropped here and made again only when the model offers it.
    contextMenu_.reset();
    if (model_.offersSaveTo) {
        contextMenu_.replace(new QMenu(this));
        QAction* action = contextMenu_->addAction(buttonText(banner::Text::saveToFolder));
        connect(action, &QAction::triggered, contextMenu_.get(), [weak, request] {
            if (auto store = weak.lock()) AlertsFromStore::chooseFolder(*store, request);
        });
    }
}

// Returns a widget without a parent; adding it to the column in rebuild() gives it one. The
// stretch at the end takes the spare width, which keeps the answers together on the left.
QWidget* IncomingBanner::buildAnswers() {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("Answers"));
    QHBoxLayout* row = buttonRow(holder, style_);
    if (model_.noComputer) {
        auto* none = new TextLabel(style_, FontSpec{12}, Tokens::muted);
        none->setObjectName(QStringLiteral("NoComputer"));
        none->setPlainText(*model_.noComputer);
        row->addWidget(none);
    }
    if (model_.ownComputers) {
        receiveOn_ = buildReceiveOn(*model_.ownComputers);
        row->addWidget(receiveOn_);
    }
    const std::weak_ptr<PanelStore> weak = store_;
    const IncomingRequest request = request_;
    for (const auto& offered : model_.buttons) {
        auto* button = new AccentButton(style_, offered.label, offered.prominent);
        if (!offered.tip.empty()) tips_.attach(button, offered.tip, "");
        // The one answer that does not reach the store: it opens or closes the picker by flipping
        // laterOpen_ and drawing the card again.
        if (offered.answer == banner::Answer::toggleLater) {
            connect(button, &QAbstractButton::clicked, this, [this] {
                laterOpen_ = !laterOpen_;
                rebuild();
            });
        } else {
            connect(button, &QAbstractButton::clicked, button, [weak, request, a = offered.answer] {
                if (auto store = weak.lock()) AlertsFromStore::answer(*store, request, a);
            });
        }
        row->addWidget(button);
    }
    row->addStretch(1);
    return holder;
}

// The handlers copy each entry's device and keep no reference to choices, since refresh() can
// replace model_ while this menu stays in use.
QToolButton* IncomingBanner::buildReceiveOn(const banner::Menu& choices) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("ReceiveOn"));
    button->setText(buttonText(banner::Text::receiveOn));
    button->setAccessibleName(toQString(banner::Text::receiveOn));
    button->setAutoRaise(true);
    // A press opens the menu directly, so the button needs no click handler of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    style_.setFont(button, FontSpec{choices.fontSize});
    style_.setTextColor(button, Tokens::accent);
    // setMenu() does not take ownership; the button as parent is what deletes the menu.
    auto* menu = new QMenu(button);
    const std::weak_ptr<PanelStore> weak = store_;
    const IncomingRequest request = request_;
    for (const auto& entry : choices.entries) {
        if (entry.divider) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(buttonText(entry.label));
        connect(action, &QAction::triggered, menu, [weak, request, device = entry.device] {
            auto store = weak.lock();
            if (!store) return;
            // An entry without a device names no particular computer and counts as the plain
            // accept answer.
            if (device) {
                AlertsFromStore::acceptOn(*store, request, *device);
            } else {
                AlertsFromStore::answer(*store, request, banner::Answer::accept);
            }
        });
    }
    button->setMenu(menu);
    return button;
}

QWidget* IncomingBanner::buildPicker() {
    // The receive-later picker's outline: accent at half strength, not filled.
    auto* frame = new RoundedBox(
        style_, BoxLook{.outline = Tokens::accent, .outlineOpacity = 0.5, .radius = 6});
    frame->setObjectName(QStringLiteral("LaterPicker"));
    auto* column = new QVBoxLayout(frame);
    style_.setMargins(column, 8);
    style_.setSpacing(column, 8);
    auto* text = wrappedLabel(style_, FontSpec{12}, Tokens::muted);
    text->setPlainText(banner::laterText(request_));
    column->addWidget(text);

    picker_ = new QDateTimeEdit;
    picker_->setObjectName(QStringLiteral("LaterAt"));
    picker_->setAccessibleName(QStringLiteral("Receive at"));
    picker_->setCalendarPopup(true);
    picker_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    style_.setFont(picker_, FontSpec{12});
    const std::int64_t now = scheduler_.now();
    picker_->setMinimumDateTime(QDateTime::fromMSecsSinceEpoch(now + banner::kLaterFloorMillis));
    // Filled in before the signal is connected, so showing the picker leaves laterAt_ untouched
    // until the value next changes.
    picker_->setDateTime(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(laterAt_)));
    // The picker shows minutes; a chosen instant keeps them and drops what lies below.
    connect(picker_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& at) {
        laterAt_ = static_cast<double>(at.toMSecsSinceEpoch());
    });
    column->addWidget(picker_, 0, Qt::AlignLeft);

    auto* buttons = new QWidget;
    QHBoxLayout* row = buttonRow(buttons, style_);
    auto* receive = new AccentButton(style_, banner::Text::receiveThen, true);
    auto* cancel = new AccentButton(style_, banner::Text::cancel, false);
    row->addWidget(receive);
    row->addWidget(cancel);
    row->addStretch(1);
    column->addWidget(buttons);

    const std::weak_ptr<PanelStore> weak = store_;
    const IncomingRequest request = request_;
    Scheduler* scheduler = &scheduler_;
    // The start is worked out from the clock at the click, not from the time the picker was
    // opened. laterOpen_ has to be cleared before rebuild(), or the new card would show the picker
    // again.
    connect(receive, &QAbstractButton::clicked, this, [this, weak, request, scheduler] {
        const double at = banner::laterStartAt(laterAt_, scheduler->now());
        laterOpen_ = false;
        rebuild();
        if (auto store = weak.lock()) AlertsFromStore::acceptLater(*store, request, at);
    });
    // Only closes the picker. laterAt_ is kept, so opening it again starts from the instant last
    // chosen.
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        laterOpen_ = false;
        rebuild();
    });
    return frame;
}

// Searches the whole card and returns the first button whose label matches exactly. content_ is
// empty until a first rebuild() has run, hence the test.
AccentButton* IncomingBanner::button(const std::string& label) const {
    if (!content_) return nullptr;
    // AccentButton has no meta object of its own: findChildren would take any button.
    for (auto* candidate : content_->findChildren<QAbstractButton*>()) {
        auto* b = dynamic_cast<AccentButton*>(candidate);
        if (b && b->label() == label) return b;
    }
    return nullptr;
}

}  // namespace omx
