/*
 * Lays out the mode question, two buttons side by side with a note under each, and a footer. A
 * click only writes the chosen mode to the store; the card does not hide or change itself. Whoever
 * shows the card has to react to that store change.
 */
#include "simple/qt/ModeChoiceCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/Tokens.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "simple/SimpleFromStore.h"
#include "simple/SimpleTexts.h"

namespace omx {

namespace {

// A button with its explanation under it; the columns share the row equally.
QVBoxLayout* choiceColumn(const ViewStyle& style, AccentButton* button, const char* note) {
    auto* column = new QVBoxLayout;
    style.setSpacing(column, 6);
    // Left alignment keeps the button at its own width instead of stretching it over the column.
    column->addWidget(button, 0, Qt::AlignLeft);
    // Made without a parent, like the buttons: Qt's layouts give it one when the nested rows are
    // attached to the card's column.
    auto* text = new WrappedLabel(style, FontSpec{12}, Tokens::muted);
    text->setPlainText(note);
    column->addWidget(text);
    // Takes up the spare height, so that the button and note stay at the top when the other
    // column's note wraps to more lines.
    column->addStretch(1);
    return column;
}

}  // namespace

ModeChoiceCard::ModeChoiceCard(PanelStore& store, const ViewStyle& style, QWidget* parent)
    : CardFrame(style, Tokens::accent, Kind::card, parent) {
    setObjectName(QStringLiteral("ModeChoiceCard"));
    setAccessibleName(QString::fromUtf8(ModeChoiceText::question));
    style.setMargins(column(), 12);
    style.setSpacing(column(), 10);
    auto* question = new WrappedLabel(style, FontSpec{14, FontWeight::semibold}, Tokens::ink);
    question->setPlainText(ModeChoiceText::question);
    column()->addWidget(question);

    simple_ = new AccentButton(style, ModeChoiceText::simple, true);
    standard_ = new AccentButton(style, ModeChoiceText::standard, false);
    auto* row = new QHBoxLayout;
    style.setSpacing(row, 8);
    row->addLayout(choiceColumn(style, simple_, ModeChoiceText::simpleNote), 1);
    row->addLayout(choiceColumn(style, standard_, ModeChoiceText::standardNote), 1);
    column()->addLayout(row);

    auto* footer = new WrappedLabel(style, FontSpec{12}, Tokens::muted);
    footer->setPlainText(ModeChoiceText::footer);
    column()->addWidget(footer);

    // Held weakly, so the card does not keep the store alive and a click after it is gone does
    // nothing.
    std::weak_ptr<PanelStore> weak = SimpleFromStore::held(store);
    connect(simple_, &QAbstractButton::clicked, this, [weak] {
        if (auto self = weak.lock()) SimpleFromStore::setSimpleMode(*self, true);
    });
    connect(standard_, &QAbstractButton::clicked, this, [weak] {
        // Choosing the full panel is also written, as an explicit false, rather than left as no
        // answer.
        if (auto self = weak.lock()) SimpleFromStore::setSimpleMode(*self, false);
    });
}

}  // namespace omx
