#pragma once

#include <functional>
#include <string>

#include "kit/CopyTextState.h"
#include "kit/qt/StyledButton.h"

namespace omx {

class Pasteboard;

// Puts a text on the clipboard and says "Copied" for 5 s after the last click. The pasteboard
// must outlive the button.
class CopyTextButton : public StyledButton {
public:
    CopyTextButton(const ViewStyle& style, Scheduler& scheduler, Pasteboard& pasteboard,
                   std::string text, std::function<void()> onCopy = {}, QWidget* parent = nullptr);

    void setText(std::string text) { text_ = std::move(text); }
    bool isCopied() const { return state_.isCopied(); }

protected:
    ButtonLook look() const override { return copiedLook(state_.isCopied(), isDown()); }

private:
    void copy();

    Pasteboard& pasteboard_;
    std::string text_;
    std::function<void()> onCopy_;
    CopyTextState state_;
};

}  // namespace omx
