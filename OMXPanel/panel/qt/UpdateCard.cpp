/*
 * Turns the store's update state into a card. refresh() derives a model from the store and
 * compares it with the one on display; only a difference makes rebuild() empty the column and fill
 * it again from model_. A button click runs its action on the store and changes nothing in the
 * card itself, which follows at the next refresh().
 */
#include "panel/qt/UpdateCard.h"

#include <QVBoxLayout>

#include "kit/qt/FlowRow.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/WaitingDots.h"
#include "panel/FromStore.h"
#include "panel/FromStoreCards.h"

namespace omx {

UpdateCard::UpdateCard(PanelContext& context, const ViewStyle& style, QWidget* parent)
    : CardFrame(style, Tokens::line, Kind::card, parent), context_(context), style_(style) {
    setObjectName(QStringLiteral("UpdateCard"));
    refresh();
}

// Derives the model straight from the store, so it can be asked before any card exists.
bool UpdateCard::shows(PanelContext& context) {
    return updateCardModel(FromStore::updateCard(context.store)).variant != UpdateVariant::none;
}

void UpdateCard::refresh() {
    auto next = updateCardModel(FromStore::updateCard(context_.store));
    // Rebuilt only on a change, so that the checking line keeps its dots going.
    if (built_ && next == model_) return;
    model_ = std::move(next);
    // Without this flag, a first model equal to the default-constructed model_ would count as
    // already shown and rebuild() would be skipped.
    built_ = true;
    rebuild();
}

namespace {

// Out of the card at once, deleted later: a click may still be on its way out of a button.
void discard(QWidget* widget) {
    widget->hide();
    // Once detached, the widget is no longer found by findChildren(), so button() cannot return
    // one that is waiting to be deleted.
    widget->setParent(nullptr);
    widget->deleteLater();
}

}  // namespace

void UpdateCard::rebuild() {
    QVBoxLayout* column = this->column();
    // takeAt() hands over the layout item but not the widget inside it, so the two are disposed of
    // separately: the item at once, the widget through discard().
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) discard(widget);
        if (QLayout* layout = item->layout()) {
            while (QLayoutItem* inner = layout->takeAt(0)) {
                if (inner->widget()) discard(inner->widget());
                delete inner;
            }
        }
        delete item;
    }
    // Appends to the end of the column, so the order of the calls below is the order on the card:
    // headline, problem, notes, explanation.
    const auto text = [&](const std::string& value, const FontSpec& font,
                          std::optional<DynamicColor> color, const char* name) {
        auto* label = wrappedLabel(style_, font, color, value);
        label->setObjectName(QString::fromUtf8(name));
        column->addWidget(label);
    };
    switch (model_.variant) {
        // The card stays empty and loses its spoken name; problem, notes and buttons are not
        // looked at.
        case UpdateVariant::none:
            setAccessibleName(QString());
            return;
        case UpdateVariant::checking:
            column->addWidget(
                new CheckingDots(style_, context_.scheduler, FontSpec{12}, std::nullopt, this));
            break;
        case UpdateVariant::ready:
            text(model_.headline, FontSpec{12, FontWeight::medium}, std::nullopt, "UpdateHeadline");
            break;
        default:
            text(model_.headline, FontSpec{12}, std::nullopt, "UpdateHeadline");
            break;
    }
    // While checking, no headline label is made, so the spoken name is a fixed text instead of the
    // model's headline.
    setAccessibleName(toQString(model_.variant == UpdateVariant::checking
                                    ? std::string("Checking for updates")
                                    : model_.headline));
    if (model_.problem) text(*model_.problem, FontSpec{12}, Tokens::crit, "UpdateProblem");
    if (model_.notes) text(*model_.notes, FontSpec{12}, Tokens::muted, "UpdateNotes");
    if (model_.explanation) {
        text(*model_.explanation, FontSpec{12}, Tokens::muted, "UpdateExplanation");
    }
    // Leaves before the holder is made, so that a card without buttons gets no empty widget at its
    // end.
    if (model_.buttons.empty()) return;
    // The buttons go on onto a second line where the card is too narrow for all three.
    auto* holder = new QWidget;
    auto* row = new FlowRow(style_, 8, holder);
    for (const auto& offered : model_.buttons) {
        auto* button = new AccentButton(style_, offered.label, offered.prominent);
        button->setObjectName(toQString(offered.label));
        // Copied, because the model that holds the offered button is replaced at the next change.
        const UpdateAction action = offered.action;
        // The store, not this card, which the click's own refresh may rebuild.
        std::weak_ptr<PanelStore> weak = FromStore::weak(context_.store);
        // A click after the store is gone does nothing, as the weak pointer no longer locks.
        connect(button, &QAbstractButton::clicked, this, [weak, action] {
            if (auto store = weak.lock()) FromStore::runUpdateAction(*store, action);
        });
        row->addWidget(button);
    }
    column->addWidget(holder);
}

// The search goes through all descendants, which it must, as the buttons sit in a holder and not
// directly in the card. The first one with the label is returned.
AccentButton* UpdateCard::button(const std::string& label) const {
    for (auto* button : findChildren<AccentButton*>()) {
        if (button->label() == label) return button;
    }
    return nullptr;
}

}  // namespace omx
