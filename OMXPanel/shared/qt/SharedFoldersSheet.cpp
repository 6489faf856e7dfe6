/*
 * Shows the store's shared folders as a sheet with a row per folder, a form for sharing another
 * one, the lock-all switch and the computers section. Everything is drawn by render, which takes a
 * fresh input_ from the store and combines it with the forms held by the flow. Store changes
 * arrive through refresh, while changes in the flow and the rows call render directly. The rows,
 * elapsed and the ticker all work from the same input_, so countdowns refer to the status that is
 * on screen.
 */
#include "shared/qt/SharedFoldersSheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kit/qt/CaptionLabel.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Dialogs.h"
#include "shared/SharedFoldersFromStore.h"
#include "shared/qt/PairingSection.h"
#include "shared/qt/SecretFields.h"

namespace omx {
namespace {

constexpr FontSpec kBody{12};
constexpr FontSpec kSmall{11};
constexpr FontSpec kMono{11, FontWeight::regular, true};
// Sets how often countdowns are redrawn, not how exact they are: each redraw takes the time from
// the clock.
constexpr std::int64_t kTickMs = 1000;

}  // namespace

SharedFoldersSheet::AddView::AddView(const ViewStyle& style)
    : RoundedBox(style, BoxLook{.outline = Tokens::accent, .outlineOpacity = 0.5}) {}

SharedFoldersSheet::SharedFoldersSheet(PanelStore& store, Scheduler& scheduler, Dialogs& dialogs,
                                       const ViewStyle& style, HoverTips* tips, QWidget* parent)
    : SheetFrame(
          style,
          SheetTitle{.objectName = "SharedFoldersSheet",
                     .title = SharedSheetText::title,
                     .closeName = SharedSheetText::close,
                     .spacing = 14,
                     .focusOnShow = true},
          [this] { close(); }, parent)
    , store_(store)
    , scheduler_(scheduler)
    , dialogs_(dialogs)
    , tips_(tips)
    , flow_(SharedFoldersFromStore::actions(store))
    , rowContext_{flow_,
                  scheduler,
                  style,
                  tips,
                  [this] { return elapsed(); },
                  [this] { render(); },
                  [this](const SharedFolder& folder) { confirmStop(folder); }} {
    SheetFrame::closeButton()->setObjectName(QStringLiteral("Close"));
    // Comes before any callback is connected, because render writes to the widgets made here.
    buildContent();

    flow_.changed = [this] { render(); };
    flow_.addStarted = [this] {
        // This order matters: render updates an add form that exists but does not create one, and
        // the new form gets its error text and button state only from render.
        openAddForm();
        render();
    };
    flow_.actions().refresh();
    changes_ = SharedFoldersFromStore::observe(store_, [this] { refresh(); });
    // The first drawing reads the store as it is now and does not wait for a change to be
    // reported.
    render();
}

SharedFoldersSheet::~SharedFoldersSheet() {
    ticker_.cancel();
}

// Lays out the fixed parts from top to bottom; render later fills in the folders and the flow's
// state.
void SharedFoldersSheet::buildContent() {
    content_ = column();
    scroll()->widget()->setObjectName(QStringLiteral("SharedSheetContent"));

    content_->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::explanation));
    empty_ = wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::empty);
    empty_->setObjectName(QStringLiteral("Empty"));
    content_->addWidget(empty_);
    // The rows start at the position reached so far, right below the empty note. It has to be
    // taken now, before the parts that belong under the rows are added; if the column began empty,
    // the position is 2.
    rows_ = std::make_unique<KeyedColumn<SharedFolderRow>>(content_, content_->count());

    addSlot_ = new QVBoxLayout;
    style_.setMargins(addSlot_, 0);
    content_->addLayout(addSlot_);
    startAdd_ = new AccentButton(style_, SharedSheetText::shareFolder, false);
    startAdd_->setObjectName(QStringLiteral("ShareFolder"));
    // Only asks the flow to begin. The form appears once the flow calls addStarted, so if it never
    // does, nothing opens.
    connect(startAdd_, &QAbstractButton::clicked, this, [this] { flow_.startAdd(); });
    content_->addWidget(startAdd_, 0, Qt::AlignLeft);
    content_->addWidget(new Divider(style_));

    auto* lockAll = new QVBoxLayout;
    style_.setSpacing(lockAll, 4);
    lockAll_ = new CheckToggle(style_, SharedSheetText::lockAll, kBody);
    lockAll_->setObjectName(QStringLiteral("LockAll"));
    lockAll_->setWordWrap(true);
    lockAll_->onToggle = [this](bool on) { flow_.actions().setLockAllOnLockout(on); };
    lockAll->addWidget(lockAll_);
    lockAll->addWidget(wrappedLabel(style_, kSmall, Tokens::muted, SharedSheetText::lockAllNote));
    content_->addLayout(lockAll);
    content_->addWidget(new Divider(style_));

    computers_ = new ComputersSection(store_, scheduler_, dialogs_, style_);
    content_->addWidget(computers_);
    content_->addStretch(1);
}

// Milliseconds between the status in input_ and now; asOf must come from the same clock as the
// scheduler. With asOf at 10000 and now at 13500 the result is 3500.
std::int64_t SharedFoldersSheet::elapsed() const {
    return scheduler_.now() - input_.asOf;
}

// The computers section is refreshed only for store changes. Typing in a form or opening one goes
// through render alone and leaves that section as it is.
void SharedFoldersSheet::refresh() {
    render();
    computers_->refresh();
}

// Builds a new form in place of an earlier one, with path, name and kind taken from the flow once.
// render does not write the name back later, so it cannot disturb what is being typed.
void SharedFoldersSheet::openAddForm() {
    AddView* view = addView_.replace(new AddView(style_));
    view->setObjectName(QStringLiteral("AddForm"));
    auto* column = new QVBoxLayout(view);
    style_.setMargins(column, 10);
    style_.setSpacing(column, 12);
    column->addWidget(new CaptionLabel(style_, SharedSheetText::addCaption));
    view->path = new ElidedLabel(style_, kMono, Qt::ElideMiddle, Tokens::muted);
    view->path->setObjectName(QStringLiteral("Path"));
    view->path->setPlainText(flow_.addForm().path);
    column->addWidget(view->path);
    view->name = new TextField(style_, SharedSheetText::namePlaceholder);
    view->name->setObjectName(QStringLiteral("ShareName"));
    // Set before onTextChange is attached, so the suggested name does not return to the flow as if
    // the user had typed it.
    view->name->setPlainText(flow_.addForm().name);
    view->name->onTextChange = [this](const QString& typed) {
        flow_.setAddName(typed.toStdString());
    };
    column->addWidget(view->name);
    column->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::addExplanation));
    view->secret =
        new NewSecretFields(flow_.actions().checkSecret, scheduler_, style_, flow_.addForm().kind);
    view->secret->onChanged = [this, secret = view->secret] {
        // Kind and secret go in together, and the secret is empty until one is accepted. The
        // render that follows updates the Share button.
        flow_.setAddSecret(secret->kind(), secret->secret());
        render();
    };
    column->addWidget(view->secret);
    column->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::readOnly));
    view->error = wrappedLabel(style_, kBody, Tokens::crit);
    view->error->setObjectName(QStringLiteral("AddError"));
    column->addWidget(view->error);
    auto* buttons = new QHBoxLayout;
    style_.setSpacing(buttons, 8);
    view->submit = new AccentButton(style_, SharedSheetText::share, true);
    view->submit->setObjectName(QStringLiteral("Share"));
    connect(view->submit, &QAbstractButton::clicked, this, [this] {
        flow_.submitAdd();
        render();
    });
    view->cancel = new AccentButton(style_, SharedSheetText::cancel, false);
    view->cancel->setObjectName(QStringLiteral("AddCancel"));
    connect(view->cancel, &QAbstractButton::clicked, this, [this] {
        flow_.cancelAdd();
        render();
    });
    buttons->addWidget(view->submit);
    buttons->addWidget(view->cancel);
    buttons->addStretch(1);
    column->addLayout(buttons);
    addSlot_->addWidget(view);
    // Done after the form has been placed in the sheet, since keyboard focus is kept per window.
    view->name->setFocus(Qt::OtherFocusReason);
}

// Asks before removing. The callback holds its own copy of the folder and does not use the sheet,
// so it does not matter if the row or the sheet has gone by the time of the answer.
void SharedFoldersSheet::confirmStop(const SharedFolder& folder) {
    AlertRequest alert;
    alert.message = stopSharingMessage(folder.name);
    alert.informativeText = SharedSheetText::stopInformative;
    alert.buttons = {SharedSheetText::stopSharing, SharedSheetText::cancel};
    // An index into the buttons above: 0 stops sharing, 1 cancels, so Escape cancels.
    alert.escapeButton = 1;
    // The action holds the application state weakly: the answer can come after it is gone.
    dialogs_.alert(std::move(alert), [remove = flow_.actions().removeFolder,
                                      folder](std::optional<std::size_t> button) {
        // An alert that ends without a choice gives an empty optional, which is not equal to 0, so
        // the folder stays shared.
        if (button == 0u) remove(folder);
    });
}

void SharedFoldersSheet::close() {
    flow_.actions().close();
}

// Can be called at any time after buildContent and as often as needed. input_ is replaced first
// because the rows, through elapsed, and the ticker read it.
void SharedFoldersSheet::render() {
    input_ = SharedFoldersFromStore::input(store_);
    const AddShareForm& add = flow_.addForm();
    const auto& folders = input_.folders;
    // The note also gives way while a first folder is being added.
    empty_->setVisible(folders.empty() && !add.adding);
    std::vector<std::pair<std::string, SharedFolder>> items;
    for (const auto& folder : folders)
        items.emplace_back(folder.id, folder);
    // Rows are matched by folder id. A folder that already has a row gets setFolder on it, which
    // keeps an open change form and what was typed there.
    rows_->sync<SharedFolder>(
        items,
        [this](const SharedFolder& folder) {
            return new SharedFolderRow(rowContext_, folder, input_);
        },
        [this](SharedFolderRow& row, const SharedFolder& folder) {
            row.setFolder(folder, input_);
        });

    // The form goes only when the flow has stopped adding; while adding goes on, failed attempts
    // show their error in the same form.
    if (addView_ && !add.adding) addView_.reset();
    startAdd_->setVisible(!add.adding);
    if (addView_) {
        addView_->error->setVisible(add.error.has_value());
        addView_->error->setPlainText(add.error.value_or(""));
        addView_->submit->setLabel(add.busy ? SharedSheetText::sharing : SharedSheetText::share);
        addView_->submit->setEnabled(add.canSubmit());
    }
    lockAll_->setChecked(input_.lockAllOnLockout);
    // After input_ is replaced, since the countdowns in it decide whether the ticker runs.
    syncTicker();
}

void SharedFoldersSheet::syncTicker() {
    const bool counting = anyCountdown(input_.folders, input_.blockedDevices);
    if (!counting) {
        ticker_.cancel();
        return;
    }
    // A running ticker is left alone. If renders came every 400 ms and each one restarted it, the
    // 1000 ms would never pass and the countdowns would stand still.
    if (ticker_.active()) return;
    QPointer<SharedFoldersSheet> self(this);
    ticker_ = scheduler_.every(Millis(kTickMs), [self] {
        // The guarded pointer turns null once the sheet is destroyed. A hidden sheet skips the
        // work but keeps the ticker, and the first tick after it is shown again catches up.
        if (!self || !self->isVisible()) return;
        // Read once per tick so that all rows count from the same moment; a folder without a row
        // is passed over.
        const std::int64_t elapsed = self->elapsed();
        for (const auto& folder : self->input_.folders) {
            if (auto* row = self->rows_->find(folder.id)) row->tick(elapsed);
        }
    });
}

}  // namespace omx
