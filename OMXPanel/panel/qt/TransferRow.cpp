/*
 * Draws one transfer as a row: name, progress, state chip, buttons, details, prompts and a form
 * for proposing another time. The constructor creates the lasting widgets once, and refresh() then
 * derives a face from the transfer, the store and the row's own open or closed state, and shows,
 * hides and fills the widgets from it. Clicks either change that local state and refresh, or go to
 * the store through action(), which hands out callbacks holding a copy of the transfer and a weak
 * handle to the store. A new state of the transfer comes in through setTransfer().
 */
#include "panel/qt/TransferRow.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "kit/qt/Chip.h"
#include "kit/qt/CrowdedRow.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/WaitingDots.h"
#include "panel/FromStore.h"
#include "panel/TransferFromStore.h"
#include "panel/qt/RowQuestions.h"
#include "platform/Scheduler.h"

namespace omx {

namespace {

constexpr double kHourMs = 3600.0 * 1000.0;

const FontSpec kCaption{11, FontWeight::regular, true, 0.8};

// The details and the reschedule form lie on panel2; a selected row is tinted.
constexpr BoxLook kPanel2Box{.fill = Tokens::panel2, .radius = 6};
constexpr BoxLook kSelectedRow{.fill = Tokens::accent, .fillOpacity = 0.14, .radius = 6};

// Sets the one action of a button (not named bind, which std::function would find by ADL),
// replacing the one of the last refresh. The action is kept on the button, which runs whatever it
// holds when clicked.
void setAction(QAbstractButton* button, std::function<void()> run) {
    // The struct has no Q_OBJECT, so it is found among the button's children with dynamic_cast;
    // qobject_cast would need the macro.
    struct Holder : QObject {
        std::function<void()> run;
    };
    Holder* holder = nullptr;
    for (QObject* child : button->children()) {
        if ((holder = dynamic_cast<Holder*>(child))) break;
    }
    // The loop leaves null here when no child is a Holder, so the connection is made once per
    // button, however often the row refreshes. The button owns the holder, and the connection ends
    // with it.
    if (!holder) {
        holder = new Holder;
        holder->setParent(button);
        QObject::connect(button, &QAbstractButton::clicked, holder, [holder] {
            // A copy: the action may refresh the row, which replaces it.
            const auto now = holder->run;
            if (now) now();
        });
    }
    holder->run = std::move(run);
}

PressButton* symbolButton(const ViewStyle& style, Symbol symbol, double width, SymbolIcon*& icon) {
    auto* button = new PressButton(style);
    icon = new SymbolIcon(style, symbol, FontSpec{12}, Tokens::muted);
    button->addContent(icon);
    style.setFixedWidth(button, width);
    return button;
}

// A column on panel2 with rounded corners, for the reschedule form.
class Panel2Box : public RoundedBox {
public:
    Panel2Box(const ViewStyle& style, double spacing) : RoundedBox(style, kPanel2Box) {
        column = new QVBoxLayout(this);
        style.setMargins(column, 8);
        style.setSpacing(column, spacing);
    }
    QVBoxLayout* column;
};

}  // namespace

DetailField::DetailField(const ViewStyle& style, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 2);
    key_ = new TextLabel(style, kCaption, Tokens::muted);
    value_ = new WrappedLabel(style, FontSpec{12});
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(key_);
    column->addWidget(value_);
}

// Sets a label only when its text differs, so a refresh with the same value leaves the selectable
// label untouched while a user may be marking text in it.
void DetailField::set(const DetailFieldText& field) {
    if (key_->plainText() != field.key) key_->setPlainText(field.key);
    if (value_->plainText() != field.value) value_->setPlainText(field.value);
    setAccessibleName(toQString(field.key + ": " + field.value));
}

std::string DetailField::value() const {
    return value_->plainText();
}

TransferDetails::TransferDetails(const ViewStyle& style, QWidget* parent)
    : RoundedBox(style, kPanel2Box, parent) {
    setObjectName(QStringLiteral("TransferDetails"));
    auto* column = new QVBoxLayout(this);
    style_.setMargins(column, 8);
    style_.setSpacing(column, 8);
    finder_ = new AccentButton(style_, RowText::showInFinder);
    finder_->setAccessibleName(QString::fromUtf8(RowText::showInFinder));
    column->addWidget(finder_, 0, Qt::AlignLeft);
    column_ = std::make_unique<KeyedColumn<DetailField>>(column);
}

void TransferDetails::refresh(const std::vector<DetailFieldText>& fields,
                              std::function<void()> finder) {
    fields_ = fields;
    // Fields are matched by their key: sync() gets one function to build a widget for a field and
    // one to update a widget that is already there, so repeated refreshes can keep the widgets.
    std::vector<std::pair<std::string, DetailFieldText>> items;
    for (const auto& field : fields)
        items.emplace_back(field.key, field);
    column_->sync<DetailFieldText>(
        items,
        [this](const DetailFieldText& field) {
            auto* widget = new DetailField(style_);
            widget->set(field);
            return widget;
        },
        [](DetailField& widget, const DetailFieldText& field) { widget.set(field); });
    // An empty function means there is nothing to show in the Finder and hides the button. Its
    // stored action is then left as it was until a non-empty one replaces it.
    finder_->setVisible(static_cast<bool>(finder));
    if (finder) setAction(finder_, std::move(finder));
}

PriorityPill::PriorityPill(const ViewStyle& style, QWidget* parent)
    : QAbstractButton(parent), style_(style) {
    setObjectName(QStringLiteral("PriorityPill"));
    // Reads onClick at the time of the click, so refresh() can assign a new function without
    // connecting again; an empty one is skipped.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick) onClick();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void PriorityPill::set(const std::string& text, bool high) {
    // Returns early on equal values. Otherwise the layout must be told as well as the painter,
    // since the size policy is fixed and the width follows the text.
    if (text_ == text && high_ == high) return;
    text_ = text;
    high_ = high;
    updateGeometry();
    update();
}

QSize PriorityPill::sizeHint() const {
    // Must be the font paintEvent() uses, or the measured box would not match the text. The width
    // is the text plus 8 style units on each side, the height the font's plus 1 above and below.
    const QFontMetrics metrics(style_.font(FontSpec{11, FontWeight::semibold}));
    return {metrics.horizontalAdvance(toQString(text_)) + 2 * style_.px(8),
            metrics.height() + 2 * style_.px(1)};
}

void PriorityPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = style_.len(1);
    // A pen is drawn centred on the outline, so the box is pulled in by half its width: a pen 2
    // pixels wide moves each edge in by 1, and the border is not clipped. A radius of half the
    // height makes the ends round.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const qreal radius = box.height() / 2;
    painter.setPen(QPen(style_.color(high_ ? Tokens::accent : Tokens::line), pen));
    painter.setBrush(style_.color(Tokens::panel2));
    painter.drawRoundedRect(box, radius, radius);
    painter.setFont(style_.font(FontSpec{11, FontWeight::semibold}));
    painter.setPen(style_.color(high_ ? Tokens::accent : Tokens::ink));
    painter.drawText(rect(), Qt::AlignCenter, toQString(text_));
}

void PriorityPill::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

TransferRow::TransferRow(PanelContext& context, const ViewStyle& style, HoverTips& tips,
                         TransferRef t, QWidget* parent)
    : QWidget(parent), context_(context), style_(style), t_(std::move(t)), tips_(tips) {
    setObjectName(QStringLiteral("TransferRow"));
    auto* column = new QVBoxLayout(this);
    style_.setMargins(column, 6);
    style_.setSpacing(column, 5);

    auto* nameLine = new QHBoxLayout;
    style_.setSpacing(nameLine, 6);
    name_ = new ElidedLabel(style_, FontSpec{13, FontWeight::medium}, Qt::ElideMiddle);
    // With an ignored width hint and the only stretch in this line, the name takes what the other
    // two leave and elides when that is too little.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tips.attach(name_, RowText::nameTip, "");
    // Holds the place between name and size for the expiry button, which refreshQuestions()
    // creates only while the transfer shows an expiry.
    expirySlot_ = new QWidget;
    expirySlot_->setObjectName(QStringLiteral("ExpirySlot"));
    new QHBoxLayout(expirySlot_);
    style_.setMargins(expirySlot_->layout(), 0);
    size_ = new TextLabel(style_, Tokens::mono, Tokens::muted);
    nameLine->addWidget(name_, 1);
    nameLine->addWidget(expirySlot_);
    nameLine->addWidget(size_);
    column->addLayout(nameLine);

    bar_ = new ProgressBar(style_, 0, Tokens::accent);
    tips.attach(bar_, RowText::barTip, "");
    column->addWidget(bar_);

    auto* chipLine = new CrowdedRow(style_, 6);
    // The state is built twice, as a plain chip and as one inside a button; refresh() shows the
    // button when the face has a chip tip and the plain chip otherwise.
    chip_ = new Chip(style_, "", Tokens::muted);
    tips.attach(chip_, RowText::chipTip, "");
    chipButton_ = new PressButton(style_);
    chipButton_->setObjectName(QStringLiteral("ChipButton"));
    buttonChip_ = new Chip(style_, "", Tokens::muted);
    chipButton_->addContent(buttonChip_);
    detail_ = new ElidedLabel(style_, Tokens::mono, Qt::ElideRight, Tokens::muted);
    detail_->setObjectName(QStringLiteral("Detail"));
    // The one element of the line that gives way.
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    dots_ = new WaitingDots(style_, context_.scheduler);
    pill_ = new PriorityPill(style_);
    tips.attach(pill_, RowText::pillTip, "");
    cancel_ = new AccentButton(style_, "Cancel");
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    tips.attach(cancel_, RowText::cancelTip, "");
    retry_ = new AccentButton(style_, "Retry");
    tips.attach(retry_, RowText::retryTip, "");
    SymbolIcon* unused = nullptr;
    stopMenu_ = symbolButton(style_, Symbol::ellipsis, 24, unused);
    stopMenu_->setObjectName(QStringLiteral("StopMenu"));
    stopMenu_->setAccessibleName(QStringLiteral("Stop"));
    tips.attach(stopMenu_, RowText::moreTip, "");
    pause_ = symbolButton(style_, Symbol::pause, 20, pauseIcon_);
    pause_->setObjectName(QStringLiteral("Pause"));
    tips.attach(pause_, RowText::pauseTip, "");
    menu_ = symbolButton(style_, Symbol::ellipsis, 24, unused);
    menu_->setObjectName(QStringLiteral("RowMenu"));
    menu_->setAccessibleName(QStringLiteral("More choices"));
    tips.attach(menu_, RowText::moreTip, "");
    expand_ = symbolButton(style_, Symbol::chevronDown, 20, expandIcon_);
    expand_->setObjectName(QStringLiteral("Expand"));
    tips.attach(expand_, RowText::expandTip, "");
    chipLine->addWidget(chip_);
    chipLine->addWidget(chipButton_);
    chipLine->addWidget(dots_);
    chipLine->addText(detail_);
    chipLine->addWidget(pill_);
    chipLine->addSpacing(style_.px(4));
    chipLine->addWidget(cancel_);
    chipLine->addWidget(retry_);
    chipLine->addWidget(stopMenu_);
    chipLine->addWidget(pause_);
    chipLine->addWidget(menu_);
    chipLine->addWidget(expand_);
    column->addLayout(chipLine);

    details_ = new TransferDetails(style_);
    column->addWidget(details_);

    // The name-clash, space and missing-drive prompts go here, in this order.
    promptHolder_ = new QWidget;
    promptHolder_->setObjectName(QStringLiteral("PromptSlot"));
    prompts_ = new QVBoxLayout(promptHolder_);
    style_.setMargins(prompts_, 0);
    style_.setSpacing(prompts_, 5);
    column->addWidget(promptHolder_);

    peerSpace_ = new WrappedLabel(style_, FontSpec{12}, Tokens::warn);
    peerSpace_->setObjectName(QStringLiteral("PeerSpace"));
    programs_ = new WrappedLabel(style_, FontSpec{12}, Tokens::warn);
    programs_->setObjectName(QStringLiteral("Programs"));
    column->addWidget(peerSpace_);
    column->addWidget(programs_);

    // The change card goes here, above the reschedule form.
    changeHolder_ = new QWidget;
    changeHolder_->setObjectName(QStringLiteral("ChangeSlot"));
    change_ = new QVBoxLayout(changeHolder_);
    style_.setMargins(change_, 0);
    style_.setSpacing(change_, 5);
    column->addWidget(changeHolder_);
    form_ = buildForm();
    column->addWidget(form_);

    // The expand button and the chip toggle the details in place; the row's own action.
    connect(expand_, &QAbstractButton::clicked, this, [this] { setExpanded(!local_.expanded); });
    // Has to come last, since it fills the widgets built above, the form included.
    refresh();
}

TransferRow::~TransferRow() {
    if (lastMenu_) lastMenu_->close();
}

QWidget* TransferRow::buildForm() {
    auto* form = new Panel2Box(style_, 6);
    form->setObjectName(QStringLiteral("RescheduleForm"));
    formTitle_ = new TextLabel(style_, FontSpec{12, FontWeight::semibold});
    formTitle_->setPlainText("Send it instead");
    date_ = new QDateTimeEdit;
    date_->setObjectName(QStringLiteral("NewDate"));
    date_->setAccessibleName(QStringLiteral("New time"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Starts at one hour from now; the scheduler's clock counts milliseconds since the epoch, so
    // the hour is added as 3,600,000.
    date_->setDateTime(QDateTime::fromMSecsSinceEpoch(context_.scheduler.now() +
                                                      static_cast<std::int64_t>(kHourMs)));
    style_.setFont(date_, FontSpec{12});
    useWindow_ = new QCheckBox(QStringLiteral("Only between certain hours"));
    useWindow_->setAccessibleName(QStringLiteral("Only between certain hours"));
    style_.setFont(useWindow_, FontSpec{12});
    windowRow_ = new QWidget;
    auto* windowLine = new QHBoxLayout(windowRow_);
    style_.setMargins(windowLine, 0);
    style_.setSpacing(windowLine, 6);
    // The default hours run past midnight, from 23:00 to 07:00 the next morning, so the start may
    // be later than the end.
    windowStart_ = new QTimeEdit(QTime(23, 0));
    windowStart_->setDisplayFormat(QStringLiteral("HH:mm"));
    windowStart_->setAccessibleName(QStringLiteral("From"));
    windowEnd_ = new QTimeEdit(QTime(7, 0));
    windowEnd_->setDisplayFormat(QStringLiteral("HH:mm"));
    windowEnd_->setAccessibleName(QStringLiteral("To"));
    style_.setFont(windowStart_, FontSpec{12});
    style_.setFont(windowEnd_, FontSpec{12});
    auto* to = new TextLabel(style_, FontSpec{12}, Tokens::muted);
    to->setPlainText("to");
    windowLine->addWidget(windowStart_);
    windowLine->addWidget(to);
    windowLine->addWidget(windowEnd_);
    windowLine->addStretch(1);
    windowRow_->setVisible(false);
    // The hours are shown only while the box is ticked. Hiding keeps their values, and
    // confirmForm() passes them along with the box's state either way.
    connect(useWindow_, &QCheckBox::toggled, windowRow_, &QWidget::setVisible);
    auto* buttons = new QHBoxLayout;
    style_.setSpacing(buttons, 6);
    ask_ = new AccentButton(style_, "Ask", true);
    ask_->setObjectName(QStringLiteral("AskButton"));
    formCancel_ = new AccentButton(style_, "Cancel");
    formCancel_->setObjectName(QStringLiteral("FormCancel"));
    formCancel_->setAccessibleName(QStringLiteral("Cancel"));
    buttons->addWidget(ask_);
    buttons->addWidget(formCancel_);
    buttons->addStretch(1);
    form->column->addWidget(formTitle_);
    form->column->addWidget(date_, 0, Qt::AlignLeft);
    form->column->addWidget(useWindow_);
    form->column->addWidget(windowRow_);
    form->column->addLayout(buttons);
    connect(ask_, &QAbstractButton::clicked, this, [this] { confirmForm(); });
    connect(formCancel_, &QAbstractButton::clicked, this, [this] { setRescheduling(false); });
    form->setVisible(false);
    return form;
}

void TransferRow::confirmForm() {
    // Everything needed is copied first: the form's values, the transfer and a weak handle to the
    // store. After the form closes only these locals are used, so a change of t_ during the
    // refresh or the store call does not reach this request.
    const nlohmann::json schedule = rescheduleSchedule(
        static_cast<double>(date_->dateTime().toMSecsSinceEpoch()), useWindow_->isChecked(),
        hhmm(windowStart_->time().hour(), windowStart_->time().minute()),
        hhmm(windowEnd_->time().hour(), windowEnd_->time().minute()));
    const Transfer t = *t_;
    const std::weak_ptr<PanelStore> weak = FromStore::weak(context_.store);
    // Closes at once; the engine's answer shows as the change card or the error line.
    setRescheduling(false);
    if (auto store = weak.lock()) FromStore::reschedule(*store, t, schedule);
}

void TransferRow::setTransfer(TransferRef t) {
    // The refresh also renews the buttons' actions, which hold copies of the transfer and would
    // otherwise act on the former one.
    t_ = std::move(t);
    refresh();
}

void TransferRow::setExpanded(bool expanded) {
    if (local_.expanded == expanded) return;
    local_.expanded = expanded;
    refresh();
}

void TransferRow::setRescheduling(bool open) {
    if (local_.rescheduling == open) return;
    // Opening sets the minimum anew, and the date field moves an earlier value up to it. A row
    // built at 10:00 proposes 11:00; if the form is first opened at 12:30, the field shows 12:30.
    local_.rescheduling = open;
    // A time in the past cannot be proposed.
    if (open) date_->setMinimumDateTime(QDateTime::fromMSecsSinceEpoch(context_.scheduler.now()));
    refresh();
}

std::function<void()> TransferRow::action(RowAction action) const {
    // Rescheduling only opens the row's own form, so it is handled here and not sent to the store.
    // The guarded pointer makes the callback do nothing once the row is deleted; the cast is
    // needed because this method is const.
    if (action == RowAction::openReschedule) {
        QPointer<TransferRow> self(const_cast<TransferRow*>(this));
        return [self] {
            if (self) self->setRescheduling(true);
        };
    }
    // The transfer as it was drawn, and the store only while it lives: the row may be gone by
    // the time a menu item is chosen.
    return [t = *t_, weak = FromStore::weak(context_.store), action] {
        if (auto store = weak.lock()) FromStore::act(*store, t, action);
    };
}

void TransferRow::refresh() {
    const Transfer& t = *t_;
    const auto row = FromStore::rowContext(context_.store, t);
    const std::int64_t now = context_.scheduler.now();
    face_ = transferRowModel(t, row.contacts, local_, row.selectedId, now);
    const TransferRowFace& f = face_;

    name_->setPlainText(f.name);
    expirySlot_->setVisible(f.showExpiry);
    size_->setPlainText(f.size);
    bar_->setVisible(f.showBar);
    bar_->setValue(f.progress);
    bar_->setTint(f.barTint);

    // A chip tip is what makes the chip clickable. A click then shows a completed receive in the
    // Finder, and for other transfers opens or closes the details.
    const bool chipClickable = f.chipTip.has_value();
    chip_->setVisible(!chipClickable);
    chipButton_->setVisible(chipClickable);
    chip_->setText(f.chipText);
    chip_->setColor(f.chipColor);
    chip_->setAccessibleName(toQString(f.chipText));
    buttonChip_->setText(f.chipText);
    buttonChip_->setColor(f.chipColor);
    if (chipClickable) {
        tips_.attach(chipButton_, *f.chipTip, *f.chipTip);
        chipButton_->setAccessibleName(toQString(f.chipText + ". " + *f.chipTip));
        if (f.completedReceiveWithFolder) {
            setAction(chipButton_, action(RowAction::showInFinder));
        } else {
            QPointer<TransferRow> self(this);
            setAction(chipButton_, [self] {
                if (self) self->setExpanded(!self->local_.expanded);
            });
        }
    }
    // The dots stand in for the detail text while the receiver is offline, so exactly one of the
    // two is set visible.
    detail_->setVisible(!f.receiverOffline);
    dots_->setVisible(f.receiverOffline);
    detail_->setPlainText(f.detail);
    detail_->setAccessibleName(toQString(f.detail));

    pill_->setVisible(f.showPill);
    pill_->set(priorityText(t), priorityHigh(t));
    pill_->setAccessibleName(toQString(priorityAccessibleName(t)));
    {
        QPointer<TransferRow> self(this);
        pill_->onClick = [self] {
            if (self) self->popMenu(self->pill_, priorityMenu());
        };
    }

    cancel_->setVisible(f.failedSendButtons);
    retry_->setVisible(f.failedSendButtons);
    if (f.failedSendButtons) {
        retry_->setLabel(f.retryLabel);
        retry_->setAccessibleName(toQString(f.retryLabel));
        setAction(cancel_, action(RowAction::stopDiscard));
        setAction(retry_, action(RowAction::retry));
    }
    stopMenu_->setVisible(f.stopMenu);
    pause_->setVisible(f.pauseButton);
    pauseIcon_->setSymbol(f.pauseShowsContinue ? Symbol::play : Symbol::pause);
    pause_->setAccessibleName(f.pauseShowsContinue ? QStringLiteral("Continue")
                                                   : QStringLiteral("Pause"));
    pause_->setToolTip(pause_->accessibleName());
    // Set on every refresh, as the action carries a copy of the transfer and a click should work
    // on the state now drawn.
    setAction(pause_, action(RowAction::togglePause));
    menu_->setVisible(f.rowMenu);
    {
        QPointer<TransferRow> self(this);
        // The row menu's items are worked out now and kept with the action, so they match the
        // drawn state; the stop menu takes nothing from the transfer and is listed at the click.
        setAction(menu_, [self, items = rowMenu(t, f.otherName, row.repeating)] {
            if (self) self->popMenu(self->menu_, items);
        });
        setAction(stopMenu_, [self] {
            if (self) self->popMenu(self->stopMenu_, stopMenu());
        });
    }
    expandIcon_->setSymbol(f.expanded ? Symbol::chevronUp : Symbol::chevronDown);
    const QString expandName = f.expanded ? QString::fromUtf8(RowText::hideDetails)
                                          : QString::fromUtf8(RowText::showDetails);
    expand_->setAccessibleName(expandName);
    expand_->setToolTip(expandName);

    details_->setVisible(f.expanded);
    // Closed details are not filled; opening them refreshes the row, which fills them then. The
    // empty function in the other case makes the details hide their Finder button.
    if (f.expanded) {
        details_->refresh(detailFields(t, row.contacts, now), detailsFinderButton(t)
                                                                  ? action(RowAction::showInFinder)
                                                                  : std::function<void()>());
    }

    // Must run before the lines below: they test the prompts it creates or drops, and on the first
    // refresh changeCard_ does not exist until it has run.
    refreshQuestions();
    promptHolder_->setVisible(collision_ || space_ || missingDrive_);
    peerSpace_->setVisible(f.peerSpaceText.has_value());
    peerSpace_->setPlainText(f.peerSpaceText.value_or(""));
    programs_->setVisible(f.programsText.has_value());
    programs_->setPlainText(f.programsText.value_or(""));
    changeHolder_->setVisible(!changeCard_->face().empty());

    form_->setVisible(local_.rescheduling);
    ask_->setLabel("Ask " + f.otherName);
    ask_->setAccessibleName(toQString("Ask " + f.otherName));

    // Screen readers get the row as one phrase, and an empty detail leaves no trailing comma: name
    // "a.txt" and chip "Paused" give "a.txt, Paused".
    setAccessibleName(toQString(f.name + ", " + f.chipText +
                                (f.detail.empty() ? std::string() : ", " + f.detail)));
    // The row paints its own selection tint from face_, so a change of selection needs a repaint.
    update();
}

namespace {

// Keeps a question's widget while the transfer asks it, at its place in the layout.
template <class W>
void keepQuestion(ReplaceableChild<W>& widget, bool asked, QVBoxLayout* layout, int index,
                  const std::function<W*()>& make, const TransferRef& t,
                  Qt::Alignment alignment = {}) {
    if (!asked) {
        // Deleted later: this may run from within one of its own buttons.
        widget.reset();
        return;
    }
    // A question still asked keeps its widget and only receives the new transfer, so the prompt is
    // not rebuilt on each refresh.
    if (widget) {
        widget->setTransfer(t);
        return;
    }
    layout->insertWidget(index, widget.replace(make()), 0, alignment);
}

}  // namespace

CollisionPrompt* TransferRow::collisionPrompt() const {
    return collision_.get();
}

SpacePrompt* TransferRow::spacePrompt() const {
    return space_.get();
}

MissingDrivePrompt* TransferRow::missingDrivePrompt() const {
    return missingDrive_.get();
}

ExpiryButton* TransferRow::expiryButton() const {
    return expiry_.get();
}

void TransferRow::refreshQuestions() {
    const TransferRowFace& f = face_;
    // Counts the prompts present so far, so that a new one lands in the fixed order. With a
    // collision and a missing drive but no space prompt, the collision goes in at 0 and the drive
    // at 1.
    int index = 0;
    keepQuestion<CollisionPrompt>(
        collision_, f.collisionPrompt, prompts_, index,
        [this] { return new CollisionPrompt(context_, style_, t_); }, t_);
    if (collision_) ++index;
    keepQuestion<SpacePrompt>(
        space_, f.spacePrompt, prompts_, index,
        [this] { return new SpacePrompt(context_, style_, t_); }, t_, Qt::AlignLeft);
    if (space_) ++index;
    keepQuestion<MissingDrivePrompt>(
        missingDrive_, f.missingDrivePrompt, prompts_, index,
        [this] { return new MissingDrivePrompt(context_, style_, t_); }, t_);

    // Unlike the prompts, the card is made once and stays; refresh() hides its holder while the
    // card's face is empty.
    if (!changeCard_) {
        changeCard_ = new ChangeCard(context_, style_);
        change_->addWidget(changeCard_);
    }
    changeCard_->set(t_, f.otherName);

    if (!f.showExpiry) {
        expiry_.reset();
        return;
    }
    if (!expiry_) {
        expirySlot_->layout()->addWidget(
            expiry_.replace(new ExpiryButton(style_, context_.scheduler)));
    }
    // Relies on showExpiry being set only for a transfer that has an answerBy time, since the
    // value is read without a test.
    expiry_->set(*t_->answerBy, f.otherName, action(RowAction::extend));
}

QMenu* TransferRow::makeMenu(const std::vector<RowMenuItem>& items, QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const auto& item : items) {
        if (item.dividerBefore) menu->addSeparator();
        // Menu titles built from names the engine sent keep their "&".
        QAction* entry = menu->addAction(buttonText(item.title));
        entry->setEnabled(item.enabled);
        // The menu is the connection's context, so the entries' callbacks go with it. Each holds
        // the transfer as it is now, even if the row is given another while the menu is open.
        QObject::connect(entry, &QAction::triggered, menu, action(item.action));
    }
    return menu;
}

void TransferRow::popMenu(QWidget* under, const std::vector<RowMenuItem>& items) {
    // Both this and showRowMenu() close the last menu first, so the two never leave a row with two
    // open. popup() returns at once, and the menu deletes itself when closed.
    if (lastMenu_) lastMenu_->close();
    QMenu* menu = makeMenu(items, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    lastMenu_ = menu;
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void TransferRow::select() {
    FromStore::selectTransfer(context_.store, t_->id);
}

// Brings the window forward and selects the transfer even when there are no items; in that case it
// returns null. The returned menu deletes itself on closing, so a caller must not hold on to it.
QMenu* TransferRow::showRowMenu(const QPoint& globalPos) {
    if (QWidget* top = window()) {
        top->raise();
        top->activateWindow();
    }
    select();
    const auto items = contextMenu(*t_);
    if (items.empty()) return nullptr;
    if (lastMenu_) lastMenu_->close();
    QMenu* menu = makeMenu(items, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    lastMenu_ = menu;
    menu->popup(globalPos);
    return menu;
}

void TransferRow::paintEvent(QPaintEvent*) {
    // A widget paints before its children, so the tint, at 14 percent opacity, lies behind the
    // labels and buttons.
    if (!face_.selected) return;
    QPainter painter(this);
    paintRoundedBox(painter, style_, QRectF(rect()), kSelectedRow);
}

void TransferRow::mousePressEvent(QMouseEvent* event) {
    // A left click with the control modifier counts as a request for the menu, not as a plain
    // selection, though showRowMenu() selects as well.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        showRowMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) select();
}

void TransferRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    select();
    // action() only builds the callback, so it is called at once here. When the test fails, a
    // double click just selects.
    if (completedReceiveWithFolder(*t_)) action(RowAction::showInFinder)();
}

void TransferRow::contextMenuEvent(QContextMenuEvent* event) {
    showRowMenu(event->globalPos());
}

}  // namespace omx
