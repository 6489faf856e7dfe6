/*
 * Draws the connection test sheet from the state its flow holds and hands presses back to that
 * flow. refresh pulls a new input from the store, reduces what is visible to one string and calls
 * rebuild only when that string differs from the last. rebuild makes a whole new page: the error
 * line, the waiting requests, then the part for picking, running or result. Only the address field
 * is carried from page to page. Handlers on a page either read the flow when pressed or hold their
 * own copy of what was drawn, since the flow's input is replaced on each refresh.
 */
#include "diagnostics/qt/ConnectionTestSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "diagnostics/DiagnosticsFromStore.h"
#include "diagnostics/DiagnosticsText.h"
#include "diagnostics/qt/SheetParts.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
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
        // The base class paints first, so that the outline lies on top of whatever it draws.
        PressButton::paintEvent(event);
        QPainter painter(this);
        paintRoundedBox(painter, style_, QRectF(rect()), {.outline = Tokens::line});
    }

private:
    // Held by reference and read on each paint, so the style must outlive the button.
    const ViewStyle& style_;
};

// Ends each part with a unit separator, so that neighbouring fields cannot run together: "ab", "c"
// and "a", "bc" give different strings, and an empty part still holds its place.
std::string joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& part : parts) {
        text += part;
        text += '\x1f';
    }
    return text;
}

}  // namespace

// The closing callback given to the frame uses flow_, which is initialised after the base class,
// so it must not run before construction has got that far.
ConnectionTestSheet::ConnectionTestSheet(PanelStore& store, const ViewStyle& style,
                                         Pasteboard* pasteboard, QWidget* parent)
    : SheetFrame(
          style,
          {.objectName = "ConnectionTestSheet",
           .title = Text::title,
           .closeName = Text::close,
           .spacing = 10},
          [this] { close(); }, parent)
    , store_(store)
    , flow_(DiagnosticsFromStore::connectionTestActions(store))
    , pasteboard_(pasteboard) {
    // The stretch goes in first and stays last: rebuild inserts the page at index 0, above it,
    // which keeps a short page at the top.
    column()->addStretch(1);
    // The field must exist before refresh, whose rebuild hides and moves it. Its Return key is
    // connected once here because the field outlives the pages; connecting it in addPick would
    // start one more test per rebuild.
    email_ = new TextField(style_, Text::emailPlaceholder, scroll()->widget());
    email_->hide();
    connect(email_, &QLineEdit::returnPressed, this, [this] { flow_.start(email_->plainText()); });
    refresh();
}

// Only passes the wish on to the store; nothing here hides or deletes the sheet.
void ConnectionTestSheet::close() {
    flow_.close();
}

// Sums up what the page draws. Something newly drawn must be added here too, or a change to it
// alone would leave the old page standing.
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
    // The request's id and the raw report stand for the whole result; the summary, details and
    // next step are not compared one by one.
    if (in.result) state += joined({in.result->requestId, in.result->raw});
    return state;
}

void ConnectionTestSheet::refresh() {
    // The flow must take the new input first, as shownState reads the input and the error from it.
    flow_.update(DiagnosticsFromStore::connectionTestInput(store_));
    std::string now = shownState();
    // Skipping an unchanged state spares the user's focus, text selection and half-finished
    // clicks, which a new page would lose. built_ makes the first call build whatever the string
    // is.
    if (built_ && now == shown_) return;
    shown_ = std::move(now);
    built_ = true;
    rebuild();
}

void ConnectionTestSheet::rebuild() {
    // The field moves to the new page before anything else is made on it, so that it keeps
    // its place in the focus order and is not torn down with the old page.
    email_->hide();
    auto* page = new QWidget;
    // Qt hides a widget when its parent changes, so the field stays invisible until addPick shows
    // it. On the other pages it is a hidden child outside the layout, which keeps its text for the
    // next pick page.
    email_->setParent(page);
    page_.replace(page);
    auto* rows = new QVBoxLayout(page);
    style_.setMargins(rows, 0);
    style_.setSpacing(rows, 10);
    // Shown here as well, as the panel's error line is under the sheet; the next page leaves
    // it to the panel.
    if (const auto& error = flow_.error()) {
        auto* line = wrappedLabel(style_, FontSpec{12}, Tokens::crit, *error);
        line->setObjectName(QStringLiteral("SheetError"));
        rows->addWidget(line);
    }
    // Added before the choice of page, so requests from others can be answered during a test or
    // while reading a report.
    addAskCards(rows);
    switch (flow_.input().page) {
        case ConnectionTestPage::pick:
            addPick(rows);
            break;
        case ConnectionTestPage::running:
            addRunning(rows);
            break;
        case ConnectionTestPage::result:
            addResult(rows);
            break;
    }
    // Inserting the page into the column also gives it its parent; until then it is a widget
    // without one.
    column()->insertWidget(0, page);
}

void ConnectionTestSheet::addAskCards(QVBoxLayout* rows) {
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
        // The request is captured by value: the loop's reference points into the flow's input,
        // which the next refresh replaces while the button may still be there.
        connect(allow, &QAbstractButton::clicked, this, [this, ask] { flow_.answer(ask, true); });
        connect(refuse, &QAbstractButton::clicked, this, [this, ask] { flow_.answer(ask, false); });
        buttons->addWidget(allow);
        buttons->addWidget(refuse);
        buttons->addStretch();
        card->column()->addSpacing(style_.px(2));
        card->column()->addLayout(buttons);
        rows->addWidget(card);
    }
}

void ConnectionTestSheet::addPick(QVBoxLayout* rows) {
    rows->addWidget(wrappedLabel(style_, FontSpec{12}, std::nullopt, Text::intro));
    const PickPage page = flow_.pickPage();
    if (page != PickPage::addresses) {
        rows->addWidget(
            wrappedLabel(style_, FontSpec{12}, Tokens::warn,
                         page == PickPage::offline ? Text::offline : Text::signInFirst));
        // Returning here leaves the address field hidden and out of the layout, so no test can be
        // started from this page; text already typed is kept for when the addresses come back.
        return;
    }
    for (const Contact& contact : flow_.input().contacts) {
        auto* row = new ContactButton(style_);
        row->setObjectName(QStringLiteral("ContactRow"));
        auto* lines = new QWidget;
        auto* lineColumn = new QVBoxLayout(lines);
        style_.setMargins(lineColumn, 0);
        style_.setSpacing(lineColumn, 0);
        const std::string title = ConnectionTestView::rowTitle(contact);
        auto* titleLabel = new TextLabel(style_, FontSpec{13, FontWeight::medium});
        titleLabel->setPlainText(title);
        auto* email = new TextLabel(style_, FontSpec{11}, Tokens::muted);
        email->setPlainText(contact.email);
        lineColumn->addWidget(titleLabel);
        lineColumn->addWidget(email);
        row->addContent(lines);
        row->row()->addStretch();
        // The title and address are separate labels inside the button, so a screen reader needs
        // them joined as the button's own name.
        row->setAccessibleName(toQString(title + ", " + contact.email));
        connect(row, &QAbstractButton::clicked, this,
                [this, address = contact.email] { flow_.start(address); });
        rows->addWidget(row);
    }
    rows->addWidget(wrappedLabel(style_, FontSpec{11}, Tokens::muted, Text::orType));
    rows->addWidget(email_);
    email_->show();
    auto* test = new AccentButton(style_, Text::test, true);
    // Does the same as Return in the field; the text is read at the press, not when the button is
    // made.
    connect(test, &QAbstractButton::clicked, this, [this] { flow_.start(email_->plainText()); });
    rows->addWidget(test, 0, Qt::AlignLeft);
}

void ConnectionTestSheet::addRunning(QVBoxLayout* rows) {
    const ConnectionTestInput& in = flow_.input();
    rows->addWidget(wrappedLabel(
        style_, FontSpec{13, FontWeight::semibold}, std::nullopt,
        Text::testingWith + ConnectionTestView::who(in.contacts, in.runningTo.value_or(""))));
    auto* step =
        wrappedLabel(style_, FontSpec{12}, Tokens::muted, ConnectionTestView::stepWords(in.step));
    step->setObjectName(QStringLiteral("StepLine"));
    rows->addWidget(step);
    rows->addWidget(wrappedLabel(style_, FontSpec{11}, Tokens::muted, Text::runningNote));
    // Once the step is "stopping" the button is left out. The step is part of shownState, so that
    // change alone brings the rebuild that removes it.
    if (flow_.offersStop()) {
        auto* stop = new AccentButton(style_, Text::stop, false);
        connect(stop, &QAbstractButton::clicked, this, [this] { flow_.stop(); });
        rows->addWidget(stop, 0, Qt::AlignLeft);
    }
}

void ConnectionTestSheet::addResult(QVBoxLayout* rows) {
    const ConnectionTestInput& in = flow_.input();
    const auto& report = in.result;
    // The page and the report are separate fields of the input, so a result page may come without
    // a report; it then shows just the error line and the requests, if there are any.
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
    rows->addWidget(box);

    auto* details = wrappedLabel(style_, Tokens::mono, Tokens::muted, report->details);
    details->setObjectName(QStringLiteral("Details"));
    details->setAccessibleName(toQString(Text::details));
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long words of the report must not widen the sheet.
    details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows->addWidget(details);

    auto* buttons = SheetParts::buttonRow(style_);
    auto* copy = new AccentButton(style_, Text::copyDetails, false);
    auto* again = new AccentButton(style_, Text::testAgain, true);
    auto* done = new AccentButton(style_, Text::done, false);
    // The copy handler keeps its own report, since the reference above leads into the flow's
    // input. What is copied is thus the report this page was built from, whereas "Test again" uses
    // the one the flow holds at the press.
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
    rows->addLayout(buttons);
}

}  // namespace omx
