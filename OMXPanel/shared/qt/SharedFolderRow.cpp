#include "shared/qt/SharedFolderRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "kit/ButtonLook.h"
#include "kit/qt/CrowdedRow.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/PadlockIcon.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "shared/qt/FolderBox.h"
#include "shared/qt/SecretFields.h"

namespace omx {
namespace {

constexpr FontSpec kBody{12};
constexpr FontSpec kSmall{11};
constexpr FontSpec kMono{11, FontWeight::regular, true};
constexpr double kLockButtonMinWidth = 96;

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

SharedFolderRow::SharedFolderRow(const Context& context, const SharedFolder& folder,
                                 const SharedFoldersInput& input, QWidget* parent)
    : QWidget(parent), context_(context), style_(context.style), folder_(folder) {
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

    // The lock and change buttons keep their line; where "Stop sharing" does not fit beside
    // them it takes the next line, still at the right.
    auto* actions = new CrowdedRow(style_, 8);
    lock_ = new LockButton(style_);
    connect(lock_, &QAbstractButton::clicked, this, [this] { context_.flow.toggleLock(folder_); });
    actions->addWidget(lock_);
    change_ = new AccentButton(style_, "", false);
    change_->setObjectName(QStringLiteral("ChangeSecret"));
    connect(change_, &QAbstractButton::clicked, this, [this] {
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

    setFolder(folder, input);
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
    static_cast<LockButton*>(lock_)->setState(model.locked, model.lockWord);
    if (context_.tips) context_.tips->attach(lock_, model.lockTip, "");
    change_->setLabel(model.changeLabel);
    const bool detailsChanged = !detailsHolder_ || model.lockouts != model_.lockouts ||
                                model.requests != model_.requests ||
                                model.resetHint != model_.resetHint;
    model_ = std::move(model);
    if (detailsChanged) rebuildDetails();
    tick(context_.elapsed());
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
    const SharedFoldersActions& actions = context_.flow.actions();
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
                [&actions, device] { actions.resetLockedDevice(device); });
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
        auto* box = new FolderBox(style_, FolderBox::Paint::outline, Tokens::accent, 0.5, 6);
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
                [&actions, request] { actions.answerRequest(request); });
        connect(notNow, &QAbstractButton::clicked, this,
                [&actions, request] { actions.dismissRequest(request); });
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

void SharedFolderRow::tick(std::int64_t elapsed) {
    for (auto& lockout : lockouts_) {
        lockout.text->setPlainText(lockoutText(lockout.device, lockout.scope, elapsed));
    }
}

void SharedFolderRow::syncChangeForm() {
    const ChangeSecretForm& form = context_.flow.changeForm();
    const bool open = form.isOpenFor(folder_.id);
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
    if (!changeForm_) {
        // Opened afresh: empty entries.
        changeForm_ = new FolderBox(style_, FolderBox::Paint::fill, Tokens::panel2, 1, 8);
        changeForm_->setObjectName(QStringLiteral("ChangeForm"));
        auto* column = new QVBoxLayout(changeForm_);
        style_.setMargins(column, 10);
        style_.setSpacing(column, 10);
        current_ = new CurrentSecretField(context_.scheduler, style_, folder_.kind);
        current_->onChanged = [this] {
            context_.flow.setOldSecret(current_->text());
            syncChangeForm();
        };
        column->addWidget(current_);
        newSecret_ = new NewSecretFields(context_.flow.actions().checkSecret, context_.scheduler,
                                         style_, form.newKind);
        newSecret_->onChanged = [this] {
            context_.flow.setNewSecret(newSecret_->kind(), newSecret_->secret());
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
        connect(save_, &QAbstractButton::clicked, this, [this] {
            context_.flow.submitChange();
            context_.formChanged();
        });
        changeCancel_ = new AccentButton(style_, SharedSheetText::cancel, false);
        changeCancel_->setObjectName(QStringLiteral("ChangeCancel"));
        connect(changeCancel_, &QAbstractButton::clicked, this, [this] {
            context_.flow.cancelChange();
            context_.formChanged();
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

}  // namespace omx
