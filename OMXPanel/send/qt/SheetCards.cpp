/*
 * Draws two cards that put a question to the user before a send: whether hidden items go along,
 * and what to do about earlier sends that match. A click leaves through onInclude, onAnswer or
 * onBack, and the owner answers by calling display() with what should be shown. The widgets are
 * made in the constructors, except for the match lines, whose number follows the prompt.
 */
#include "send/qt/SheetCards.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/qt/CardFrame.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/FlowRow.h"
#include "kit/qt/LimitedLabel.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "send/SheetModel.h"

namespace omx {

namespace {
constexpr FontSpec kCardTitle{13, FontWeight::semibold};
constexpr FontSpec kBody{12};
}  // namespace

HiddenCard::HiddenCard(const ViewStyle& style, QWidget* parent)
    : QWidget(parent)
    , toggle_(new CheckToggle(style, "", kCardTitle))
    , names_(new LimitedLabel(style, kBody, 3, Tokens::muted))
    , explanation_(wrappedLabel(style, kBody, Tokens::muted)) {
    auto* outer = new QVBoxLayout(this);
    // No margin: the card spans the sheet between the scroll area and what follows it.
    style.setMargins(outer, 0);
    auto* frame = new CardFrame(style, Tokens::line);
    outer->addWidget(frame);
    frame->column()->addWidget(toggle_);
    frame->column()->addWidget(names_);
    frame->column()->addWidget(explanation_);
    // onInclude is tested at the moment of the click, so the owner may set it after construction
    // or leave it empty. The callbacks of DuplicateCard work the same way.
    toggle_->onToggle = [this](bool on) {
        if (onInclude) onInclude(on);
    };
}

void HiddenCard::display(const HiddenItems& hidden, bool included) {
    toggle_->setLabel(SheetModel::hiddenTitle(hidden.total));
    toggle_->setChecked(included);
    names_->setPlainText(SheetModel::hiddenNames(hidden));
    // An empty label would still take its spacing in the column, so it is hidden.
    names_->setVisible(!SheetModel::hiddenNames(hidden).empty());
    explanation_->setPlainText(SheetModel::hiddenExplanation(included));
}

DuplicateCard::DuplicateCard(const ViewStyle& style, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , frame_(new CardFrame(style, Tokens::warn))
    , explanation_(wrappedLabel(style, kBody, Tokens::muted))
    , keep_(new AccentButton(style, SheetModel::Text::keepEarlier))
    , replace_(new AccentButton(style, SheetModel::Text::useThisOne, true))
    , back_(new AccentButton(style, SheetModel::Text::back)) {
    auto* outer = new QVBoxLayout(this);
    style.setMargins(outer, 14, 0, 14, 6);
    outer->addWidget(frame_);
    // Not kept as a member, because its text stays the same for the life of the card.
    auto* title = wrappedLabel(style, kCardTitle);
    title->setPlainText(SheetModel::Text::duplicateTitle);
    frame_->column()->addWidget(title);
    frame_->column()->addWidget(explanation_);
    auto* answers = new FlowRow(style, 8);
    answers->addWidget(keep_);
    answers->addWidget(replace_);
    answers->addWidget(back_);
    frame_->column()->addLayout(answers);
    connect(keep_, &QAbstractButton::clicked, this, [this] {
        if (onAnswer) onAnswer("keep");
    });
    connect(replace_, &QAbstractButton::clicked, this, [this] {
        if (onAnswer) onAnswer("replace");
    });
    connect(back_, &QAbstractButton::clicked, this, [this] {
        if (onBack) onBack();
    });
}

void DuplicateCard::display(const DuplicatePrompt& prompt, const std::vector<Contact>& contacts,
                            std::int64_t now) {
    // Lines are reused and only the difference is deleted or added, at the end. Deleting a label
    // also takes it out of the layout.
    while (lines_.size() > prompt.matches.size()) {
        delete lines_.back();
        lines_.pop_back();
    }
    while (lines_.size() < prompt.matches.size()) {
        auto* line = new WrappedLabel(style_, kBody, Tokens::muted);
        // The 1 steps over the title. With two lines present the next goes to index 3, after them
        // and before the explanation.
        frame_->column()->insertWidget(1 + static_cast<int>(lines_.size()), line);
        lines_.push_back(line);
    }
    // Reused lines are rewritten too, since they may hold another match or a text made for an
    // earlier now.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        lines_[i]->setPlainText(SheetModel::matchLine(prompt.matches[i], contacts, now));
    explanation_->setPlainText(SheetModel::duplicateExplanation(prompt.matches));
}

}  // namespace omx
