#include "shared/qt/SharedFoldersSheet.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kit/qt/CaptionLabel.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/EscapeCloses.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SheetChrome.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Dialogs.h"
#include "shared/SharedFoldersFromStore.h"
#include "shared/qt/FolderBox.h"
#include "shared/qt/PairingSection.h"
#include "shared/qt/SecretFields.h"

namespace omx {
namespace {

constexpr FontSpec kBody{12};
constexpr FontSpec kSmall{11};
constexpr FontSpec kMono{11, FontWeight::regular, true};
constexpr std::int64_t kTickMs = 1000;

}  // namespace

SharedFoldersSheet::SharedFoldersSheet(PanelStore& store, Scheduler& scheduler, Dialogs& dialogs,
                                       const ViewStyle& style, HoverTips* tips, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , scheduler_(scheduler)
    , dialogs_(dialogs)
    , style_(style)
    , tips_(tips)
    , flow_(SharedFoldersFromStore::actions(store))
    , rowContext_{flow_,
                  scheduler,
                  style,
                  tips,
                  [this] { return elapsed(); },
                  [this] { render(); },
                  [this](const SharedFolder& folder) { confirmStop(folder); }} {
    new EscapeCloses(this, [this] { close(); });
    setObjectName(QStringLiteral("SharedFoldersSheet"));
    setAccessibleName(toQString(SharedSheetText::title));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    style.setBackground(this, Tokens::panel);
    style.setTextColor(this, Tokens::ink);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new Divider(style));
    column->addWidget(buildContent(), 1);
    style_.setScrollBarColours(scroll_);

    flow_.changed = [this] { render(); };
    flow_.addStarted = [this] {
        openAddForm();
        render();
    };
    flow_.actions().refresh();
    changes_ = SharedFoldersFromStore::observe(store_, [this] { refresh(); });
    render();
}

SharedFoldersSheet::~SharedFoldersSheet() {
    ticker_.cancel();
}

QWidget* SharedFoldersSheet::buildHeader() {
    QWidget* header =
        SheetChrome::header(style_, SharedSheetText::title, SharedSheetText::close, close_);
    close_->setObjectName(QStringLiteral("Close"));
    connect(close_, &QAbstractButton::clicked, this, [this] { close(); });
    return header;
}

QWidget* SharedFoldersSheet::buildContent() {
    scroll_ = SheetChrome::body(style_, SharedSheetText::title, content_, 14);
    scroll_->widget()->setObjectName(QStringLiteral("SharedSheetContent"));

    content_->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::explanation));
    empty_ = wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::empty);
    empty_->setObjectName(QStringLiteral("Empty"));
    content_->addWidget(empty_);
    rows_ = std::make_unique<KeyedColumn<SharedFolderRow>>(content_, content_->count());

    addSlot_ = new QVBoxLayout;
    style_.setMargins(addSlot_, 0);
    content_->addLayout(addSlot_);
    startAdd_ = new AccentButton(style_, SharedSheetText::shareFolder, false);
    startAdd_->setObjectName(QStringLiteral("ShareFolder"));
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
    return scroll_;
}

std::int64_t SharedFoldersSheet::elapsed() const {
    return scheduler_.now() - input_.asOf;
}

void SharedFoldersSheet::refresh() {
    render();
    computers_->refresh();
}

void SharedFoldersSheet::openAddForm() {
    if (addView_) {
        addSlot_->removeWidget(addView_);
        addView_->hide();
        addView_->deleteLater();
    }
    addView_ = new FolderBox(style_, FolderBox::Paint::outline, Tokens::accent, 0.5, 8);
    addView_->setObjectName(QStringLiteral("AddForm"));
    auto* column = new QVBoxLayout(addView_);
    style_.setMargins(column, 10);
    style_.setSpacing(column, 12);
    column->addWidget(new CaptionLabel(style_, SharedSheetText::addCaption));
    path_ = new ElidedLabel(style_, kMono, Qt::ElideMiddle, Tokens::muted);
    path_->setObjectName(QStringLiteral("Path"));
    path_->setPlainText(flow_.addForm().path);
    column->addWidget(path_);
    name_ = new TextField(style_, SharedSheetText::namePlaceholder);
    name_->setObjectName(QStringLiteral("ShareName"));
    name_->setPlainText(flow_.addForm().name);
    name_->onTextChange = [this](const QString& typed) { flow_.setAddName(typed.toStdString()); };
    column->addWidget(name_);
    column->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::addExplanation));
    addSecret_ =
        new NewSecretFields(flow_.actions().checkSecret, scheduler_, style_, flow_.addForm().kind);
    addSecret_->onChanged = [this] {
        flow_.setAddSecret(addSecret_->kind(), addSecret_->secret());
        render();
    };
    column->addWidget(addSecret_);
    column->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::readOnly));
    addError_ = wrappedLabel(style_, kBody, Tokens::crit);
    addError_->setObjectName(QStringLiteral("AddError"));
    column->addWidget(addError_);
    auto* buttons = new QHBoxLayout;
    style_.setSpacing(buttons, 8);
    submit_ = new AccentButton(style_, SharedSheetText::share, true);
    submit_->setObjectName(QStringLiteral("Share"));
    connect(submit_, &QAbstractButton::clicked, this, [this] {
        flow_.submitAdd();
        render();
    });
    addCancel_ = new AccentButton(style_, SharedSheetText::cancel, false);
    addCancel_->setObjectName(QStringLiteral("AddCancel"));
    connect(addCancel_, &QAbstractButton::clicked, this, [this] {
        flow_.cancelAdd();
        render();
    });
    buttons->addWidget(submit_);
    buttons->addWidget(addCancel_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    addSlot_->addWidget(addView_);
    name_->setFocus(Qt::OtherFocusReason);
}

void SharedFoldersSheet::confirmStop(const SharedFolder& folder) {
    AlertRequest alert;
    alert.message = stopSharingMessage(folder.name);
    alert.informativeText = SharedSheetText::stopInformative;
    alert.buttons = {SharedSheetText::stopSharing, SharedSheetText::cancel};
    alert.escapeButton = 1;
    // The action holds the application state weakly: the answer can come after it is gone.
    dialogs_.alert(std::move(alert), [remove = flow_.actions().removeFolder,
                                      folder](std::optional<std::size_t> button) {
        if (button == 0u) remove(folder);
    });
}

void SharedFoldersSheet::close() {
    flow_.actions().close();
}

void SharedFoldersSheet::render() {
    input_ = SharedFoldersFromStore::input(store_);
    const AddShareForm& add = flow_.addForm();
    const auto& folders = input_.folders;
    empty_->setVisible(folders.empty() && !add.adding);
    std::vector<std::pair<std::string, SharedFolder>> items;
    for (const auto& folder : folders)
        items.emplace_back(folder.id, folder);
    rows_->sync<SharedFolder>(
        items,
        [this](const SharedFolder& folder) {
            return new SharedFolderRow(rowContext_, folder, input_);
        },
        [this](SharedFolderRow& row, const SharedFolder& folder) {
            row.setFolder(folder, input_);
        });

    if (addView_ && !add.adding) {
        addSlot_->removeWidget(addView_);
        addView_->hide();
        addView_->deleteLater();
        addView_ = nullptr;
        path_ = nullptr;
        name_ = nullptr;
        addSecret_ = nullptr;
        addError_ = nullptr;
        submit_ = nullptr;
        addCancel_ = nullptr;
    }
    startAdd_->setVisible(!add.adding);
    if (addView_) {
        addError_->setVisible(add.error.has_value());
        addError_->setPlainText(add.error.value_or(""));
        submit_->setLabel(add.busy ? SharedSheetText::sharing : SharedSheetText::share);
        submit_->setEnabled(add.canSubmit());
    }
    lockAll_->setChecked(input_.lockAllOnLockout);
    syncTicker();
}

void SharedFoldersSheet::syncTicker() {
    const bool counting = anyCountdown(input_.folders, input_.blockedDevices);
    if (!counting) {
        ticker_.cancel();
        return;
    }
    if (ticker_.active()) return;
    QPointer<SharedFoldersSheet> self(this);
    ticker_ = scheduler_.every(Millis(kTickMs), [self] {
        if (!self || !self->isVisible()) return;
        const std::int64_t elapsed = self->elapsed();
        for (const auto& folder : self->input_.folders) {
            if (auto* row = self->rows_->find(folder.id)) row->tick(elapsed);
        }
    });
}

void SharedFoldersSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Escape reaches the sheet, not the control under it that had the focus.
    if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

void SharedFoldersSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && scroll_) style_.setScrollBarColours(scroll_);
}

}  // namespace omx
