#pragma once

#include "kit/qt/CardFrame.h"
#include "kit/qt/SymbolIcon.h"
#include "panel/TextSizeModel.h"
#include "panel/qt/PanelContext.h"

namespace omx {

class AccentButton;
class TextLabel;

// Steps the panel's text size through its five levels; "Done" closes it. Left and Right step,
// Return closes, while the focus is in the card.
class TextSizeCard : public CardFrame {
public:
    TextSizeCard(PanelContext& context, const ViewStyle& style, QWidget* parent = nullptr);

    void refresh();
    const TextSizeModel& model() const { return model_; }
    AccentButton* smaller() const { return smaller_; }
    AccentButton* bigger() const { return bigger_; }
    AccentButton* done() const { return done_; }

private:
    AccentButton* arrow(Symbol symbol, const char* label, int delta, Qt::Key key);

    PanelContext& context_;
    const ViewStyle& style_;
    TextSizeModel model_;
    TextLabel* level_;
    QWidget* dots_;
    AccentButton* smaller_;
    AccentButton* bigger_;
    AccentButton* done_;
};

}  // namespace omx
