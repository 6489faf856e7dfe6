/*
 * Builds the content of the simple send window and mirrors one SimpleSendFlow, which holds the
 * selection, the state of the add-person form and the input last read from the store. Widget
 * events go to the flow first, and render() then copies its state back to the widgets. Store
 * changes enter through refresh(), a new showing through cameOnScreen(). The flow can also ask for
 * a redraw itself through its changed callback.
 */
#include "simple/qt/SimpleSendView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/Tokens.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "send/qt/AddPersonForm.h"
#include "send/qt/ContactRow.h"
#include "simple/SimpleSendFromStore.h"
#include "simple/SimpleSendModel.h"

namespace omx {

namespace {

using namespace SimpleSend;

// The round plus: accent while the form is open, the track colour otherwise.
class PlusButton final : public QAbstractButton {
public:
    // The button has no text, so the accessible name and the tooltip are what tell its purpose.
    explicit PlusButton(const ViewStyle& style) : style_(style) {
        style.setFixedSize(this, 28, 28);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QString::fromUtf8(Text::addPerson));
        setToolTip(toolTipText(Text::addPerson));
    }
    // render() calls this on each pass; the early return saves a repaint when nothing changed.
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
        // The pressed look darkens whichever fill is in use, so it works for both the open and the
        // closed state.
        if (isDown()) fill = withBrightness(fill, -0.1);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        // Each arm runs 5.5 from the centre, 11 across; the round caps add half the pen width of 2
        // at either end, so the plus spans 13 of the 28 at scale 1.
        const qreal arm = style_.len(5.5);
        const QPointF c = QRectF(rect()).center();
        painter.setPen(QPen(style_.color(open_ ? Tokens::accentInk : Tokens::ink), style_.len(2),
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }

private:
    // Held by reference, so the style must outlive the button. Colours and lengths are read at
    // paint time, so a changed style shows at the next repaint.
    const ViewStyle& style_;
    bool open_ = false;
};

// A radio option drawn at the view's scale: the desktop style's indicator keeps its own size.
class RadioOption final : public QAbstractButton {
public:
    // label_ keeps the label as it was given, for measuring and drawing, apart from the button
    // text that passes through buttonText().
    RadioOption(const ViewStyle& style, const char* label) : style_(style) {
        setCheckable(true);
        setAutoExclusive(true);
        setCursor(Qt::PointingHandCursor);
        setText(buttonText(label));
        setAccessibleName(QString::fromUtf8(label));
        style.setFont(this, FontSpec{12});
        label_ = QString::fromUtf8(label);
    }
    // Must agree with paintEvent(): at scale 1 the ring ends at 1 + 12 = 13 and the text starts 6
    // further, at 19, so 20 plus the text's width leaves one pixel over. Changing the ring or the
    // gap there means changing the 20 here.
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
        // Centred in the height: 18 high with a ring of 12 leaves 3 above and below.
        const QRectF ring(style_.len(1), (height() - d) / 2, d, d);
        painter.setPen(
            QPen(style_.color(isChecked() ? Tokens::accent : Tokens::muted), style_.len(1)));
        painter.setBrush(style_.color(Tokens::panel));
        painter.drawEllipse(ring);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(style_.color(Tokens::accent));
            // A quarter of the diameter comes off each side, so the dot is half as wide as the
            // ring: 6 in 12.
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

// Lays the widgets out from top to bottom, connects them to the flow and ends with refresh(), so
// the view is filled before it is first shown. The flow is made in the initialiser list because
// the handlers and that refresh use it.
SimpleSendView::SimpleSendView(PanelStore& store, const ViewStyle& style, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , style_(style)
    , flow_(std::make_unique<SimpleSendFlow>(SimpleSendFromStore::actions(store))) {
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
    // Starts without a label; render() sets the title from the flow.
    send_ = new AccentButton(style, "", true);
    send_->setObjectName(QStringLiteral("Send"));
    top->addWidget(send_, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addWidget(new Divider(style));

    summary_ = new WrappedLabel(style, FontSpec{12}, Tokens::muted);
    summary_->setObjectName(QStringLiteral("Summary"));
    summary_->setContentsMargins(style.px(12), style.px(8), style.px(12), 0);
    // Two lines, the top margin of 8 and 2 px to spare: with a line spacing of 15 at scale 1 that
    // is 30 + 8 + 2 = 40.
    summary_->setMaximumHeight(2 * summary_->fontMetrics().lineSpacing() + style.px(8) + 2);
    column->addWidget(summary_);

    form_ = new AddPersonForm(style);
    style.setMargins(form_->column(), 12);
    auto* invite = new QVBoxLayout;
    style.setSpacing(invite, 2);
    invite->addSpacing(style.px(2));
    auto* caption = new TextLabel(style, FontSpec{11}, Tokens::muted);
    caption->setPlainText(Text::inviteCaption);
    invite->addWidget(caption);
    invite_ = new QButtonGroup(this);
    // The mode's enum value doubles as the button id: idClicked casts it back to a mode, and
    // render() finds the option to check by it. A mode without an entry here has no option to
    // check.
    const std::pair<const char*, InviteMode> modes[] = {{Text::inviteOwn, InviteMode::email},
                                                        {Text::inviteCopy, InviteMode::copy},
                                                        {Text::inviteHub, InviteMode::hub}};
    for (const auto& [label, mode] : modes) {
        auto* radio = new RadioOption(style, label);
        invite_->addButton(radio, static_cast<int>(mode));
        invite->addWidget(radio, 0, Qt::AlignLeft);
    }
    form_->addBelowFields(invite);
    column->addWidget(form_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("Contacts"));
    scroll_->setAccessibleName(QStringLiteral("Contacts"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the rows at one width, however many contacts are listed.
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
    // Takes up the spare height, so a short list stays at the top.
    rows_->addStretch(1);
    scroll_->setWidget(body);
    rowColumn_ = std::make_unique<KeyedColumn<QAbstractButton>>(rows_, 1);
    // The view's height is fixed and only the list stretches, so it gives up room when the form or
    // the duplicate card appears and takes it back when they go.
    column->addWidget(scroll_, 1);

    // The card sits in a plain widget that carries the outer margins, so hiding that widget
    // removes the margins as well.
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

    connect(plus_, &QAbstractButton::clicked, this, [this] { togglePlus(); });
    connect(send_, &QAbstractButton::clicked, this, [this] { flow_->send(); });
    // This redraws on each edit, so form_->display() runs while the user is still typing. A change
    // of name is stored without a redraw.
    form_->onEmail = [this](const std::string& text) {
        flow_->setNewEmail(text);
        render();
    };
    form_->onName = [this](const std::string& text) { flow_->setNewName(text); };
    form_->onAdd = [this] {
        flow_->addPressed();
        render();
    };
    form_->onCancel = [this] {
        flow_->cancelAdd();
        render();
    };
    // idClicked comes from a click and not from setChecked(), so render() checking an option does
    // not write the mode back to the flow.
    connect(invite_, &QButtonGroup::idClicked, this,
            [this](int id) { flow_->setInviteMode(static_cast<InviteMode>(id)); });
    // The answers do not hide the card themselves: it follows duplicatePrompt in the flow's input
    // at the next render().
    connect(keep, &QAbstractButton::clicked, this, [this] { flow_->answerDuplicate("keep"); });
    connect(replace, &QAbstractButton::clicked, this,
            [this] { flow_->answerDuplicate("replace"); });
    // refresh() rather than render(), so that the input, with its duplicatePrompt, is read from
    // the store again after going back.
    connect(back, &QAbstractButton::clicked, this, [this] {
        flow_->back();
        refresh();
    });
    // Set only now because render() uses the widgets built above.
    flow_->changed = [this] { render(); };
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

TextField* SimpleSendView::emailField() const {
    return form_->emailField();
}

TextField* SimpleSendView::nameField() const {
    return form_->nameField();
}

AccentButton* SimpleSendView::addButton() const {
    return form_->addButton();
}

const std::set<std::string>& SimpleSendView::selected() const {
    return flow_->selected();
}

// Hands the flow the store's present state, so the new showing does not start from the input of
// the last refresh().
void SimpleSendView::cameOnScreen() {
    flow_->cameOnScreen(SimpleSendFromStore::input(store_));
    render();
}

void SimpleSendView::refresh() {
    flow_->update(SimpleSendFromStore::input(store_));
    render();
}

// Sets the widgets from the flow's current state without tracking what changed, so it can follow
// any event and be repeated. What the user enters must reach the flow before this runs, or the old
// state is shown again.
void SimpleSendView::render() {
    const SimpleSendInput& in = flow_->input();
    const AddPersonState& person = flow_->person();
    // plus_ has the base type because PlusButton is local here; the constructor stores nothing
    // else in it.
    static_cast<PlusButton*>(plus_)->setOpen(person.open);
    const std::string title = flow_->sendTitle();
    send_->setVisible(flow_->sendShown());
    send_->setLabel(title);
    send_->setAccessibleName(toQString(title));
    send_->setEnabled(flow_->sendEnabled());
    const auto summary = flow_->summary();
    summary_->setVisible(summary.has_value());
    // With no summary the text is emptied too, so the hidden label keeps no outdated wording.
    summary_->setPlainText(summary.value_or(""));
    form_->setVisible(person.open);
    form_->display(person);
    // button() returns null for a mode that has no option, and the checked one then stays.
    // Checking one option unchecks the others, as the group is exclusive.
    if (auto* mode = invite_->button(static_cast<int>(in.inviteMode))) {
        if (!mode->isChecked()) mode->setChecked(true);
    }
    empty_->setVisible(flow_->emptyBookShown());
    syncRows();
    duplicate_->setVisible(in.duplicatePrompt);
}

// Gives the column the contacts keyed by id, with one function to make a row and one to bring an
// existing row up to date. Both also pass on the selection, so a toggle that leaves the contacts
// alone still reaches the rows through here.
void SimpleSendView::syncRows() {
    std::vector<std::pair<std::string, Contact>> items;
    for (const auto& contact : flow_->input().contacts)
        items.emplace_back(contact.id, contact);
    const auto& selected = flow_->selected();
    rowColumn_->sync<Contact>(
        items,
        [this, &selected](const Contact& contact) -> QAbstractButton* {
            auto* row = new ContactRow(style_, contact, ContactRow::Look::simple);
            row->display(contact, selected.count(contact.id) > 0);
            // Outlives this call, so it captures only the view and asks the flow at click time
            // instead of keeping the borrowed selection.
            row->onToggle = [this](const Contact& c) {
                flow_->toggle(c.id);
                render();
            };
            return row;
        },
        [&selected](QAbstractButton& row, const Contact& contact) {
            // The cast holds because the function above makes nothing but ContactRow.
            static_cast<ContactRow&>(row).display(contact, selected.count(contact.id) > 0);
        });
}

void SimpleSendView::togglePlus() {
    flow_->togglePlus();
    render();
    if (flow_->person().open) {
        QPointer<TextField> field = form_->emailField();
        // The focus waits for the next pass of the event loop, after render() has made the form
        // visible. With the view as context the call is dropped if the view goes first, and the
        // QPointer covers the field itself.
        QTimer::singleShot(0, this, [field] {
            if (field) field->setFocus();
        });
    }
}

}  // namespace omx
