/*
 * Draws the questions, the invitation help and the expiry countdown of a transfer, and turns
 * clicks into calls on the store through FromStore. The three prompts build their widgets once and
 * finish by calling setTransfer, which keeps the transfer and rewrites the texts; InviteButtons
 * and ChangeCard are built without a transfer and wait for set. Click handlers read the stored
 * transfer when the click comes, so replacing it is enough to redirect them. ChangeCard holds an
 * InviteButtons and passes its own transfer on to it. ExpiryButton knows no transfer: it gets a
 * deadline, a name and an action, and redraws itself on a timer.
 */
#include "panel/qt/RowQuestions.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/qt/CheckToggle.h"
#include "kit/qt/ClashList.h"
#include "kit/qt/CopyTextButton.h"
#include "kit/qt/FlowRow.h"
#include "kit/qt/PopoverFrame.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/FromStore.h"
#include "panel/QuestionsFromStore.h"
#include "panel/TransferFromStore.h"
#include "platform/Pasteboard.h"
#include "send/InviteModel.h"

namespace omx {

namespace {

// A column aligned to the top is laid out at the height its one-line hint gives, which cuts the
// lines of wrapped text and answers off; these cards are exactly as tall as their content.
void noTopAlignment(CardFrame* card) {
    card->column()->setAlignment(Qt::Alignment());
}

// Runs an action on the store while it lives: a reply or a picker may outlast the view.
template <class Action>
std::function<void()> onStore(PanelStore& store, Action action) {
    // Inside the lambda the name store hides the parameter: what is captured is a weak pointer and
    // a copy of the action, not the reference. Once the store has gone, running the function does
    // nothing.
    return [weak = FromStore::weak(store), action] {
        if (auto store = weak.lock()) action(*store);
    };
}

}  // namespace

CollisionPrompt::CollisionPrompt(PanelContext& context, const ViewStyle& style, TransferRef t,
                                 QWidget* parent)
    : CardFrame(style, Tokens::warn, Kind::question, parent)
    , context_(context)
    , style_(style)
    , t_(std::move(t)) {
    setObjectName(QStringLiteral("CollisionPrompt"));
    noTopAlignment(this);
    headline_ = wrappedLabel(style, FontSpec{12}, Tokens::muted);
    column()->addWidget(headline_);
    // This layout has no parent until addLayout below puts it into the card's column; Qt then
    // gives the widgets added directly to it their parent.
    auto* answers = new QVBoxLayout;
    style.setMargins(answers, 0);
    style.setSpacing(answers, 6);
    auto* keepBoth = new AccentButton(style, QuestionText::keepBoth);
    auto* overwrite = new AccentButton(style, QuestionText::overwrite, true);
    auto* elsewhere = new AccentButton(style, QuestionText::elsewhere);
    auto* decline = new AccentButton(style, QuestionText::decline);
    // The visible label doubles as the object name, which is how button() finds an answer. The
    // four labels must therefore differ from each other.
    for (auto* button : {keepBoth, overwrite, elsewhere, decline})
        button->setObjectName(toQString(button->label()));
    answers->addWidget(flowingRow(style, {keepBoth, overwrite}));
    answers->addWidget(flowingRow(style, {elsewhere, decline}));
    toggle_ = new CheckToggle(style, QuestionText::applyAll, FontSpec{11});
    style.setTextColor(toggle_, Tokens::muted);
    toggle_->onToggle = [this](bool on) { setApplyAll(on); };
    answers->addWidget(toggle_, 0, Qt::AlignLeft);
    listSlot_ = new QVBoxLayout;
    style.setMargins(listSlot_, 0);
    answers->addLayout(listSlot_);
    column()->addLayout(answers);

    // The decision words go to the store unchanged, so they must stay the ones it understands,
    // whatever the labels say.
    connect(keepBoth, &QAbstractButton::clicked, this, [this] { answer("keep_both"); });
    connect(overwrite, &QAbstractButton::clicked, this, [this] { answer("overwrite"); });
    connect(decline, &QAbstractButton::clicked, this, [this] { answer("decline"); });
    connect(elsewhere, &QAbstractButton::clicked, this, [this] {
        // The picker's answer comes later: the transfer as drawn now, and the store weakly.
        onStore(context_.store, [t = *t_, all = applyAll_](PanelStore& store) {
            FromStore::resolveCollisionElsewhere(store, t, all);
        })();
    });
    // Comes last because it writes to headline_ and may rebuild the list inside listSlot_, so both
    // must exist by now.
    setTransfer(t_);
}

// The new transfer is kept in every case, but without a pending collision the headline and the
// list stay as they were. The card does not hide itself.
void CollisionPrompt::setTransfer(TransferRef t) {
    t_ = std::move(t);
    if (!t_->pendingCollision) return;
    CollisionFace face = collisionPrompt(*t_, *t_->pendingCollision);
    headline_->setPlainText(face.headline);
    setAccessibleName(toQString(face.headline));
    // Compared before face_ is overwritten below. A report with the same clashes and total leaves
    // the shown list widget alone, while the headline is written each time.
    const bool listChanged = face.clashes != face_.clashes || face.total != face_.total;
    face_ = std::move(face);
    // With the box off, a changed list builds nothing: rebuildList returns early and the new
    // clashes wait in face_ until setApplyAll(true) shows them.
    if (listChanged || (applyAll_ && !list_)) rebuildList();
}

void CollisionPrompt::setApplyAll(bool on) {
    // Also ends the round trip should setChecked report back through onToggle: applyAll_ already
    // holds the new value by then, so the second call returns here.
    if (applyAll_ == on) return;
    applyAll_ = on;
    toggle_->setChecked(on);
    rebuildList();
}

// Replaces the list instead of updating it. Deleting the widget also takes it out of listSlot_,
// and list_ is cleared at once because clashList() hands it out and the next call deletes it
// again. With applyAll_ off the method ends here with no list, so list_ is null exactly while the
// box is off.
void CollisionPrompt::rebuildList() {
    delete list_;
    list_ = nullptr;
    if (!applyAll_) return;
    list_ = new ClashList(style_, face_.clashes, face_.total);
    listSlot_->addWidget(list_);
}

// Ticking the box sends nothing by itself; its state travels with the next answer. Nothing is
// hidden here either, as the card waits for the next setTransfer or its removal.
void CollisionPrompt::answer(const std::string& decision) {
    FromStore::resolveCollision(context_.store, *t_, decision, applyAll_);
}

// Searches the whole tree of children, since the answers sit inside flowing rows and not directly
// under the card. Gives null when no answer has this label.
AccentButton* CollisionPrompt::button(const std::string& label) const {
    return findChild<AccentButton*>(toQString(label));
}

std::string CollisionPrompt::headline() const {
    return headline_->plainText();
}

SpacePrompt::SpacePrompt(PanelContext& context, const ViewStyle& style, TransferRef t,
                         QWidget* parent)
    : CardFrame(style, Tokens::warn, Kind::question, parent), context_(context), t_(std::move(t)) {
    setObjectName(QStringLiteral("SpacePrompt"));
    noTopAlignment(this);
    text_ = wrappedLabel(style, FontSpec{12}, Tokens::muted);
    column()->addWidget(text_);
    // The labels stay empty here because their wording depends on the pending space question;
    // setTransfer fills them from the face.
    folder_ = new AccentButton(style, "", true);
    retry_ = new AccentButton(style, "");
    abort_ = new AccentButton(style, "");
    column()->addWidget(flowingRow(style, {folder_, retry_}));
    column()->addWidget(abort_, 0, Qt::AlignLeft);

    connect(folder_, &QAbstractButton::clicked, this, [this] {
        // The picker answers later, when setTransfer may have replaced t_ or this card may be
        // gone. The callback therefore owns a copy of the transfer and a weak pointer to the
        // store, and must not capture this.
        const Transfer t = *t_;
        const std::weak_ptr<PanelStore> weak = FromStore::weak(context_.store);
        FromStore::pickDestFolder(context_.store, face_.pickerMessage,
                                  [weak, t](std::optional<std::string> folder) {
                                      auto store = weak.lock();
                                      // Without a chosen folder nothing is resolved, so the
                                      // question stays open and can be answered again.
                                      if (!store || !folder) return;
                                      FromStore::resolveSpace(*store, t, "elsewhere", folder);
                                  });
    });
    // A retry names no folder; only the answer "elsewhere" carries one.
    connect(retry_, &QAbstractButton::clicked, this,
            [this] { FromStore::resolveSpace(context_.store, *t_, "retry", std::nullopt); });
    // Giving up is not an answer to the space question but the row action stopDiscard, the same
    // one MissingDrivePrompt uses.
    connect(abort_, &QAbstractButton::clicked, this,
            [this] { FromStore::act(context_.store, *t_, RowAction::stopDiscard); });
    setTransfer(t_);
}

// Stores the transfer before the check, so the buttons act on the newest one even when it has no
// pendingSpace and the earlier wording stays.
void SpacePrompt::setTransfer(TransferRef t) {
    t_ = std::move(t);
    if (!t_->pendingSpace) return;
    face_ = spacePrompt(*t_, *t_->pendingSpace);
    text_->setPlainText(face_.text);
    setAccessibleName(toQString(face_.text));
    folder_->setLabel(face_.folderLabel);
    retry_->setLabel(face_.retryLabel);
    abort_->setLabel(face_.abortLabel);
}

MissingDrivePrompt::MissingDrivePrompt(PanelContext& context, const ViewStyle& style, TransferRef t,
                                       QWidget* parent)
    : CardFrame(style, Tokens::warn, Kind::question, parent), t_(std::move(t)) {
    setObjectName(QStringLiteral("MissingDrivePrompt"));
    noTopAlignment(this);
    text_ = wrappedLabel(style, FontSpec{12}, Tokens::warn);
    column()->addWidget(text_);
    abort_ = new AccentButton(style, QuestionText::abort);
    column()->addWidget(abort_, 0, Qt::AlignLeft);
    // This class keeps no context member, so the lambda refers to the caller's object directly.
    // The PanelContext must outlive the card.
    connect(abort_, &QAbstractButton::clicked, this,
            [this, &context] { FromStore::act(context.store, *t_, RowAction::stopDiscard); });
    setTransfer(t_);
}

// Unlike the other two prompts this one has no early return: an absent drive name is passed on as
// an empty string, and the text is written on each call.
void MissingDrivePrompt::setTransfer(TransferRef t) {
    t_ = std::move(t);
    const std::string text = missingDriveText(t_->missingDrive.value_or(""));
    text_->setPlainText(text);
    setAccessibleName(toQString(text));
}

std::string MissingDrivePrompt::text() const {
    return text_->plainText();
}

namespace {

// The copy button's clipboard: the store's, which also notes that the e-mail was started.
class InviteClipboard : public Pasteboard {
public:
    // Takes a function instead of a draft, so that one clipboard object serves each transfer the
    // view is given later.
    InviteClipboard(PanelStore& store, std::function<std::optional<InviteDraft>()> draft)
        : store_(FromStore::weak(store)), draft_(std::move(draft)) {}
    // The text handed in is ignored. The draft is fetched at the moment of copying and the store
    // does the work from it; without a store or a draft nothing is copied.
    void setText(const std::string&) override {
        auto store = store_.lock();
        const auto draft = draft_();
        if (store && draft) FromStore::copyInviteText(*store, *draft);
    }

private:
    std::weak_ptr<PanelStore> store_;
    std::function<std::optional<InviteDraft>()> draft_;
};

}  // namespace

InviteButtons::InviteButtons(PanelContext& context, const ViewStyle& style, QWidget* parent)
    : QWidget(parent), context_(context), style_(style) {
    setObjectName(QStringLiteral("InviteButtons"));
    // Must exist before copy_ is built below, as that button is given a reference to it. The
    // lambda looks at t_ on each call, and t_ is empty until the first set.
    clipboard_ = std::make_unique<InviteClipboard>(
        context.store, [this] { return t_ ? t_->inviteDraft : std::optional<InviteDraft>(); });
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 6);
    line_ = wrappedLabel(style, FontSpec{11}, Tokens::muted);
    line_->setObjectName(QStringLiteral("InviteLine"));
    column->addWidget(line_);

    // Everything except the one-line state lives in full_, so set can swap the two forms by
    // changing two visibilities.
    full_ = new QWidget;
    auto* help = new QVBoxLayout(full_);
    style.setMargins(help, 0);
    style.setSpacing(help, 6);
    auto* preview = new CardFrame(style, Tokens::line, CardFrame::Kind::question);
    preview->setObjectName(QStringLiteral("InvitePreview"));
    noTopAlignment(preview);
    style.setSpacing(preview->column(), 4);
    to_ = wrappedLabel(style, FontSpec{11, FontWeight::semibold});
    subject_ = wrappedLabel(style, FontSpec{11, FontWeight::semibold});
    body_ = wrappedLabel(style, FontSpec{11}, Tokens::muted);
    preview->column()->addWidget(to_);
    preview->column()->addWidget(subject_);
    preview->column()->addWidget(body_);
    help->addWidget(preview);
    copied_ = wrappedLabel(style, FontSpec{11, FontWeight::semibold});
    copied_->setObjectName(QStringLiteral("InviteCopied"));
    help->addWidget(copied_);
    email_ = new AccentButton(style, InviteText::email, true);
    // The text to copy and the label of hub_ depend on the transfer, so both start empty and are
    // filled by set.
    copy_ = new CopyTextButton(style, context.scheduler, *clipboard_, "");
    hub_ = new AccentButton(style, "");
    sent_ = new AccentButton(style, InviteText::sent, true);
    // The casts give the braced list a single element type; with three different button classes
    // the loop would not compile.
    for (QWidget* button : {static_cast<QWidget*>(email_), static_cast<QWidget*>(copy_),
                            static_cast<QWidget*>(hub_), static_cast<QWidget*>(sent_)})
        help->addWidget(button, 0, Qt::AlignLeft);
    hint_ = wrappedLabel(style, FontSpec{11}, Tokens::muted);
    hint_->setObjectName(QStringLiteral("InviteHint"));
    help->addWidget(hint_);
    column->addWidget(full_);

    // t_ is empty before the first set, and a later transfer may come without a draft, so each
    // handler checks what it needs. The hub button needs only the transfer, the other two the
    // draft as well.
    connect(email_, &QAbstractButton::clicked, this, [this] {
        if (t_ && t_->inviteDraft) FromStore::openInviteMail(context_.store, *t_->inviteDraft);
    });
    connect(hub_, &QAbstractButton::clicked, this, [this] {
        if (t_) FromStore::inviteByHub(context_.store, *t_);
    });
    connect(sent_, &QAbstractButton::clicked, this, [this] {
        if (t_ && t_->inviteDraft) FromStore::inviteConfirm(context_.store, t_->inviteDraft->to);
    });
}

// Defined here because the header only declares Pasteboard, and the unique_ptr needs the complete
// type to delete it.
InviteButtons::~InviteButtons() = default;

// A transfer without a draft replaces t_ and nothing else: the widgets keep their last look, while
// the e-mail, copy and sent buttons do nothing when clicked.
void InviteButtons::set(TransferRef t, const std::optional<std::string>& sender) {
    t_ = std::move(t);
    if (!t_->inviteDraft) return;
    const InviteDraft& draft = *t_->inviteDraft;
    // Two functions share this name: the one in FromStore gathers the state from the store and the
    // draft, the free one turns it into the face. An unset inviteSentByHub counts as false.
    face_ = inviteHelp(
        FromStore::inviteHelp(context_.store, draft, t_->inviteSentByHub.value_or(false), sender));
    // In these two stages only line_ shows; in any other stage full_ does. The texts below are
    // written either way, so the hidden form does not keep the words of an older draft.
    const bool oneLine = face_.stage == InviteHelpFace::Stage::sentByHub ||
                         face_.stage == InviteHelpFace::Stage::confirmed;
    line_->setVisible(oneLine);
    full_->setVisible(!oneLine);
    line_->setPlainText(face_.line);
    to_->setPlainText("To: " + draft.to);
    subject_->setPlainText("Subject: " + draft.subject);
    body_->setPlainText(draft.body);
    copied_->setVisible(face_.copiedLine.has_value());
    copied_->setPlainText(face_.copiedLine.value_or(""));
    email_->setProminent(face_.emailProminent);
    copy_->setText(draft.body);
    hub_->setLabel(face_.hubLabel);
    sent_->setVisible(face_.showSent);
    hint_->setPlainText(face_.hint);
}

ChangeCard::ChangeCard(PanelContext& context, const ViewStyle& style, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("ChangeCard"));
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 6);

    mineRow_ = new QWidget;
    auto* mine = new QHBoxLayout(mineRow_);
    style.setMargins(mine, 0);
    style.setSpacing(mine, 6);
    mine_ = wrappedLabel(style, FontSpec{12}, Tokens::muted);
    takeBack_ = new AccentButton(style, QuestionText::takeBack);
    mine->addWidget(mine_, 1);
    mine->addWidget(takeBack_);
    column->addWidget(mineRow_);

    theirs_ = new CardFrame(style, Tokens::warn, CardFrame::Kind::question);
    theirs_->setObjectName(QStringLiteral("TheirRequest"));
    noTopAlignment(theirs_);
    theirsTitle_ = wrappedLabel(style, FontSpec{12, FontWeight::semibold});
    sendNow_ = new AccentButton(style, QuestionText::sendNow, true);
    keep_ = new AccentButton(style, QuestionText::keepScheduled);
    theirs_->column()->addWidget(theirsTitle_);
    theirs_->column()->addWidget(flowingRow(style, {sendNow_, keep_}));
    column->addWidget(theirs_);

    note_ = wrappedLabel(style, FontSpec{12}, Tokens::muted);
    note_->setObjectName(QStringLiteral("ChangeNote"));
    column->addWidget(note_);
    invite_ = new InviteButtons(context, style);
    column->addWidget(invite_);

    // The three handlers use t_ without a check, unlike those in InviteButtons, so set must have
    // run before any of these buttons can be clicked.
    connect(takeBack_, &QAbstractButton::clicked, this,
            [this] { FromStore::takeBackChange(context_.store, *t_); });
    connect(sendNow_, &QAbstractButton::clicked, this,
            [this] { FromStore::answerAsk(context_.store, *t_, true); });
    connect(keep_, &QAbstractButton::clicked, this,
            [this] { FromStore::answerAsk(context_.store, *t_, false); });
}

// Shows each part by whether the face has it and blanks the text of a part that is absent. A face
// with only a note, for example, hides mineRow_, theirs_ and invite_ and leaves the note alone.
void ChangeCard::set(TransferRef t, const std::string& otherName) {
    t_ = std::move(t);
    face_ = changeCard(*t_, otherName);
    mineRow_->setVisible(face_.mine.has_value());
    mine_->setPlainText(face_.mine.value_or(""));
    // The button sits inside mineRow_, so it can appear only together with the text of mine.
    takeBack_->setVisible(face_.takeBack);
    theirs_->setVisible(face_.theirs.has_value());
    theirsTitle_->setPlainText(face_.theirs.value_or(""));
    note_->setVisible(face_.note.has_value());
    note_->setPlainText(face_.note.value_or(""));
    invite_->setVisible(face_.invite);
    // The sender's address is looked up only when the invitation shows; otherwise the hidden
    // buttons keep the transfer they had.
    if (face_.invite) {
        invite_->set(t_, InviteModel::senderAddress(context_.info));
    }
    // ScheduledRow::refresh shows the card just before it calls set, so this line has the last
    // word and can hide it again.
    setVisible(!face_.empty());
}

// drawnAt_ starts at the present time, so a set that comes before the first tick already counts
// from a real moment.
ExpiryButton::ExpiryButton(const ViewStyle& style, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), style_(style), scheduler_(scheduler), drawnAt_(scheduler.now()) {
    setObjectName(QStringLiteral("ExpiryButton"));
    auto* row = new QHBoxLayout(this);
    style.setMargins(row, 0);
    button_ = new PressButton(style);
    text_ = new TextLabel(style, Tokens::mono, Tokens::accent);
    button_->addContent(text_);
    row->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this, [this] { open(); });
    // The tick goes through a guarded pointer, which turns null when the button is destroyed.
    QPointer<ExpiryButton> self(this);
    timer_ = scheduler_.every(kRedraw, [self] {
        if (self) self->redraw();
    });
}

// A popover that is still open must not report its closing to a button being destroyed, so its
// callback is removed.
ExpiryButton::~ExpiryButton() {
    timer_.cancel();
    if (popover_) popover_->setOnClosed(nullptr);
}

// Counts from drawnAt_ and not from the current time, so the label and an open popover agree and
// move together. A set 15 s after building still counts from the moment of building; the tick at
// 20 s moves drawnAt_ on. The title and body pointers are null until a popover has been built, and
// again after it is deleted.
void ExpiryButton::set(double answerBy, const std::string& otherName,
                       std::function<void()> extend) {
    answerBy_ = answerBy;
    otherName_ = otherName;
    extendAction_ = std::move(extend);
    const std::string label = ExpiryText::label(answerBy_, drawnAt_);
    text_->setPlainText(label);
    button_->setAccessibleName(toQString(label));
    if (title_) title_->setPlainText(ExpiryText::title(otherName_));
    if (body_) body_->setPlainText(ExpiryText::body(answerBy_, drawnAt_));
}

// The only place that moves drawnAt_ forward. It feeds the stored values back through set; the
// action is copied into the parameter first, so moving it back loses nothing.
void ExpiryButton::redraw() {
    drawnAt_ = scheduler_.now();
    set(answerBy_, otherName_, extendAction_);
}

std::string ExpiryButton::label() const {
    return text_->plainText();
}

void ExpiryButton::open() {
    // It opens; a second click does not close it.
    if (popover_) return;
    auto* popover = new PopoverFrame(style_, button_, 12, 240);
    popover->setObjectName(QStringLiteral("ExpiryPopover"));
    // These widgets belong to this one popover. The members are guarded pointers, so they turn
    // null when it is deleted and set then skips them.
    title_ = wrappedLabel(style_, FontSpec{12, FontWeight::medium});
    body_ = wrappedLabel(style_, FontSpec{11}, Tokens::muted);
    extend_ = new AccentButton(style_, ExpiryText::extend, true);
    popover->column()->addWidget(title_);
    popover->column()->addWidget(body_);
    popover->column()->addWidget(extend_, 0, Qt::AlignLeft);
    popover_ = popover;
    QPointer<ExpiryButton> self(this);
    // Cleared as soon as the popover reports that it closed, without waiting for its deletion:
    // isOpen() turns false and the next click builds a new one.
    popover->setOnClosed([self] {
        if (self) self->popover_ = nullptr;
    });
    // The popover is the connection's context, so the handler ends with it. The action is copied
    // to a local before closing, which lets it run even if this button is removed meanwhile.
    connect(extend_, &QAbstractButton::clicked, popover, [self, popover] {
        // Closed first: the action may refresh the row, or remove it with this button.
        const auto action = self ? self->extendAction_ : std::function<void()>();
        popover->closeThen(action);
    });
    set(answerBy_, otherName_, extendAction_);
    // Shown last, once the set above has filled the title and the body.
    popover->popUp();
}

}  // namespace omx
