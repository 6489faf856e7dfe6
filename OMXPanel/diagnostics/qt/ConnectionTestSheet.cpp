#include "diagnostics/qt/ConnectionTestSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "diagnostics/DiagnosticsFromStore.h"
#include "diagnostics/DiagnosticsText.h"
#include "diagnostics/qt/SheetParts.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/EscapeCloses.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SheetChrome.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "platform/Pasteboard.h"

namespace omx {
namespace {

namespace Text = ConnectionTestText;
using ConnectionTestView::PickPage;

// An address-book row: the whole outlined rectangle is the button.
class ContactButton : public PressButton {
public:
    explicit ContactButton(const ViewStyle& style) : PressButton(style), style_(style) {
        style.setMargins(row(), 8);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        PressButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal pen = style_.len(1);
        painter.setPen(QPen(style_.color(Tokens::line), pen));
        const qreal radius = style_.len(8);
        painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2),
                                radius, radius);
    }

private:
    const ViewStyle& style_;
};

std::string joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& part : parts) {
        text += part;
        text += '\x1f';
    }
    return text;
}

}  // namespace

ConnectionTestSheet::ConnectionTestSheet(PanelStore& store, const ViewStyle& style,
                                         Pasteboard* pasteboard, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , flow_(DiagnosticsFromStore::connectionTestActions(store))
    , style_(style)
    , pasteboard_(pasteboard) {
    new EscapeCloses(this, [this] { close(); });
    setObjectName(QStringLiteral("ConnectionTestSheet"));
    setAccessibleName(toQString(Text::title));
    setAutoFillBackground(true);
    style_.setBackground(this, Tokens::panel);
    style_.setTextColor(this, Tokens::ink);
    auto* frame = new QVBoxLayout(this);
    style_.setMargins(frame, 0);
    style_.setSpacing(frame, 0);
    frame->addWidget(SheetChrome::header(style_, Text::title, Text::close, close_));
    connect(close_, &QAbstractButton::clicked, this, [this] { close(); });
    frame->addWidget(new Divider(style_));
    scroll_ = SheetChrome::body(style_, Text::title, column_, 10);
    frame->addWidget(scroll_, 1);

    email_ = new TextField(style_, Text::emailPlaceholder, scroll_->widget());
    email_->hide();
    connect(email_, &QLineEdit::returnPressed, this, [this] { flow_.start(email_->plainText()); });
    refresh();
}

void ConnectionTestSheet::close() {
    flow_.close();
}

std::string ConnectionTestSheet::shownState() const {
    const ConnectionTestInput& in = flow_.input();
    std::string state =
        joined({std::to_string(static_cast<int>(in.page)), flow_.error().value_or(""),
                in.configured ? "c" : "", in.online ? "o" : "", in.signedIn.value_or(""),
                in.runningTo.value_or(""), in.step});
    for (const auto& ask : in.asks) {
        state += joined({ask.requestId, ask.fromEmail, ask.testerName.value_or("")});
    }
    for (const auto& c : in.contacts) {
        state += joined({c.id, c.email, c.label.value_or(""), c.isSelf ? "s" : ""});
    }
    if (in.result) state += joined({in.result->requestId, in.result->raw});
    return state;
}

void ConnectionTestSheet::refresh() {
    flow_.update(DiagnosticsFromStore::connectionTestInput(store_));
    std::string now = shownState();
    if (built_ && now == shown_) return;
    shown_ = std::move(now);
    built_ = true;
    rebuild();
}

void ConnectionTestSheet::rebuild() {
    SheetParts::clear(column_, email_);
    email_->hide();
    // Shown here as well, as the panel's error line is under the sheet; the next page leaves
    // it to the panel.
    if (const auto& error = flow_.error()) {
        auto* line = wrappedLabel(style_, FontSpec{12}, Tokens::crit, *error);
        line->setObjectName(QStringLiteral("SheetError"));
        column_->addWidget(line);
    }
    addAskCards();
    switch (flow_.input().page) {
        case ConnectionTestPage::pick:
            addPick();
            break;
        case ConnectionTestPage::running:
            addRunning();
            break;
        case ConnectionTestPage::result:
            addResult();
            break;
    }
    column_->addStretch(1);
}

void ConnectionTestSheet::addAskCards() {
    const auto& contacts = flow_.input().contacts;
    for (const ProbeAsk& ask : flow_.input().asks) {
        auto* card = new SheetParts::OutlineBox(style_, Tokens::accent, 10, 6);
        card->setObjectName(QStringLiteral("AskCard"));
        card->column()->addWidget(wrappedLabel(style_, FontSpec{13, FontWeight::semibold},
                                               std::nullopt,
                                               ConnectionTestView::askHeadline(contacts, ask)));
        card->column()->addWidget(wrappedLabel(style_, FontSpec{12}, Tokens::muted, Text::askNote));
        auto* buttons = SheetParts::buttonRow(style_);
        auto* allow = new AccentButton(style_, Text::allow, true);
        auto* refuse = new AccentButton(style_, Text::dontAllow, false);
        connect(allow, &QAbstractButton::clicked, this, [this, ask] { flow_.answer(ask, true); });
        connect(refuse, &QAbstractButton::clicked, this, [this, ask] { flow_.answer(ask, false); });
        buttons->addWidget(allow);
        buttons->addWidget(refuse);
        buttons->addStretch();
        card->column()->addSpacing(style_.px(2));
        card->column()->addLayout(buttons);
        column_->addWidget(card);
    }
}

void ConnectionTestSheet::addPick() {
    column_->addWidget(wrappedLabel(style_, FontSpec{12}, std::nullopt, Text::intro));
    const PickPage page = flow_.pickPage();
    if (page != PickPage::addresses) {
        column_->addWidget(
            wrappedLabel(style_, FontSpec{12}, Tokens::warn,
                         page == PickPage::offline ? Text::offline : Text::signInFirst));
        return;
    }
    for (const Contact& contact : flow_.input().contacts) {
        auto* row = new ContactButton(style_);
        row->setObjectName(QStringLiteral("ContactRow"));
        auto* lines = new QWidget;
        auto* column = new QVBoxLayout(lines);
        style_.setMargins(column, 0);
        style_.setSpacing(column, 0);
        const std::string title = ConnectionTestView::rowTitle(contact);
        auto* titleLabel = new TextLabel(style_, FontSpec{13, FontWeight::medium});
        titleLabel->setPlainText(title);
        auto* email = new TextLabel(style_, FontSpec{11}, Tokens::muted);
        email->setPlainText(contact.email);
        column->addWidget(titleLabel);
        column->addWidget(email);
        row->addContent(lines);
        row->row()->addStretch();
        row->setAccessibleName(toQString(title + ", " + contact.email));
        connect(row, &QAbstractButton::clicked, this,
                [this, address = contact.email] { flow_.start(address); });
        column_->addWidget(row);
    }
    column_->addWidget(wrappedLabel(style_, FontSpec{11}, Tokens::muted, Text::orType));
    column_->addWidget(email_);
    email_->show();
    auto* test = new AccentButton(style_, Text::test, true);
    connect(test, &QAbstractButton::clicked, this, [this] { flow_.start(email_->plainText()); });
    column_->addWidget(test, 0, Qt::AlignLeft);
}

void ConnectionTestSheet::addRunning() {
    const ConnectionTestInput& in = flow_.input();
    column_->addWidget(wrappedLabel(
        style_, FontSpec{13, FontWeight::semibold}, std::nullopt,
        Text::testingWith + ConnectionTestView::who(in.contacts, in.runningTo.value_or(""))));
    auto* step =
        wrappedLabel(style_, FontSpec{12}, Tokens::muted, ConnectionTestView::stepWords(in.step));
    step->setObjectName(QStringLiteral("StepLine"));
    column_->addWidget(step);
    column_->addWidget(wrappedLabel(style_, FontSpec{11}, Tokens::muted, Text::runningNote));
    if (flow_.offersStop()) {
        auto* stop = new AccentButton(style_, Text::stop, false);
        connect(stop, &QAbstractButton::clicked, this, [this] { flow_.stop(); });
        column_->addWidget(stop, 0, Qt::AlignLeft);
    }
}

void ConnectionTestSheet::addResult() {
    const ConnectionTestInput& in = flow_.input();
    const auto& report = in.result;
    if (!report) return;
    const auto card = ConnectionTestView::resultCard(*report, in.contacts, in.signedIn);
    auto* box = new SheetParts::OutlineBox(style_, card.colour, 10, 6);
    box->setObjectName(QStringLiteral("ResultCard"));
    box->column()->addWidget(
        wrappedLabel(style_, FontSpec{13, FontWeight::semibold}, card.colour, card.headline));
    box->column()->addWidget(wrappedLabel(style_, FontSpec{12}, std::nullopt, report->summary));
    if (card.tryLine) {
        box->column()->addWidget(wrappedLabel(style_, FontSpec{12}, std::nullopt, *card.tryLine));
    }
    column_->addWidget(box);

    auto* details = wrappedLabel(style_, Tokens::mono, Tokens::muted, report->details);
    details->setObjectName(QStringLiteral("Details"));
    details->setAccessibleName(toQString(Text::details));
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long words of the report must not widen the sheet.
    details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column_->addWidget(details);

    auto* buttons = SheetParts::buttonRow(style_);
    auto* copy = new AccentButton(style_, Text::copyDetails, false);
    auto* again = new AccentButton(style_, Text::testAgain, true);
    auto* done = new AccentButton(style_, Text::done, false);
    const ProbeResult shown = *report;
    connect(copy, &QAbstractButton::clicked, this, [this, shown] {
        if (pasteboard_) pasteboard_->setText(ConnectionTestView::copiedDetails(shown));
    });
    connect(again, &QAbstractButton::clicked, this, [this] { flow_.testAgain(); });
    connect(done, &QAbstractButton::clicked, this, [this] { flow_.done(); });
    buttons->addWidget(copy);
    buttons->addWidget(again);
    buttons->addWidget(done);
    buttons->addStretch();
    column_->addLayout(buttons);
}

}  // namespace omx
