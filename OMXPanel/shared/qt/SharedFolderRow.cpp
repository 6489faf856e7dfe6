/*
 * Draws a folder's row once in the constructor and from then on updates it in place through
 * setFolder. That method turns the folder and the sheet's input into a FolderRowModel, writes the
 * labels and buttons from it, and rebuilds the details block only when its content differs. The
 * row decides nothing itself: clicks and typed secrets go to the shared flow, its actions or the
 * context's callbacks, and the result is read back from the flow or the next setFolder. The change
 * form follows the flow's form state in syncChangeForm, while tick rewrites just the countdown
 * texts.
 */
#include "shared/qt/SharedFolderRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/qt/CrowdedRow.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/PadlockIcon.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "shared/qt/SecretFields.h"

namespace omx {
namespace {

constexpr FontSpec kBody{12};
constexpr FontSpec kSmall{11};
constexpr FontSpec kMono{11, FontWeight::regular, true};
// The lock button keeps one width as its word changes.
constexpr double kLockButtonMinWidth = 96;

}  // namespace

// Makes the widgets that stay for the row's whole life and leaves two empty slots for the parts
// that come and go. The context is kept by reference, so it has to outlive the row.
SharedFolderRow::SharedFolderRow(const Context& context, const SharedFolder& folder,
                                 const SharedFoldersInput& input, QWidget* parent)
    : RoundedBox(context.style, BoxLook{.outline = Tokens::line}, parent)
    , context_(context)
    , style_(context.style)
    , folder_(folder) {
    setObjectName(QStringLiteral("SharedFolderRow"));
    auto* column = new QVBoxLayout(this);
    style_.setMargins(column, 10);
    style_.setSpacing(column, 8);

    auto* titleLine = new QHBoxLayout;
    style_.setSpacing(titleLine, 6);
    titleLine->addWidget(new SymbolIcon(style_, Symbol::folderFill, FontSpec{13}, Tokens::accent),
                         0, Qt::AlignVCenter);
    name_ =
        new ElidedLabel(style_, FontSpec{13, FontWeight::semibold}, Qt::ElideRight, Tokens::ink);
    name_->setObjectName(QStringLiteral("Name"));
    titleLine->addWidget(name_, 1);
    kind_ = new TextLabel(style_, kMono, Tokens::muted);
    titleLine->addWidget(kind_);
    column->addLayout(titleLine);
    root_ = new ElidedLabel(style_, kMono, Qt::ElideMiddle, Tokens::muted);
    root_->setObjectName(QStringLiteral("Root"));
    column->addWidget(root_);
    status_ = wrappedLabel(style_, kSmall, Tokens::warn);
    status_->setObjectName(QStringLiteral("Status"));
    column->addWidget(status_);

    // A layout of its own holds the place of the details between the status and the read-only
    // note, so a rebuilt block lands where the old one was.
    detailsSlot_ = new QVBoxLayout;
    style_.setMargins(detailsSlot_, 0);
    column->addLayout(detailsSlot_);

    column->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::readOnly));
    // Same arrangement for the change form, which is added here only while it is open for this
    // folder.
    formSlot_ = new QVBoxLayout;
    style_.setMargins(formSlot_, 0);
    column->addLayout(formSlot_);

    // The lock and change buttons keep their line; where "Stop sharing" does not fit beside
    // them it takes the next line, still at the right.
    auto* actions = new CrowdedRow(style_, 8);
    // The padlock and one word: never narrowed or wrapped.
    lock_ = new AccentButton(style_, "", false);
    lock_->setObjectName(QStringLiteral("Lock"));
    lock_->setLeastWidth(kLockButtonMinWidth);
    // The handler reads folder_ when clicked, not when connected, so it acts on the folder as last
    // given to setFolder.
    connect(lock_, &QAbstractButton::clicked, this, [this] { context_.flow.toggleLock(folder_); });
    actions->addWidget(lock_);
    change_ = new AccentButton(style_, "", false);
    change_->setObjectName(QStringLiteral("ChangeSecret"));
    connect(change_, &QAbstractButton::clicked, this, [this] {
        // The flow has a single change form for all rows, so opening it here can mean closing it
        // in another. formChanged makes the sheet pass over every row, and each one then adds or
        // drops its own view.
        context_.flow.toggleChange(folder_);
        context_.formChanged();
    });
    actions->addWidget(change_);
    // No text between the two groups: a hidden stand-in marks where the right side starts.
    auto* gap = new QWidget;
    gap->setVisible(false);
    actions->addText(gap);
    stop_ = PressButton::withText(style_, SharedSheetText::stopSharing, kBody, Tokens::crit);
    stop_->setObjectName(QStringLiteral("StopSharing"));
    connect(stop_, &QAbstractButton::clicked, this, [this] { context_.stop(folder_); });
    actions->addWidget(stop_);
    column->addLayout(actions);

    // Has to come last: it writes to the labels and buttons made above and fills both slots.
    setFolder(folder, input);
}

SharedFolderRow::ChangeView::ChangeView(const ViewStyle& style)
    : RoundedBox(style, BoxLook{.fill = Tokens::panel2}) {}

// Brings the whole row in line with a newer status; also used for the first drawing. folder_ is
// replaced first because syncChangeForm, at the end, looks up the form by folder_.id.
void SharedFolderRow::setFolder(const SharedFolder& folder, const SharedFoldersInput& input) {
    folder_ = folder;
    name_->setPlainText(folder.name);
    root_->setPlainText(folder.root);
    FolderRowModel model = folderRow(folder, input.blockedDevices, input.unlockRequests);
    kind_->setPlainText(model.kindText);
    status_->setVisible(model.status.has_value());
    if (model.status) {
        status_->setPlainText(model.status->text);
        style_.setTextColor(status_, model.status->color);
    }
    lock_->setAccessibleDescription(toQString(model.lockTip));
    lock_->setProminent(model.locked);
    lock_->setLabel(model.lockWord);
    lock_->setLeadingIcon(padlockButtonIcon(!model.locked));
    // Without a tips object the hint is still there for assistive tools, through the accessible
    // description set above.
    if (context_.tips) context_.tips->attach(lock_, model.lockTip, "");
    change_->setLabel(model.changeLabel);
    // Compared while model_ still holds the previous state. An update that leaves lock-outs,
    // requests and hint as they were keeps the existing widgets, so a Reset button is not swapped
    // under the pointer. The first call has no details yet and builds them in any case.
    const bool detailsChanged = !details_ || model.lockouts != model_.lockouts ||
                                model.requests != model_.requests ||
                                model.resetHint != model_.resetHint;
    // Only after the comparison, and before rebuildDetails, which reads model_. The local model
    // must not be used past this point.
    model_ = std::move(model);
    if (detailsChanged) rebuildDetails();
    // Needed after a rebuild, since new lock-out labels are made without text, and also without
    // one, since the status they count from may be newer.
    tick(context_.elapsed());
    syncChangeForm();
}

// Builds the block from model_, which must already be the new one. Widgets that are needed later
// are recorded in the Details object, in the order of the model's lists.
void SharedFolderRow::rebuildDetails() {
    // The old one goes later, so that a click on one of its buttons has finished first.
    Details* details = details_.replace(new Details);
    auto* column = new QVBoxLayout(details);
    style_.setMargins(column, 0);
    style_.setSpacing(column, 8);
    // The handlers below hold this by reference, so it must live as long as their buttons.
    const SharedFoldersActions& actions = context_.flow.actions();
    for (const auto& lockout : model_.lockouts) {
        auto* line = new QHBoxLayout;
        style_.setSpacing(line, 8);
        auto* padlock = new PadlockIcon(style_, false, 14);
        style_.setTextColor(padlock, Tokens::warn);
        // Aligned to the top, like the text and the button, so that all three start level when the
        // text wraps.
        line->addWidget(padlock, 0, Qt::AlignTop);
        auto* label = wrappedLabel(style_, kSmall, Tokens::warn);
        label->setObjectName(QStringLiteral("Lockout"));
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        label->setMinimumHeight(style_.px(30));
        line->addWidget(label, 1);
        auto* reset = new AccentButton(style_, SharedSheetText::reset, false);
        reset->setObjectName(QStringLiteral("Reset"));
        // With several devices locked out the buttons all show the same word; adding the device's
        // name tells them apart for a screen reader.
        reset->setAccessibleName(
            toQString(std::string(SharedSheetText::reset) + " " + lockout.device.displayName()));
        // Copied, because the loop variable points into model_, which the next setFolder replaces
        // while this button may still exist.
        const LockedDevice device = lockout.device;
        connect(reset, &QAbstractButton::clicked, this,
                [&actions, device] { actions.resetLockedDevice(device); });
        line->addWidget(reset, 0, Qt::AlignTop);
        column->addLayout(line);
        // Device and scope are stored beside the label so that tick can write the text again
        // without going back to the model.
        details->lockouts.push_back({lockout.device, lockout.scope, label, reset});
    }
    if (model_.resetHint) {
        details->resetHint =
            wrappedLabel(style_, kSmall, Tokens::muted, SharedSheetText::resetHint);
        details->resetHint->setObjectName(QStringLiteral("ResetHint"));
        column->addWidget(details->resetHint);
    }
    for (const auto& request : model_.requests) {
        auto* box = new RoundedBox(
            style_, BoxLook{.outline = Tokens::accent, .outlineOpacity = 0.5, .radius = 6});
        box->setObjectName(QStringLiteral("UnlockRequestBox"));
        auto* inside = new QVBoxLayout(box);
        style_.setMargins(inside, 8);
        style_.setSpacing(inside, 6);
        auto* note = wrappedLabel(style_, kBody, Tokens::ink, unlockBoxText(request));
        inside->addWidget(note);
        auto* buttons = new QHBoxLayout;
        style_.setSpacing(buttons, 8);
        auto* unlock = new AccentButton(style_, SharedSheetText::unlock, true);
        auto* notNow = new AccentButton(style_, SharedSheetText::notNow, false);
        // The request is captured by value for the same reason as the device above: the handler
        // can outlast the model's list.
        connect(unlock, &QAbstractButton::clicked, this,
                [&actions, request] { actions.answerRequest(request); });
        connect(notNow, &QAbstractButton::clicked, this,
                [&actions, request] { actions.dismissRequest(request); });
        buttons->addWidget(unlock);
        buttons->addWidget(notNow);
        buttons->addStretch(1);
        inside->addLayout(buttons);
        column->addWidget(box);
        // One entry goes into each of the three lists per request, so the same index means the
        // same request in all of them.
        details->requestTexts.push_back(note);
        details->unlocks.push_back(unlock);
        details->notNows.push_back(notNow);
    }
    // With nothing to show, the block is hidden but still exists. The next setFolder then finds
    // details_ set and does not rebuild an unchanged empty block.
    details->setVisible(!model_.lockouts.empty() || model_.resetHint || !model_.requests.empty());
    detailsSlot_->addWidget(details);
}

// Each text is worked out from the total time since the status was applied, not by taking a step
// off the last one. With ticks at 1000 and 2000 ms lost, the one at 3000 still shows the right
// value.
void SharedFolderRow::tick(std::int64_t elapsed) {
    if (!details_) return;
    for (auto& lockout : details_->lockouts) {
        lockout.text->setPlainText(lockoutText(lockout.device, lockout.scope, elapsed));
    }
}

// Makes, updates or drops the form so that it matches the flow. Runs on each setFolder and after
// each edit in the form.
void SharedFolderRow::syncChangeForm() {
    const ChangeSecretForm& form = context_.flow.changeForm();
    // A form open for another folder counts as closed here. Dropping the view also discards what
    // was typed into it.
    if (!form.isOpenFor(folder_.id)) {
        changeView_.reset();
        return;
    }
    if (!changeView_) {
        // Opened afresh: empty entries.
        ChangeView* view = changeView_.replace(new ChangeView(style_));
        view->setObjectName(QStringLiteral("ChangeForm"));
        auto* column = new QVBoxLayout(view);
        style_.setMargins(column, 10);
        style_.setSpacing(column, 10);
        view->current = new CurrentSecretField(context_.scheduler, style_, folder_.kind);
        view->current->onChanged = [this, current = view->current] {
            // The flow must learn the text before the sync. With "12" typed and "1" still in the
            // flow, the comparison in syncChangeForm would see a difference and empty the field in
            // the middle of typing.
            context_.flow.setOldSecret(current->text());
            syncChangeForm();
        };
        column->addWidget(view->current);
        view->secret = new NewSecretFields(context_.flow.actions().checkSecret, context_.scheduler,
                                           style_, form.newKind);
        view->secret->onChanged = [this, secret = view->secret] {
            // An entry that is not accepted yet arrives as an empty secret, so a value accepted
            // earlier does not linger in the flow after further typing.
            context_.flow.setNewSecret(secret->kind(), secret->secret());
            syncChangeForm();
        };
        column->addWidget(view->secret);
        view->error = wrappedLabel(style_, kSmall, Tokens::crit);
        view->error->setObjectName(QStringLiteral("ChangeError"));
        column->addWidget(view->error);
        auto* buttons = new QHBoxLayout;
        style_.setSpacing(buttons, 8);
        view->save = new AccentButton(style_, SharedSheetText::save, true);
        view->save->setObjectName(QStringLiteral("Save"));
        connect(view->save, &QAbstractButton::clicked, this, [this] {
            context_.flow.submitChange();
            context_.formChanged();
        });
        view->cancel = new AccentButton(style_, SharedSheetText::cancel, false);
        view->cancel->setObjectName(QStringLiteral("ChangeCancel"));
        connect(view->cancel, &QAbstractButton::clicked, this, [this] {
            // The view is not removed here: formChanged leads through the sheet's drawing to
            // syncChangeForm, which finds the form closed and drops it.
            context_.flow.cancelChange();
            context_.formChanged();
        });
        buttons->addWidget(view->save);
        buttons->addWidget(view->cancel);
        buttons->addStretch(1);
        column->addLayout(buttons);
        formSlot_->addWidget(view);
    }
    // A mismatch means the flow changed its old secret by itself. The field is then emptied, not
    // filled: with "1234" shown and an empty secret in the flow, the user starts again from
    // nothing.
    if (changeView_->current->text() != form.oldSecret) changeView_->current->clear();
    changeView_->error->setVisible(form.error.has_value());
    changeView_->error->setPlainText(form.error.value_or(""));
    // The flow alone decides whether saving is possible; this runs after each edit, so the button
    // follows the typing.
    changeView_->save->setEnabled(form.canSave());
}

// In the order of the model's lock-outs. The pointers belong to the current details block and must
// not be kept across a setFolder, which may replace it.
std::vector<TextLabel*> SharedFolderRow::lockoutTexts() const {
    std::vector<TextLabel*> out;
    if (!details_) return out;
    for (const auto& l : details_->lockouts)
        out.push_back(l.text);
    return out;
}

std::vector<AccentButton*> SharedFolderRow::resetButtons() const {
    std::vector<AccentButton*> out;
    if (!details_) return out;
    for (const auto& l : details_->lockouts)
        out.push_back(l.reset);
    return out;
}

std::vector<AccentButton*> SharedFolderRow::unlockButtons() const {
    return details_ ? details_->unlocks : std::vector<AccentButton*>{};
}

std::vector<AccentButton*> SharedFolderRow::notNowButtons() const {
    return details_ ? details_->notNows : std::vector<AccentButton*>{};
}

std::vector<TextLabel*> SharedFolderRow::requestTexts() const {
    return details_ ? details_->requestTexts : std::vector<TextLabel*>{};
}

}  // namespace omx
