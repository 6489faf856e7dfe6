#pragma once

#include "kit/qt/CardFrame.h"
#include "panel/UpdateCardModel.h"
#include "panel/qt/PanelContext.h"

class QHBoxLayout;

namespace omx {

class AccentButton;

// The state of the application's self-update in the main list: installing, waiting for a
// quiet moment, ready, checking, or the last check's message.
class UpdateCard : public CardFrame {
public:
    UpdateCard(PanelContext& context, const ViewStyle& style, QWidget* parent = nullptr);

    // Whether a card shows for this state at all.
    static bool shows(PanelContext& context);

    void refresh();
    const UpdateCardModel& model() const { return model_; }
    AccentButton* button(const std::string& label) const;

private:
    void rebuild();

    PanelContext& context_;
    const ViewStyle& style_;
    UpdateCardModel model_;
    bool built_ = false;
};

}  // namespace omx
