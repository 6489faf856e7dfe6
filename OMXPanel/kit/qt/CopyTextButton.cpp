/*
 * Each click hands the current text to the pasteboard, runs the optional callback, then tells the
 * state, whose change hook rewrites the label.
 */
#include "kit/qt/CopyTextButton.h"

#include "platform/Pasteboard.h"

namespace omx {

CopyTextButton::CopyTextButton(const ViewStyle& style, Scheduler& scheduler, Pasteboard& pasteboard,
                               std::string text, std::function<void()> onCopy, QWidget* parent)
    : StyledButton(style, "Copy text", parent)
    , pasteboard_(pasteboard)
    , text_(std::move(text))
    , onCopy_(std::move(onCopy))
    , state_(scheduler) {
    // The widget owns the state, so the reset never outlives it.
    state_.onChange = [this] { setLabel(state_.label()); };
    connect(this, &QAbstractButton::clicked, this, [this] { copy(); });
}

void CopyTextButton::copy() {
    // text_ is read at click time, so a later setText counts from the next click.
    pasteboard_.setText(text_);
    if (onCopy_) onCopy_();
    state_.copied();
}

}  // namespace omx
