#include "shared/qt/SharedFoldersSheet.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kit/ButtonLook.h"
#include "kit/qt/CaptionLabel.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/EscapeCloses.h"
#include "kit/qt/FlowRow.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/PadlockIcon.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SheetChrome.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Dialogs.h"
#include "shared/qt/PairingSection.h"
#include "shared/qt/SecretFields.h"
#include "store/PanelStore.h"

namespace omx {
namespace {

constexpr FontSpec kBody{12};
constexpr FontSpec kSmall{11};
constexpr FontSpec kMono{11, FontWeight::regular, true};
constexpr double kLockButtonMinWidth = 96;
constexpr std::int64_t kTickMs = 1000;

// A rounded outline, or a fill, behind a column.
class Box : public QWidget {
public:
    enum class Paint { outline, fill };
    Box(const ViewStyle& style, Paint paint, DynamicColor color, double opacity, double radius)
        : style_(style), paint_(paint), color_(color), opacity_(opacity), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal r = style_.len(radius_);
        if (paint_ == Paint::fill) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(style_.color(color_, opacity_));
            painter.drawRoundedRect(QRectF(rect()), r, r);
            return;
        }
        const qreal width = style_.len(1);
        painter.setPen(QPen(style_.color(color_, opacity_), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), r, r);
    }

private:
    const ViewStyle& style_;
    Paint paint_;
    DynamicColor color_;
    double opacity_;
    double radius_;
};

// The lock button: a padlock and the word for the folder's state, at least 96 wide; prominent
// while the folder is locked.
class LockButton : public AccentButton {
public:
    explicit LockButton(const ViewStyle& style) : AccentButton(style, "", false) {
        setObjectName(QStringLiteral("Lock"));
    }
    void setState(bool locked, std::string_view word) {
        locked_ = locked;
        setProminent(locked);
        setLabel(word);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const int content =
            style_.px(13) + style_.px(6) + metrics.horizontalAdvance(toQString(label()));
        const int width =
            std::max(content + 2 * style_.px(kButtonPaddingX), style_.px(kLockButtonMinWidth));
        return {width, metrics.height() + 2 * style_.px(kButtonPaddingY)};
    }
    // The padlock and one word: never narrowed or wrapped.
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ButtonLook look = accentLook(prominent(), isDown());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
        const QRectF area(rect());
        if (look.scale != 1) {
            painter.translate(area.center());
            painter.scale(look.scale, look.scale);
            painter.translate(-area.center());
        }
        const qreal pen = style_.len(look.outlineWidth);
        const QRectF box = area.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        QPainterPath shape;
        shape.addRoundedRect(box, style_.len(kButtonRadius), style_.len(kButtonRadius));
        const auto shade = [&](DynamicColor color, double opacity = 1.0) {
            return withBrightness(style_.color(color, opacity), look.brightness);
        };
        painter.fillPath(shape, shade(look.fill));
        if (look.tintOpacity > 0) painter.fillPath(shape, shade(Tokens::accent, look.tintOpacity));
        painter.strokePath(shape, QPen(shade(look.outline), pen));

        const QColor ink = shade(look.text);
        const QFontMetrics metrics(font());
        const QString word = toQString(label());
        const qreal lock = style_.len(13);
        const qreal gap = style_.len(6);
        const qreal width = lock + gap + metrics.horizontalAdvance(word);
        const qreal left = area.center().x() - width / 2;
        paintPadlock(painter, !locked_, QPointF(left, area.center().y() - lock / 2), lock, ink);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRectF(left + lock + gap, area.top(), width, area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, word);
    }

private:
    bool locked_ = false;
};

}  // namespace

// ---- the row

SharedFolderRow::SharedFolderRow(SharedFoldersSheet& sheet, const SharedFolder& folder,
                                 QWidget* parent)
    : QWidget(parent), sheet_(sheet), style_(sheet.style()), folder_(folder) {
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

    details_ = new QVBoxLayout;
    style_.setMargins(details_, 0);
    column->addLayout(details_);

    column->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::readOnly));
    formSlot_ = new QVBoxLayout;
    style_.setMargins(formSlot_, 0);
    column->addLayout(formSlot_);

    auto* actions = new QHBoxLayout;
    style_.setSpacing(actions, 8);
    // The lock and change buttons go onto two lines where one is too narrow for them.
    auto* buttons = new FlowRow(style_, 8);
    lock_ = new LockButton(style_);
    connect(lock_, &QAbstractButton::clicked, this, [this] {
        if (folder_.locked) {
            sheet_.store_.unlockSharedFolder(folder_);
        } else {
            sheet_.store_.lockSharedFolder(folder_);
        }
    });
    buttons->addWidget(lock_);
    change_ = new AccentButton(style_, "", false);
    change_->setObjectName(QStringLiteral("ChangeSecret"));
    connect(change_, &QAbstractButton::clicked, this, [this] { sheet_.toggleChange(folder_); });
    buttons->addWidget(change_);
    actions->addLayout(buttons, 1);
    stop_ = PressButton::withText(style_, SharedSheetText::stopSharing, kBody, Tokens::crit);
    stop_->setObjectName(QStringLiteral("StopSharing"));
    connect(stop_, &QAbstractButton::clicked, this, [this] { sheet_.confirmStop(folder_); });
    actions->addWidget(stop_, 0, Qt::AlignVCenter);
    column->addLayout(actions);

    setFolder(folder);
}

void SharedFolderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = style_.len(1);
    painter.setPen(QPen(style_.color(Tokens::line), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2),
                            style_.len(8), style_.len(8));
}

void SharedFolderRow::setFolder(const SharedFolder& folder) {
    folder_ = folder;
    name_->setPlainText(folder.name);
    root_->setPlainText(folder.root);
    FolderRowModel model = folderRow(folder, sheet_.store_.shared().blockedDevices.get(),
                                     sheet_.store_.shared().unlockRequests.get());
    kind_->setPlainText(model.kindText);
    status_->setVisible(model.status.has_value());
    if (model.status) {
        status_->setPlainText(model.status->text);
        style_.setTextColor(status_, model.status->color);
    }
    lock_->setAccessibleDescription(toQString(model.lockTip));
    static_cast<LockButton*>(lock_)->setState(model.locked, model.lockWord);
    if (sheet_.tips_) sheet_.tips_->attach(lock_, model.lockTip, "");
    change_->setLabel(model.changeLabel);
    const bool detailsChanged = !detailsHolder_ || model.lockouts != model_.lockouts ||
                                model.requests != model_.requests ||
                                model.resetHint != model_.resetHint;
    model_ = std::move(model);
    if (detailsChanged) rebuildDetails();
    tick();
    syncChangeForm();
}

void SharedFolderRow::rebuildDetails() {
    // Later, so that a click on one of its buttons has finished first.
    if (detailsHolder_) {
        details_->removeWidget(detailsHolder_);
        detailsHolder_->hide();
        detailsHolder_->deleteLater();
    }
    lockouts_.clear();
    requestTexts_.clear();
    unlocks_.clear();
    notNows_.clear();
    resetHint_ = nullptr;
    detailsHolder_ = new QWidget;
    auto* column = new QVBoxLayout(detailsHolder_);
    style_.setMargins(column, 0);
    style_.setSpacing(column, 8);
    PanelStore& store = sheet_.store_;
    for (const auto& lockout : model_.lockouts) {
        auto* line = new QHBoxLayout;
        style_.setSpacing(line, 8);
        auto* padlock = new PadlockIcon(style_, false, 14);
        style_.setTextColor(padlock, Tokens::warn);
        line->addWidget(padlock, 0, Qt::AlignTop);
        auto* label = wrappedLabel(style_, kSmall, Tokens::warn);
        label->setObjectName(QStringLiteral("Lockout"));
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        label->setMinimumHeight(style_.px(30));
        line->addWidget(label, 1);
        auto* reset = new AccentButton(style_, SharedSheetText::reset, false);
        reset->setObjectName(QStringLiteral("Reset"));
        reset->setAccessibleName(
            toQString(std::string(SharedSheetText::reset) + " " + lockout.device.displayName()));
        const LockedDevice device = lockout.device;
        connect(reset, &QAbstractButton::clicked, this,
                [&store, device] { store.resetLockedDevice(device); });
        line->addWidget(reset, 0, Qt::AlignTop);
        column->addLayout(line);
        lockouts_.push_back({lockout.device, lockout.scope, label, reset});
    }
    if (model_.resetHint) {
        resetHint_ = wrappedLabel(style_, kSmall, Tokens::muted, SharedSheetText::resetHint);
        resetHint_->setObjectName(QStringLiteral("ResetHint"));
        column->addWidget(resetHint_);
    }
    for (const auto& request : model_.requests) {
        auto* box = new Box(style_, Box::Paint::outline, Tokens::accent, 0.5, 6);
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
        connect(unlock, &QAbstractButton::clicked, this,
                [&store, request] { store.answerUnlockRequest(request); });
        connect(notNow, &QAbstractButton::clicked, this,
                [&store, request] { store.dismissUnlockRequest(request); });
        buttons->addWidget(unlock);
        buttons->addWidget(notNow);
        buttons->addStretch(1);
        inside->addLayout(buttons);
        column->addWidget(box);
        requestTexts_.push_back(note);
        unlocks_.push_back(unlock);
        notNows_.push_back(notNow);
    }
    detailsHolder_->setVisible(!model_.lockouts.empty() || model_.resetHint ||
                               !model_.requests.empty());
    details_->addWidget(detailsHolder_);
}

void SharedFolderRow::tick() {
    const std::int64_t elapsed = sheet_.elapsed();
    for (auto& lockout : lockouts_) {
        lockout.text->setPlainText(lockoutText(lockout.device, lockout.scope, elapsed));
    }
}

void SharedFolderRow::syncChangeForm() {
    const bool open = sheet_.change_.isOpenFor(folder_.id);
    if (!open) {
        if (changeForm_) {
            formSlot_->removeWidget(changeForm_);
            changeForm_->hide();
            changeForm_->deleteLater();
            changeForm_ = nullptr;
            current_ = nullptr;
            newSecret_ = nullptr;
            changeError_ = nullptr;
            save_ = nullptr;
            changeCancel_ = nullptr;
        }
        return;
    }
    ChangeSecretForm& form = sheet_.change_;
    if (!changeForm_) {
        // Opened afresh: empty entries.
        changeForm_ = new Box(style_, Box::Paint::fill, Tokens::panel2, 1, 8);
        changeForm_->setObjectName(QStringLiteral("ChangeForm"));
        auto* column = new QVBoxLayout(changeForm_);
        style_.setMargins(column, 10);
        style_.setSpacing(column, 10);
        current_ = new CurrentSecretField(sheet_.scheduler_, style_, folder_.kind);
        current_->onChanged = [this] {
            sheet_.change_.oldSecret = current_->text();
            syncChangeForm();
        };
        column->addWidget(current_);
        newSecret_ = new NewSecretFields(sheet_.store_, sheet_.scheduler_, style_, form.newKind);
        newSecret_->onChanged = [this] {
            sheet_.change_.newKind = newSecret_->kind();
            sheet_.change_.newSecret = newSecret_->secret();
            syncChangeForm();
        };
        column->addWidget(newSecret_);
        changeError_ = wrappedLabel(style_, kSmall, Tokens::crit);
        changeError_->setObjectName(QStringLiteral("ChangeError"));
        column->addWidget(changeError_);
        auto* buttons = new QHBoxLayout;
        style_.setSpacing(buttons, 8);
        save_ = new AccentButton(style_, SharedSheetText::save, true);
        save_->setObjectName(QStringLiteral("Save"));
        connect(save_, &QAbstractButton::clicked, this, [this] { sheet_.submitChange(); });
        changeCancel_ = new AccentButton(style_, SharedSheetText::cancel, false);
        changeCancel_->setObjectName(QStringLiteral("ChangeCancel"));
        connect(changeCancel_, &QAbstractButton::clicked, this, [this] {
            sheet_.change_.cancel();
            sheet_.render();
        });
        buttons->addWidget(save_);
        buttons->addWidget(changeCancel_);
        buttons->addStretch(1);
        column->addLayout(buttons);
        formSlot_->addWidget(changeForm_);
    }
    if (current_->text() != form.oldSecret) current_->clear();
    changeError_->setVisible(form.error.has_value());
    changeError_->setPlainText(form.error.value_or(""));
    save_->setEnabled(form.canSave());
}

std::vector<TextLabel*> SharedFolderRow::lockoutTexts() const {
    std::vector<TextLabel*> out;
    for (const auto& l : lockouts_)
        out.push_back(l.text);
    return out;
}

std::vector<AccentButton*> SharedFolderRow::resetButtons() const {
    std::vector<AccentButton*> out;
    for (const auto& l : lockouts_)
        out.push_back(l.reset);
    return out;
}

std::vector<AccentButton*> SharedFolderRow::unlockButtons() const {
    return unlocks_;
}

std::vector<AccentButton*> SharedFolderRow::notNowButtons() const {
    return notNows_;
}

std::vector<TextLabel*> SharedFolderRow::requestTexts() const {
    return requestTexts_;
}

// ---- the sheet

SharedFoldersSheet::SharedFoldersSheet(PanelStore& store, Scheduler& scheduler, Dialogs& dialogs,
                                       const ViewStyle& style, HoverTips* tips, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , scheduler_(scheduler)
    , dialogs_(dialogs)
    , style_(style)
    , tips_(tips) {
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

    store_.refreshShared();
    changes_ = store_.observeChanges([this] { refresh(); });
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
    connect(startAdd_, &QAbstractButton::clicked, this, [this] { startAdd(); });
    content_->addWidget(startAdd_, 0, Qt::AlignLeft);
    content_->addWidget(new Divider(style_));

    auto* lockAll = new QVBoxLayout;
    style_.setSpacing(lockAll, 4);
    lockAll_ = new CheckToggle(style_, SharedSheetText::lockAll, kBody);
    lockAll_->setObjectName(QStringLiteral("LockAll"));
    lockAll_->setWordWrap(true);
    lockAll_->onToggle = [this](bool on) { store_.setLockAllOnLockout(on); };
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
    return scheduler_.now() - store_.shared().asOf;
}

void SharedFoldersSheet::refresh() {
    render();
    computers_->refresh();
}

void SharedFoldersSheet::startAdd() {
    QPointer<SharedFoldersSheet> self(this);
    store_.pickFolderToShare([self](std::optional<std::string> path) {
        if (!self || !path) return;
        self->add_.start(*path);
        self->openAddForm();
        self->render();
    });
}

void SharedFoldersSheet::openAddForm() {
    if (addView_) {
        addSlot_->removeWidget(addView_);
        addView_->hide();
        addView_->deleteLater();
    }
    addView_ = new Box(style_, Box::Paint::outline, Tokens::accent, 0.5, 8);
    addView_->setObjectName(QStringLiteral("AddForm"));
    auto* column = new QVBoxLayout(addView_);
    style_.setMargins(column, 10);
    style_.setSpacing(column, 12);
    column->addWidget(new CaptionLabel(style_, SharedSheetText::addCaption));
    path_ = new ElidedLabel(style_, kMono, Qt::ElideMiddle, Tokens::muted);
    path_->setObjectName(QStringLiteral("Path"));
    path_->setPlainText(add_.path);
    column->addWidget(path_);
    name_ = new TextField(style_, SharedSheetText::namePlaceholder);
    name_->setObjectName(QStringLiteral("ShareName"));
    name_->setPlainText(add_.name);
    name_->onTextChange = [this](const QString& typed) { add_.name = typed.toStdString(); };
    column->addWidget(name_);
    column->addWidget(wrappedLabel(style_, kBody, Tokens::muted, SharedSheetText::addExplanation));
    addSecret_ = new NewSecretFields(store_, scheduler_, style_, add_.kind);
    addSecret_->onChanged = [this] {
        add_.kind = addSecret_->kind();
        add_.secret = addSecret_->secret();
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
    connect(submit_, &QAbstractButton::clicked, this, [this] { submitAdd(); });
    addCancel_ = new AccentButton(style_, SharedSheetText::cancel, false);
    addCancel_->setObjectName(QStringLiteral("AddCancel"));
    connect(addCancel_, &QAbstractButton::clicked, this, [this] {
        add_.cancel();
        render();
    });
    buttons->addWidget(submit_);
    buttons->addWidget(addCancel_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    addSlot_->addWidget(addView_);
    name_->setFocus(Qt::OtherFocusReason);
}

void SharedFoldersSheet::submitAdd() {
    const auto token = add_.submit();
    if (!token) return;
    render();
    QPointer<SharedFoldersSheet> self(this);
    const std::uint64_t sent = *token;
    store_.addSharedFolder(add_.path, add_.kind, add_.secret, "read", add_.name,
                           [self, sent](std::optional<CommandError> error) {
                               if (!self) return;
                               const auto failure =
                                   error ? std::optional(error->message) : std::nullopt;
                               if (self->add_.answer(sent, failure)) self->render();
                           });
}

void SharedFoldersSheet::toggleChange(const SharedFolder& folder) {
    change_.toggle(folder);
    render();
}

void SharedFoldersSheet::submitChange() {
    const auto token = change_.submit();
    if (!token) return;
    render();
    QPointer<SharedFoldersSheet> self(this);
    const std::uint64_t sent = *token;
    store_.changeSharedSecret(*change_.changing, change_.oldSecret, change_.newKind,
                              change_.newSecret, [self, sent](std::optional<CommandError> error) {
                                  if (!self) return;
                                  const auto failure =
                                      error ? std::optional(error->message) : std::nullopt;
                                  if (self->change_.answer(sent, failure)) self->render();
                              });
}

void SharedFoldersSheet::confirmStop(const SharedFolder& folder) {
    AlertRequest alert;
    alert.message = stopSharingMessage(folder.name);
    alert.informativeText = SharedSheetText::stopInformative;
    alert.buttons = {SharedSheetText::stopSharing, SharedSheetText::cancel};
    alert.escapeButton = 1;
    std::weak_ptr<PanelStore> weak = store_.weak_from_this();
    dialogs_.alert(std::move(alert), [weak, folder](std::optional<std::size_t> button) {
        if (button != 0u) return;
        if (auto store = weak.lock()) store->removeSharedFolder(folder);
    });
}

void SharedFoldersSheet::close() {
    store_.setShowShared(false);
}

void SharedFoldersSheet::render() {
    const auto& folders = store_.shared().folders.get();
    empty_->setVisible(folders.empty() && !add_.adding);
    std::vector<std::pair<std::string, SharedFolder>> items;
    for (const auto& folder : folders)
        items.emplace_back(folder.id, folder);
    rows_->sync<SharedFolder>(
        items, [this](const SharedFolder& folder) { return new SharedFolderRow(*this, folder); },
        [](SharedFolderRow& row, const SharedFolder& folder) { row.setFolder(folder); });

    if (addView_ && !add_.adding) {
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
    startAdd_->setVisible(!add_.adding);
    if (addView_) {
        addError_->setVisible(add_.error.has_value());
        addError_->setPlainText(add_.error.value_or(""));
        submit_->setLabel(add_.busy ? SharedSheetText::sharing : SharedSheetText::share);
        submit_->setEnabled(add_.canSubmit());
    }
    lockAll_->setChecked(store_.shared().lockAllOnLockout.get());
    syncTicker();
}

void SharedFoldersSheet::syncTicker() {
    const bool counting =
        anyCountdown(store_.shared().folders.get(), store_.shared().blockedDevices.get());
    if (!counting) {
        ticker_.cancel();
        return;
    }
    if (ticker_.active()) return;
    QPointer<SharedFoldersSheet> self(this);
    ticker_ = scheduler_.every(Millis(kTickMs), [self] {
        if (!self || !self->isVisible()) return;
        for (const auto& folder : self->store_.shared().folders.get()) {
            if (auto* row = self->rows_->find(folder.id)) row->tick();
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
