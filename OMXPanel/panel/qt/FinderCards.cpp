#include "panel/qt/FinderCards.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "kit/Tokens.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/FinderCardsText.h"
#include "panel/FromStore.h"

namespace omx {
namespace {

// A wrapped text that asks for the height of all its lines at the width it gets: a long one
// is otherwise given the height the column guessed at another width.
class WrappedText final : public TextLabel {
public:
    using TextLabel::TextLabel;

protected:
    void resizeEvent(QResizeEvent* event) override {
        TextLabel::resizeEvent(event);
        const int needed = heightForWidth(width());
        if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
    }
};

// Title, explanation and a row of two buttons, the first prominent.
std::pair<AccentButton*, AccentButton*> fill(CardFrame& card, const ViewStyle& style,
                                             const char* title, const char* explanation,
                                             const char* first) {
    style.setSpacing(card.column(), 8);
    auto* heading = new TextLabel(style, FontSpec{13, FontWeight::semibold}, Tokens::ink);
    heading->setPlainText(title);
    heading->setWordWrap(true);
    auto* text = new WrappedText(style, FontSpec{12}, Tokens::muted);
    text->setPlainText(explanation);
    text->setWordWrap(true);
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
    connect(turnOn_, &QAbstractButton::clicked, this, [&port] {
        if (port.turnOn) port.turnOn();
    });
    connect(notNow_, &QAbstractButton::clicked, this, [&port] {
        if (port.snooze) port.snooze();
    });
}

}  // namespace omx
