#pragma once

#include <string>

#include "kit/qt/TextLabel.h"
#include "platform/Scheduler.h"

namespace omx {

// A word followed by dots that grow every half second, the width kept with no-break spaces.
class DotsLabel : public TextLabel {
public:
    DotsLabel(const ViewStyle& style, Scheduler& scheduler, std::string word, const FontSpec& font,
              std::optional<DynamicColor> color, QWidget* parent);
    ~DotsLabel() override;

private:
    void redraw();

    Scheduler& scheduler_;
    std::string word_;
    TimerHandle timer_;
};

// "waiting" and its dots, in Tokens::mono and Tokens::muted, one line.
class WaitingDots : public DotsLabel {
public:
    WaitingDots(const ViewStyle& style, Scheduler& scheduler, QWidget* parent = nullptr);
};

// "Checking for updates" and its dots in the font and colour the caller gives.
class CheckingDots : public DotsLabel {
public:
    CheckingDots(const ViewStyle& style, Scheduler& scheduler, const FontSpec& font,
                 std::optional<DynamicColor> color = std::nullopt, QWidget* parent = nullptr);
};

}  // namespace omx
