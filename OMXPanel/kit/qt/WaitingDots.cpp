/*
 * Keeps a one-line label in motion with a repeating timer. Each tick calls redraw, which works out
 * the dots from the scheduler's clock and not from a counter, so a late tick leaves no lasting
 * error. The scheduler is held by reference and must outlive the label.
 */
#include "kit/qt/WaitingDots.h"

#include "kit/SmallControls.h"

namespace omx {

DotsLabel::DotsLabel(const ViewStyle& style, Scheduler& scheduler, std::string word,
                     const FontSpec& font, std::optional<DynamicColor> color, QWidget* parent)
    : TextLabel(style, font, color, parent), scheduler_(scheduler), word_(std::move(word)) {
    setWordWrap(false);
    // Drawn now, so that the label has its text before the first tick.
    redraw();
    // The widget cancels the timer when it goes, so the work never sees it gone.
    timer_ = scheduler_.every(Millis{kDotsIntervalMs}, [this] { redraw(); });
}

DotsLabel::~DotsLabel() {
    timer_.cancel();
}

void DotsLabel::redraw() {
    setPlainText(dotsText(word_, scheduler_.now()));
}

WaitingDots::WaitingDots(const ViewStyle& style, Scheduler& scheduler, QWidget* parent)
    : DotsLabel(style, scheduler, "waiting", Tokens::mono, Tokens::muted, parent) {}

CheckingDots::CheckingDots(const ViewStyle& style, Scheduler& scheduler, const FontSpec& font,
                           std::optional<DynamicColor> color, QWidget* parent)
    : DotsLabel(style, scheduler, "Checking for updates", font, color, parent) {}

}  // namespace omx
