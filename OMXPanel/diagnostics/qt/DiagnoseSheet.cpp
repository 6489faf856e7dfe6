/*
 * Draws the self-diagnosis sheet: a waiting note while the check runs, then the summary, a card
 * for each finding and two rows of buttons. refresh copies the state from the store into input_,
 * and rebuild replaces the whole page if the string from shownState has changed. Presses go to the
 * store through the actions, or to the pasteboard and the guide through the ports, and an empty
 * one of these is ignored.
 */
#include "diagnostics/qt/DiagnoseSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "diagnostics/DiagnosticsFromStore.h"
#include "diagnostics/DiagnosticsText.h"
#include "diagnostics/qt/SheetParts.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "platform/Pasteboard.h"

namespace omx {
namespace {
namespace Text = DiagnoseText;
}  // namespace

DiagnoseSheet::DiagnoseSheet(PanelStore& store, const ViewStyle& style, Ports ports,
                             QWidget* parent)
    : SheetFrame(
          style,
          {.objectName = "DiagnoseSheet",
           .title = Text::title,
           .closeName = Text::close,
           .spacing = 10},
          [this] { close(); }, parent)
    , store_(store)
    , actions_(DiagnosticsFromStore::diagnoseActions(store))
    , ports_(std::move(ports)) {
    // The stretch is placed before the first refresh, so that pages inserted at index 0 sit above
    // it and stay at the top.
    column()->addStretch(1);
    refresh();
}

void DiagnoseSheet::close() {
    if (actions_.close) actions_.close();
}

// Covers what the page draws. The details are left out because they are not drawn, so a change in
// them alone builds no new page.
std::string DiagnoseSheet::shownState() const {
    std::string state = input_.checking ? "0" : "1";
    state += '\x1f' + input_.summary + '\x1f' + (input_.ok ? "ok" : "");
    for (const auto& item : input_.items) {
        // The closing "+" or "-" tells an empty fix from none, which would otherwise read the
        // same: tryLine gives a "Try: " line for the first and no line for the second.
        state += '\x1f' + item.id + '\x1f' + item.status + '\x1f' + item.title + '\x1f' +
                 item.detail + '\x1f' + item.fix.value_or("") + (item.fix ? "+" : "-");
    }
    return state;
}

void DiagnoseSheet::refresh() {
    input_ = DiagnosticsFromStore::diagnoseInput(store_);
    std::string now = shownState();
    // built_ forces the first build; after that an unchanged state leaves the page, and with it
    // the focus, as it is.
    if (built_ && now == shown_) return;
    shown_ = std::move(now);
    built_ = true;
    rebuild();
}

void DiagnoseSheet::rebuild() {
    auto* page = page_.replace(new QWidget);
    auto* rows = new QVBoxLayout(page);
    style_.setMargins(rows, 0);
    style_.setSpacing(rows, 10);
    column()->insertWidget(0, page);
    // While the check runs the page ends after the note, so neither old findings nor the buttons
    // for copying and running again are offered.
    if (input_.checking) {
        rows->addWidget(
            wrappedLabel(style_, FontSpec{13, FontWeight::semibold}, std::nullopt, Text::checking));
        rows->addWidget(wrappedLabel(style_, FontSpec{12}, Tokens::muted, Text::checkingNote));
        return;
    }
    auto* summary = wrappedLabel(style_, FontSpec{13, FontWeight::semibold},
                                 DiagnoseView::summaryColour(input_.ok), input_.summary);
    summary->setObjectName(QStringLiteral("Summary"));
    rows->addWidget(summary);
    for (const DiagnoseItem& item : input_.items) {
        const auto look = DiagnoseView::findingLook(item);
        auto* card = new SheetParts::OutlineBox(style_, look.outline, 10, 3);
        card->setObjectName(QStringLiteral("Finding"));
        card->column()->addWidget(wrappedLabel(style_, FontSpec{12, FontWeight::semibold},
                                               look.lineColour, look.firstLine));
        card->column()->addWidget(wrappedLabel(style_, FontSpec{12}, std::nullopt, item.detail));
        if (const auto fix = DiagnoseView::tryLine(item)) {
            card->column()->addWidget(wrappedLabel(style_, FontSpec{12}, Tokens::muted, *fix));
        }
        rows->addWidget(card);
    }
    auto* first = SheetParts::buttonRow(style_);
    auto* copy = new AccentButton(style_, Text::copyDetails, false);
    auto* guide = new AccentButton(style_, Text::openGuide, false);
    // Reads input_ at the press instead of capturing the text. As refresh stores the input even
    // when it skips the rebuild, this copies the latest details, though shownState does not watch
    // them.
    connect(copy, &QAbstractButton::clicked, this, [this] {
        if (ports_.pasteboard) ports_.pasteboard->setText(input_.details);
    });
    connect(guide, &QAbstractButton::clicked, this, [this] {
        if (ports_.openGuide) ports_.openGuide();
    });
    first->addWidget(copy);
    first->addWidget(guide);
    first->addStretch();
    rows->addLayout(first);
    auto* second = SheetParts::buttonRow(style_);
    auto* again = new AccentButton(style_, Text::runAgain, true);
    auto* done = new AccentButton(style_, Text::done, false);
    connect(again, &QAbstractButton::clicked, this, [this] {
        if (actions_.runAgain) actions_.runAgain();
    });
    // "Done" takes the same path as the frame's own close button, so both end the sheet through
    // the store.
    connect(done, &QAbstractButton::clicked, this, [this] { close(); });
    second->addWidget(again);
    second->addWidget(done);
    second->addStretch();
    rows->addLayout(second);
}

}  // namespace omx
