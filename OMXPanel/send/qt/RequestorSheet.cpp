/*
 * Ties the widgets of the send sheet to a SheetFlow. A user action is passed to the flow, and
 * render() then copies what the flow holds back into the widgets. Changes in the store take a
 * second path: the observer calls refresh(), which gives the flow a new input and ends in the same
 * render(). The constructor depends on its order: widgets first, then the callbacks that use them,
 * then the flow's first input, and render() last. While Later is chosen, a one-second timer calls
 * render() too.
 */
#include "send/qt/RequestorSheet.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/qt/CaptionLabel.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "platform/Scheduler.h"
#include "send/SheetFromStore.h"
#include "send/SheetModel.h"
#include "send/TimeOfDay.h"
#include "send/qt/AddPersonForm.h"
#include "send/qt/InviteSection.h"
#include "send/qt/SheetCards.h"
#include "send/qt/SheetRows.h"
#include "send/qt/WhenSection.h"

namespace omx {

namespace {

using namespace SheetModel;

constexpr FontSpec kBody{12};
constexpr FontSpec kNote{11};

}  // namespace

double RequestorSheet::time(int hour, int minute, std::int64_t now) {
    return TimeOfDay::today(hour, minute, now);
}

std::string RequestorSheet::hhmmText(double ms) {
    return TimeOfDay::hhmm(ms);
}

// The close callback goes to the base class before flow_ exists. That works because it reads flow_
// through this only when it is called, not when it is made. The clock is handed to the flow as a
// function, so the flow can ask for the time again whenever it needs it.
RequestorSheet::RequestorSheet(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                               SendIntent intent, SheetSetting setting, QWidget* parent)
    : SheetFrame(
          style, {"RequestorSheet", Text::title, Text::close}, [this] { flow_->cancel(); }, parent)
    , store_(store)
    , scheduler_(scheduler)
    , setting_(std::move(setting))
    , flow_(std::make_unique<SheetFlow>(std::move(intent), SheetFromStore::actions(store),
                                        [&scheduler] { return scheduler.now(); })) {
    // The scrolling content comes first; the two cards, the divider and the footer are added to
    // the frame itself and so keep their place while the content scrolls.
    buildContent();
    hiddenCard_ = new HiddenCard(style);
    frame()->addWidget(hiddenCard_);
    duplicateCard_ = new DuplicateCard(style);
    frame()->addWidget(duplicateCard_);
    frame()->addWidget(new Divider(style));
    frame()->addWidget(buildFooter());

    hiddenCard_->onInclude = [this](bool on) { flow_->setIncludeHidden(on); };
    duplicateCard_->onAnswer = [this](const std::string& answer) {
        flow_->answerDuplicate(answer);
    };
    duplicateCard_->onBack = [this] { flow_->back(); };
    // Lets the flow ask for a redraw by itself, for changes that no handler here follows with a
    // render().
    flow_->changed = [this] { render(); };
    flow_->duplicateAddress = [this] { addForm_->retypeAddress(); };

    // The flow must have an input before the first render(), which reads flow_->input() at once.
    // The observer is attached after that, so a store change finds a flow that is already set up.
    flow_->shown(SheetFromStore::input(store_));
    changes_ = SheetFromStore::observe(store_, [this] { refresh(); });
    render();
}

// The tick's callback captures this, so the timer is stopped before the members it would draw with
// are destroyed.
RequestorSheet::~RequestorSheet() {
    tick_.cancel();
}

// This getter and the ones below reach into the sections, which exist once the constructor has
// run.
SegmentedPicker* RequestorSheet::whenPicker() const {
    return when_->picker();
}

TextField* RequestorSheet::emailField() const {
    return addForm_->emailField();
}

TextField* RequestorSheet::nameField() const {
    return addForm_->nameField();
}

TextLabel* RequestorSheet::addError() const {
    return addForm_->errorLine();
}

AccentButton* RequestorSheet::addButton() const {
    return addForm_->addButton();
}

AccentButton* RequestorSheet::addCancelButton() const {
    return addForm_->cancelButton();
}

// Looks the row up by contact id, the key that render() passes to sync(). The result can be null
// for an id without a row, which render() tests for.
ContactRow* RequestorSheet::row(const std::string& contactId) const {
    return rows_->find(contactId);
}

// Widgets are added from top to bottom. The contact rows start at content->count() as it stands
// when rows_ is made, so whatever belongs above the rows has to be added before that point.
void RequestorSheet::buildContent() {
    QVBoxLayout* content = column();
    scroll()->widget()->setObjectName(QStringLiteral("SheetContent"));

    summary_ = new SummaryBox(style_);
    content->addWidget(summary_);
    content->addWidget(new CaptionLabel(style_, Text::people));
    hint_ = wrappedLabel(style_, kBody, Tokens::muted, "");
    content->addWidget(hint_);
    // The contact rows go after the hint, in the address book's order.
    rows_ = std::make_unique<KeyedColumn<ContactRow>>(content, content->count());

    addPerson_ = new AccentButton(style_, Text::addPerson);
    // The render() that follows hides this button and shows the form in its place, since both
    // depend on person.open.
    connect(addPerson_, &QAbstractButton::clicked, this, [this] {
        flow_->openAddForm();
        render();
    });
    content->addWidget(addPerson_, 0, Qt::AlignLeft);
    content->addWidget(buildAddForm());
    invite_ = new InviteSection(style_, scheduler_, setting_.pasteboard, setting_.inviteSender);
    // The section gets its mode back through in.inviteMode, which is part of the flow's input and
    // not of its state.
    invite_->onMode = [this](InviteMode mode) { flow_->setInviteMode(mode); };
    content->addWidget(invite_);

    content->addWidget(new CaptionLabel(style_, Text::when));
    when_ = new WhenSection(style_);
    // render() comes first because it makes the time field visible. The focus waits for the next
    // turn of the event loop, and passing this as context drops the call if the sheet is gone by
    // then.
    when_->onMode = [this](WhenMode mode) {
        flow_->setWhenMode(mode);
        render();
        // The time field takes the keyboard once it is shown.
        if (mode == WhenMode::later) QTimer::singleShot(0, this, [this] { when_->focusTime(); });
    };
    // The picked day is handed over as the instant at which it starts; WhenSection turns
    // state.laterDay back into a date with dateOf().
    when_->onDay = [this](TimeOfDay::Date day) {
        flow_->setLaterDay(TimeOfDay::startOfDate(day));
        render();
    };
    // The text goes on as typed, even half finished such as "9:". Whether it is a usable time is
    // for the flow to say, through laterProblem() in the next render().
    when_->onTimeText = [this](const std::string& text) {
        flow_->setLaterTimeText(text);
        render();
    };
    when_->onUseWindow = [this](bool on) {
        flow_->setUseWindow(on);
        render();
    };
    when_->onWindowStart = [this](TimeOfDay::HourMinute at) {
        flow_->setWindowStart(at);
        render();
    };
    when_->onWindowEnd = [this](TimeOfDay::HourMinute at) {
        flow_->setWindowEnd(at);
        render();
    };
    content->addWidget(when_);

    content->addWidget(new CaptionLabel(style_, Text::priority));
    // The titles keep the order of kPriorities, so a picker index also finds the word for it.
    // Sorting or filtering the titles here would make onChoose and render() pair the wrong
    // entries.
    std::vector<std::string> titles;
    for (const auto& choice : kPriorities)
        titles.emplace_back(choice.title);
    priority_ = new SegmentedPicker(style_, titles);
    priority_->setAccessibleName(toQString(Text::priority));
    priority_->onChoose = [this](int index) {
        flow_->setPriority(kPriorities[index].word);
        render();
    };
    content->addWidget(priority_);

    content->addWidget(new CaptionLabel(style_, Text::message));
    note_ = new TextField(style_, Text::notePlaceholder);
    note_->onTextChange = [this](const QString& text) {
        flow_->setNote(text.toStdString());
        render();
        if (note_->plainText() != flow_->state().note) {
            // Typing past the limit changes nothing; a longer paste is cut.
            const int cursor = note_->cursorPosition();
            note_->setPlainText(flow_->state().note);
            note_->setCursorPosition(std::min(cursor, static_cast<int>(note_->text().size())));
        }
    };
    content->addWidget(note_);
    content->addWidget(wrappedLabel(style_, kNote, Tokens::muted, Text::noteInfo));
    content->addWidget(wrappedLabel(style_, kNote, Tokens::muted, Text::askedFirst));
    // Takes up spare height, so that short content stays together at the top.
    content->addStretch(1);
}

QWidget* RequestorSheet::buildAddForm() {
    addForm_ = new AddPersonForm(style_);
    // A new address is followed by a render() because the invitation section shows person.email
    // and appears only for a valid pending person. The name is passed on without one.
    addForm_->onEmail = [this](const std::string& text) {
        flow_->setNewEmail(text);
        render();
    };
    addForm_->onName = [this](const std::string& text) { flow_->setNewName(text); };
    addForm_->onAdd = [this] {
        flow_->addPressed();
        render();
    };
    addForm_->onCancel = [this] {
        flow_->cancelAddForm();
        render();
    };
    return addForm_;
}

QWidget* RequestorSheet::buildFooter() {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    style_.setMargins(row, 14, 10, 14, 10);
    style_.setSpacing(row, 8);
    // The stretch comes before the buttons and pushes them to the far end of the row.
    row->addStretch();
    cancel_ = new AccentButton(style_, Text::cancel);
    // This label does not last: the constructor ends in render(), which replaces it with
    // flow_->sendTitle().
    send_ = new AccentButton(style_, Text::cancel, true);
    // The same call as the frame's close callback, so both ways out of the sheet are handled alike
    // by the flow.
    connect(cancel_, &QAbstractButton::clicked, this, [this] { flow_->cancel(); });
    connect(send_, &QAbstractButton::clicked, this, [this] {
        flow_->sendTapped();
        render();
    });
    row->addWidget(cancel_);
    row->addWidget(send_);
    return footer;
}

// Reads the input anew from the store instead of applying a difference. The update has to precede
// render(), which looks at flow_->input() and not at the store for what it shows.
void RequestorSheet::refresh() {
    flow_->update(SheetFromStore::input(store_));
    render();
}

// Redraws the whole sheet rather than the part that changed. It runs after most user actions, on
// store changes and once a second with Later chosen, so each step must bear repeating without
// disturbing text being typed, the focus or the scroll position.
void RequestorSheet::render() {
    const SheetInput& in = flow_->input();
    const SheetState& state = flow_->state();

    summary_->display(SheetModel::summary(flow_->intent().summary, in.queue));
    const AddPersonState& person = flow_->person();
    // The hint depends on three things: whether the service is configured, whether there are no
    // contacts, and whether the add form is open. Without a hint the label is hidden and keeps its
    // old text unseen.
    const auto hint = peopleHint(in.configured, in.contacts.empty(), person.open);
    hint_->setVisible(hint.has_value());
    if (hint) {
        hint_->setPlainText(hint->text);
        style_.setTextColor(hint_, hint->notice ? Tokens::warn : Tokens::muted);
    }

    std::vector<std::pair<std::string, Contact>> entries;
    for (const auto& contact : in.contacts)
        entries.emplace_back(contact.id, contact);
    rows_->sync(
        entries, std::function<ContactRow*(const Contact&)>([this](const Contact& contact) {
            // The row's callbacks receive the contact from the row itself. Capturing the factory's
            // reference parameter instead could leave them with a reference that has ended by the
            // time the user clicks.
            auto* row = new ContactRow(style_, contact);
            row->onToggle = [this](const Contact& c) {
                flow_->toggle(c.id);
                render();
            };
            row->onRemove = [this](const Contact& c) {
                flow_->remove(c);
                render();
            };
            return row;
        }),
        std::function<void(ContactRow&, const Contact&)>([](ContactRow&, const Contact&) {}));
    // Rows made after the footer would come after Cancel for Tab: they follow what takes the
    // keys before the hint (setTabOrder leaves widgets without focus alone).
    QWidget* previous = hint_->previousInFocusChain();
    // Walks back past widgets that Tab does not stop at. The focus chain is a ring, so the test
    // against this ends the walk if no such widget is found before the sheet itself.
    while (previous != this && !(previous->focusPolicy() & Qt::TabFocus))
        previous = previous->previousInFocusChain();
    // Each row is displayed here, which is why the update function given to sync() is empty: only
    // this loop knows the selection. It also chains the rows for Tab: from a start P with contacts
    // A and B it sets P to A, then A to B. A contact without a row is passed over and previous
    // stays as it was.
    for (const auto& contact : in.contacts) {
        if (auto* row = rows_->find(contact.id)) {
            row->display(contact, state.selected.count(contact.id) > 0);
            QWidget::setTabOrder(previous, row);
            previous = row;
        }
    }

    // At most one of the button and the form is shown, and neither while the service is not
    // configured.
    addPerson_->setVisible(in.configured && !person.open);
    addForm_->setVisible(in.configured && person.open);
    addForm_->display(person);

    invite_->setVisible(flow_->pendingPersonValid());
    if (flow_->pendingPersonValid())
        invite_->display(in.inviteMode, in.invitePreview, person.email);
    // Asked for again on each render because the answer changes with the clock: a time that was
    // still ahead at the last tick may be past now. The same value serves the section and the
    // scroll decision at the end.
    const auto problem = flow_->laterProblem();
    when_->display(state, problem, scheduler_.now());
    tickWhileLater();
    // Finds the index whose word equals the state's priority, the reverse of onChoose. If no word
    // matches, the picker keeps its current choice.
    for (int i = 0; i < priority_->count(); ++i) {
        if (state.priority == kPriorities[i].word) priority_->setCurrent(i);
    }
    // Left alone when the field already shows the note, as it does after ordinary typing; this
    // line runs for each keystroke and each tick.
    if (note_->plainText() != state.note) note_->setPlainText(state.note);

    hiddenCard_->setVisible(in.hidden.has_value());
    if (in.hidden) hiddenCard_->display(*in.hidden, in.includeHidden);
    duplicateCard_->setVisible(in.duplicatePrompt.has_value());
    if (in.duplicatePrompt) {
        duplicateCard_->display(*in.duplicatePrompt, in.contacts, scheduler_.now());
    }

    send_->setLabel(flow_->sendTitle());
    // Return obeys this as well, since keyPressEvent() asks the button whether it is enabled.
    send_->setEnabled(flow_->sendEnabled());
    // Has to follow the cards' texts and visibility, because it measures both.
    fitCards();
    // A new message, from none or from the other one, is brought into view.
    if (problem && problem != shownProblem_) scrollToProblem();
    // Stored even when there is none, so a message that goes away and comes back is scrolled to
    // again. While it stays the same, the ticks do not scroll, and the user can move away from it.
    shownProblem_ = problem;
}

void RequestorSheet::scrollToProblem() {
    // After the layout has placed the message.
    QTimer::singleShot(0, this, [this] {
        QWidget* message = when_->problem();
        // A later render() may have hidden the message before this runs.
        if (!message->isVisible()) return;
        QScrollBar* bar = scroll()->verticalScrollBar();
        // Measured in the content widget's coordinates, so the result does not depend on how far
        // the area is scrolled now. With a bottom of 900 and a viewport 400 high the target is
        // 500, which puts the message's lower edge at the viewport's. A bottom of 300 gives -100,
        // which the clamp raises to the bar's minimum.
        const int bottom = message->mapTo(scroll()->widget(), QPoint(0, message->height())).y();
        const int target =
            std::clamp(bottom - scroll()->viewport()->height(), bar->minimum(), bar->maximum());
        if (!animated_) {
            bar->setValue(target);
            return;
        }
        // No start value is set, so the slide begins at the bar's current position. It deletes
        // itself when it stops, and the sheet as parent deletes it if the sheet goes first.
        auto* slide = new QPropertyAnimation(bar, "value", this);
        slide->setDuration(350);
        slide->setEasingCurve(QEasingCurve::InOutQuad);
        slide->setEndValue(target);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void RequestorSheet::tickWhileLater() {
    const bool later = flow_->state().whenMode == WhenMode::later;
    if (!later) {
        tick_.cancel();
        return;
    }
    // The timer's own callback comes through here again by way of render(). Without this test each
    // tick would set up a new timer in place of the running one.
    if (tick_.active()) return;
    // Nothing else redraws the sheet as the clock passes the chosen time.
    tick_ = scheduler_.every(std::chrono::seconds(1), [this] { render(); });
}

void RequestorSheet::fitCards() {
    for (QWidget* card :
         {static_cast<QWidget*>(hiddenCard_), static_cast<QWidget*>(duplicateCard_)}) {
        // isHidden() is true only for a card that was hidden itself, so a card can be measured
        // before the sheet is on screen. A hidden card drops to 0 so that no earlier height
        // lingers. The width is the sheet's, which is known even before the layout has sized the
        // card.
        card->setMinimumHeight(card->isHidden() ? 0 : card->heightForWidth(width()));
    }
}

void RequestorSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width wraps the cards' text differently, so their heights are worked out again.
    fitCards();
}

bool RequestorSheet::event(QEvent* event) {
    // Return belongs to the sheet while it is shown, ahead of the panel's own keys (Escape is
    // the frame's).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Accepting the override makes Qt deliver the key as an ordinary press instead of
            // running a shortcut, and keyPressEvent() then acts on it.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void RequestorSheet::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // click() takes the same path as the mouse, through sendTapped() and render(). With
            // Send disabled the key is still used up here and does not travel on to the parent.
            if (send_->isEnabled()) send_->click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace omx
