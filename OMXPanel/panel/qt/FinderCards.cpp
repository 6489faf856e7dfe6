/*
 * Builds two prompt cards with the same layout, a heading, an explanation and two buttons, through
 * one shared helper. Each constructor then connects its buttons: the restart card works on the
 * store and the port, the extension card on the port alone. The port's functions are optional and
 * are looked up at the click, so one that is set later still works. Neither card hides or deletes
 * itself; its owner does that.
 */
#include "panel/qt/FinderCards.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "kit/Tokens.h"
#include "kit/qt/AccessibleMarks.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/FinderCardsText.h"
#include "panel/FromStore.h"

namespace omx {
namespace {

// Title, explanation and a row of two buttons, the first prominent.
std::pair<AccentButton*, AccentButton*> fill(CardFrame& card, const ViewStyle& style,
                                             const char* title, const char* explanation,
                                             const char* first) {
    // The card's name and description repeat the two texts for screen readers, with the grouping
    // role tying them to the buttons. The result is in the order prominent, plain. Both have the
    // same type, so a caller that swaps them still compiles.
    style.setSpacing(card.column(), 8);
    AccessibleMarks::setRole(&card, QAccessible::Grouping);
    card.setAccessibleName(QString::fromUtf8(title));
    card.setAccessibleDescription(QString::fromUtf8(explanation));
    auto* heading = wrappedLabel(style, FontSpec{13, FontWeight::semibold}, Tokens::ink, title);
    auto* text = wrappedLabel(style, FontSpec{12}, Tokens::muted, explanation);
    auto* row = new QHBoxLayout();
    auto* prominent = new AccentButton(style, first, true);
    auto* plain = new AccentButton(style, FinderCardsText::notNow, false);
    row->addWidget(prominent, 0, Qt::AlignVCenter);
    row->addWidget(plain, 0, Qt::AlignVCenter);
    row->addStretch(1);
    card.column()->addWidget(heading);
    card.column()->addWidget(text);
    card.column()->addLayout(row);
    return {prominent, plain};
}

}  // namespace

FinderRestartPrompt::FinderRestartPrompt(const ViewStyle& style, PanelStore& store,
                                         const FinderExtensionPort& port, QWidget* parent)
    : CardFrame(style, Tokens::accent, Kind::card, parent) {
    setObjectName(QStringLiteral("FinderRestartPrompt"));
    std::tie(restart_, notNow_) =
        fill(*this, style, FinderCardsText::restartTitle, FinderCardsText::restartExplanation,
             FinderCardsText::restartButton);
    // The store and the port are held by reference and must outlive the card. The prompt is
    // dismissed even when no restart function is set, so the button does not leave the card
    // standing.
    connect(restart_, &QAbstractButton::clicked, this, [&store, &port] {
        if (port.restartFinder) port.restartFinder();
        FromStore::dismissFinderRestart(store);
    });
    connect(notNow_, &QAbstractButton::clicked, this,
            [&store] { FromStore::dismissFinderRestart(store); });
}

FinderExtensionPrompt::FinderExtensionPrompt(const ViewStyle& style,
                                             const FinderExtensionPort& port, QWidget* parent)
    : CardFrame(style, Tokens::accent, Kind::card, parent) {
    setObjectName(QStringLiteral("FinderExtensionPrompt"));
    std::tie(turnOn_, notNow_) =
        fill(*this, style, FinderCardsText::extensionTitle, FinderCardsText::extensionExplanation,
             FinderCardsText::extensionButton);
    // Nothing is dismissed here, unlike in the restart card: both buttons just tell the port.
    connect(turnOn_, &QAbstractButton::clicked, this, [&port] {
        if (port.turnOn) port.turnOn();
    });
    connect(notNow_, &QAbstractButton::clicked, this, [&port] {
        if (port.snooze) port.snooze();
    });
}

}  // namespace omx
