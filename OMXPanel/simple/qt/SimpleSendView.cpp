#include "simple/qt/SimpleSendView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/Text.h"
#include "kit/Tokens.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/HeldCheckButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "simple/SimpleSendModel.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

using namespace SimpleSend;

// The round plus: accent while the form is open, the track colour otherwise.
class PlusButton final : public QAbstractButton {
public:
    explicit PlusButton(const ViewStyle& style) : style_(style) {
        style.setFixedSize(this, 28, 28);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QString::fromUtf8(Text::addPerson));
        setToolTip(toolTipText(Text::addPerson));
    }
    void setOpen(bool open) {
        if (open_ == open) return;
        open_ = open;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor fill = style_.color(open_ ? Tokens::accent : Tokens::track);
        if (isDown()) fill = withBrightness(fill, -0.1);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        const qreal arm = style_.len(5.5);
        const QPointF c = QRectF(rect()).center();
        painter.setPen(QPen(style_.color(open_ ? Tokens::accentInk : Tokens::ink), style_.len(2),
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }

private:
    const ViewStyle& style_;
    bool open_ = false;
};

// One contact of the checklist: initials, name and, while ticked, a checkmark.
class ContactRow final : public HeldCheckButton {
public:
    explicit ContactRow(const ViewStyle& style) : style_(style) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        style.setFixedHeight(this, 26 + 2 * 8);
    }
    void set(const Contact& contact, bool ticked) {
        initials_ = toQString(contact.initials());
        name_ = toQString(displayName(contact));
        setAccessibleName(name_);
        setChecked(ticked);
        update();
    }
    QSize sizeHint() const override { return {style_.px(200), style_.px(42)}; }

    std::function<void()> onToggle;

protected:
    void askToggle(bool) override {
        if (onToggle) onToggle();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal pen = style_.len(1);
        const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        const qreal radius = style_.len(8);
        painter.setPen(QPen(style_.color(isChecked() ? Tokens::accent : Tokens::line), pen));
        painter.setBrush(isChecked() ? style_.color(Tokens::panel2) : QColor(Qt::transparent));
        if (isDown()) painter.setBrush(style_.color(Tokens::accent, 0.25));
        painter.drawRoundedRect(box, radius, radius);

        const qreal pad = style_.len(8);
        const qreal badge = style_.len(26);
        const QRectF circle(pad, (height() - badge) / 2, badge, badge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style_.color(Tokens::track));
        painter.drawEllipse(circle);
        painter.setPen(style_.color(Tokens::ink));
        painter.setFont(style_.font(FontSpec{11, FontWeight::semibold}));
        painter.drawText(circle, Qt::AlignCenter, initials_);

        const qreal check = style_.len(14);
        const qreal textLeft = circle.right() + style_.len(8);
        const qreal textRight = width() - pad - (isChecked() ? check + style_.len(8) : 0);
        painter.setFont(style_.font(FontSpec{14}));
        const QRectF textBox(textLeft, 0, std::max<qreal>(0, textRight - textLeft), height());
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(name_, Qt::ElideRight,
                                                          static_cast<int>(textBox.width())));
        if (isChecked()) {
            const QRectF mark(width() - pad - check, (height() - check) / 2, check, check);
            paintSymbol(painter, Symbol::checkmark, mark, style_.color(Tokens::accent),
                        FontWeight::semibold);
        }
    }

private:
    const ViewStyle& style_;
    QString initials_;
    QString name_;
};

// A radio option drawn at the view's scale: the desktop style's indicator keeps its own size.
class RadioOption final : public QAbstractButton {
public:
    RadioOption(const ViewStyle& style, const char* label) : style_(style) {
        setCheckable(true);
        setAutoExclusive(true);
        setCursor(Qt::PointingHandCursor);
        setText(buttonText(label));
        setAccessibleName(QString::fromUtf8(label));
        style.setFont(this, FontSpec{12});
        label_ = QString::fromUtf8(label);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {style_.px(20) + metrics.horizontalAdvance(label_),
                std::max(style_.px(18), metrics.height() + style_.px(2))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal d = style_.len(12);
        const QRectF ring(style_.len(1), (height() - d) / 2, d, d);
        painter.setPen(
            QPen(style_.color(isChecked() ? Tokens::accent : Tokens::muted), style_.len(1)));
        painter.setBrush(style_.color(Tokens::panel));
        painter.drawEllipse(ring);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(style_.color(Tokens::accent));
            painter.drawEllipse(ring.adjusted(d / 4, d / 4, -d / 4, -d / 4));
        }
        painter.setPen(style_.color(Tokens::ink));
        painter.setFont(font());
        painter.drawText(QRectF(ring.right() + style_.len(6), 0, width(), height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label_);
    }

private:
    const ViewStyle& style_;
    QString label_;
};

}  // namespace

SimpleSendView::SimpleSendView(PanelStore& store, const ViewStyle& style, QWidget* parent)
    : QWidget(parent), store_(store), style_(style) {
    setObjectName(QStringLiteral("SimpleSendView"));
    style.setBackground(this, Tokens::panel);
    style.setTextColor(this, Tokens::ink);
    style.setFixedSize(this, Sizes::width, Sizes::height);
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 0);

    auto* top = new QHBoxLayout;
    style.setMargins(top, 12, 10, 12, 10);
    style.setSpacing(top, 8);
    plus_ = new PlusButton(style);
    plus_->setObjectName(QStringLiteral("AddPerson"));
    top->addWidget(plus_, 0, Qt::AlignVCenter);
    top->addStretch(1);
    send_ = new AccentButton(style, "", true);
    send_->setObjectName(QStringLiteral("Send"));
    top->addWidget(send_, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addWidget(new Divider(style));

    summary_ = new WrappedLabel(style, FontSpec{12}, Tokens::muted);
    summary_->setObjectName(QStringLiteral("Summary"));
    summary_->setContentsMargins(style.px(12), style.px(8), style.px(12), 0);
    summary_->setMaximumHeight(2 * summary_->fontMetrics().lineSpacing() + style.px(8) + 2);
    column->addWidget(summary_);

    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("AddForm"));
    auto* form = new QVBoxLayout(form_);
    style.setMargins(form, 12);
    style.setSpacing(form, 6);
    email_ = new TextField(style, Text::emailField);
    email_->setObjectName(QStringLiteral("Email"));
    name_ = new TextField(style, Text::nameField);
    name_->setObjectName(QStringLiteral("Name"));
    form->addWidget(email_);
    form->addWidget(name_);
    auto* invite = new QVBoxLayout;
    style.setSpacing(invite, 2);
    invite->addSpacing(style.px(2));
    auto* caption = new TextLabel(style, FontSpec{11}, Tokens::muted);
    caption->setPlainText(Text::inviteCaption);
    invite->addWidget(caption);
    invite_ = new QButtonGroup(this);
    const std::pair<const char*, InviteMode> modes[] = {{Text::inviteOwn, InviteMode::email},
                                                        {Text::inviteCopy, InviteMode::copy},
                                                        {Text::inviteHub, InviteMode::hub}};
    for (const auto& [label, mode] : modes) {
        auto* radio = new RadioOption(style, label);
        invite_->addButton(radio, static_cast<int>(mode));
        invite->addWidget(radio, 0, Qt::AlignLeft);
    }
    form->addLayout(invite);
    error_ = new WrappedLabel(style, FontSpec{12}, Tokens::crit);
    error_->setObjectName(QStringLiteral("AddError"));
    form->addWidget(error_);
    auto* formButtons = new QHBoxLayout;
    add_ = new AccentButton(style, Text::add, true);
    add_->setObjectName(QStringLiteral("Add"));
    auto* cancel = new AccentButton(style, Text::cancel, false);
    cancel->setObjectName(QStringLiteral("CancelAdd"));
    formButtons->addWidget(add_);
    formButtons->addWidget(cancel);
    formButtons->addStretch(1);
    form->addLayout(formButtons);
    column->addWidget(form_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("Contacts"));
    scroll_->setAccessibleName(QStringLiteral("Contacts"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    style.setScrollBarColours(scroll_);
    auto* body = new QWidget;
    style.setBackground(body, Tokens::panel);
    style.setBackground(scroll_->viewport(), Tokens::panel);
    rows_ = new QVBoxLayout(body);
    style.setMargins(rows_, 12);
    style.setSpacing(rows_, 6);
    empty_ = new WrappedLabel(style, FontSpec{13}, Tokens::muted);
    empty_->setObjectName(QStringLiteral("EmptyBook"));
    empty_->setPlainText(Text::emptyBook);
    empty_->setContentsMargins(0, style.px(12), 0, 0);
    rows_->addWidget(empty_);
    rows_->addStretch(1);
    scroll_->setWidget(body);
    rowColumn_ = std::make_unique<KeyedColumn<QAbstractButton>>(rows_, 1);
    column->addWidget(scroll_, 1);

    duplicate_ = new QWidget;
    duplicate_->setObjectName(QStringLiteral("DuplicateCard"));
    auto* outer = new QVBoxLayout(duplicate_);
    style.setMargins(outer, 10);
    auto* card = new CardFrame(style, Tokens::warn);
    style.setMargins(card->column(), 10);
    auto* heading = new WrappedLabel(style, FontSpec{13, FontWeight::semibold}, Tokens::ink);
    heading->setPlainText(Text::duplicateTitle);
    auto* question = new WrappedLabel(style, FontSpec{12}, Tokens::muted);
    question->setPlainText(Text::duplicateQuestion);
    card->column()->addWidget(heading);
    card->column()->addWidget(question);
    auto* answers = new QHBoxLayout;
    auto* keep = new AccentButton(style, Text::keepEarlier, false);
    keep->setObjectName(QStringLiteral("KeepEarlier"));
    auto* replace = new AccentButton(style, Text::useThisOne, true);
    replace->setObjectName(QStringLiteral("UseThisOne"));
    auto* back = new AccentButton(style, Text::back, false);
    back->setObjectName(QStringLiteral("Back"));
    answers->addWidget(keep);
    answers->addWidget(replace);
    answers->addWidget(back);
    answers->addStretch(1);
    card->column()->addLayout(answers);
    outer->addWidget(card);
    column->addWidget(duplicate_);

    std::weak_ptr<PanelStore> weak = store.weak_from_this();
    connect(plus_, &QAbstractButton::clicked, this, [this] { togglePlus(); });
    connect(send_, &QAbstractButton::clicked, this, [this] { send(); });
    connect(add_, &QAbstractButton::clicked, this, [this] { addPerson(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        adding_ = false;
        addError_.reset();
        refresh();
    });
    connect(email_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(invite_, &QButtonGroup::idClicked, this, [weak](int id) {
        if (auto self = weak.lock()) self->setInviteMode(static_cast<InviteMode>(id));
    });
    connect(keep, &QAbstractButton::clicked, this, [weak] {
        if (auto self = weak.lock()) self->answerDuplicate("keep");
    });
    connect(replace, &QAbstractButton::clicked, this, [weak] {
        if (auto self = weak.lock()) self->answerDuplicate("replace");
    });
    connect(back, &QAbstractButton::clicked, this, [this, weak] {
        if (auto self = weak.lock()) self->setDuplicatePrompt(std::nullopt);
        refresh();
    });
    refresh();
}

SimpleSendView::~SimpleSendView() = default;

QAbstractButton* SimpleSendView::sendButton() const {
    return send_;
}

QAbstractButton* SimpleSendView::plusButton() const {
    return plus_;
}

QAbstractButton* SimpleSendView::row(const std::string& contactId) const {
    return rowColumn_->find(contactId);
}

QWidget* SimpleSendView::duplicateCard() const {
    return duplicate_;
}

void SimpleSendView::cameOnScreen() {
    selected_.clear();
    intentId_.reset();
    if (const auto intent = store_.activeIntent()) intentId_ = intent->id;
    preselect();
    refresh();
}

void SimpleSendView::preselect() {
    if (auto id = preselected(selected_, store_.activeIntent(), store_.account().contacts.get())) {
        selected_ = {*id};
    }
}

void SimpleSendView::refresh() {
    const auto intent = store_.activeIntent();
    const std::optional<std::string> intentId =
        intent ? std::optional<std::string>(intent->id) : std::nullopt;
    if (intentId != intentId_) {
        intentId_ = intentId;
        selected_.clear();
        preselect();
    }
    const auto& contacts = store_.account().contacts.get();
    if (contacts != contacts_) {
        contacts_ = contacts;
        preselect();
    }
    const auto picked = chosen(contacts, selected_);
    static_cast<PlusButton*>(plus_)->setOpen(adding_);
    send_->setVisible(!picked.empty());
    send_->setLabel(sendTitle(picked));
    send_->setAccessibleName(toQString(sendTitle(picked)));
    send_->setEnabled(!addBusy_);
    summary_->setVisible(intent.has_value());
    summary_->setPlainText(intent ? summary(*intent) : "");
    form_->setVisible(adding_);
    if (auto* mode = invite_->button(static_cast<int>(store_.invitations().mode.get()))) {
        if (!mode->isChecked()) mode->setChecked(true);
    }
    error_->setVisible(addError_.has_value());
    error_->setPlainText(addError_.value_or(""));
    add_->setEnabled(!email_->text().isEmpty() && !addBusy_);
    empty_->setVisible(contacts.empty() && !adding_);
    syncRows();
    duplicate_->setVisible(store_.duplicatePrompt().get().has_value());
}

void SimpleSendView::syncRows() {
    std::vector<std::pair<std::string, Contact>> items;
    for (const auto& contact : store_.account().contacts.get())
        items.emplace_back(contact.id, contact);
    rowColumn_->sync<Contact>(
        items,
        [this](const Contact& contact) -> QAbstractButton* {
            auto* row = new ContactRow(style_);
            row->set(contact, selected_.count(contact.id) > 0);
            const std::string id = contact.id;
            row->onToggle = [this, id] { toggle(id); };
            return row;
        },
        [this](QAbstractButton& row, const Contact& contact) {
            static_cast<ContactRow&>(row).set(contact, selected_.count(contact.id) > 0);
        });
}

void SimpleSendView::toggle(const std::string& contactId) {
    if (!selected_.erase(contactId)) selected_.insert(contactId);
    refresh();
}

void SimpleSendView::togglePlus() {
    adding_ = !adding_;
    addError_.reset();
    refresh();
    if (adding_) {
        QPointer<TextField> field = email_;
        QTimer::singleShot(0, this, [field] {
            if (field) field->setFocus();
        });
    }
}

void SimpleSendView::addPerson() {
    if (email_->text().isEmpty() || addBusy_) return;
    const std::string email = trimmed(email_->plainText(), Blanks::SpacesAndTabs);
    if (auto existing = existingContact(email, store_.account().contacts.get())) {
        selected_.insert(*existing);
        email_->setPlainText("");
        name_->setPlainText("");
        adding_ = false;
        refresh();
        return;
    }
    addBusy_ = true;
    addError_.reset();
    refresh();
    QPointer<SimpleSendView> self = this;
    store_.addContact(
        email, trimmed(name_->plainText(), Blanks::SpacesAndTabs),
        [self, email](std::optional<Contact> contact, std::optional<CommandError> error) {
            if (!self) return;
            self->addBusy_ = false;
            if (error || !contact) {
                self->addError_ = error ? error->message : "Unexpected reply from the service";
            } else {
                self->invitedEmail_ = email;
                self->selected_.insert(contact->id);
                self->email_->setPlainText("");
                self->name_->setPlainText("");
                self->adding_ = false;
            }
            self->refresh();
        });
}

void SimpleSendView::send() {
    const auto picked = chosen(store_.account().contacts.get(), selected_);
    if (invitesAdded(invitedEmail_, picked)) store_.setInviteTarget(invitedEmail_);
    invitedEmail_.reset();
    store_.requestConfirm(picked, "default", false, std::nullopt, "");
}

}  // namespace omx
