#pragma once

#include "kit/qt/CardFrame.h"

namespace omx {

class AccentButton;
class PanelStore;

// The first-run question in the panel: simple mode or the full panel.
class ModeChoiceCard final : public CardFrame {
public:
    ModeChoiceCard(PanelStore& store, const ViewStyle& style, QWidget* parent = nullptr);

    AccentButton* simpleButton() const { return simple_; }
    AccentButton* standardButton() const { return standard_; }

private:
    AccentButton* simple_;
    AccentButton* standard_;
};

}  // namespace omx
