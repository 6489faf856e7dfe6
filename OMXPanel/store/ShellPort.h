#pragma once

namespace omx {

// What the store asks of the application shell.
class ShellPort {
public:
    virtual ~ShellPort() = default;

    // Whether the popover is shown or the detached panel is visible.
    virtual bool isPanelVisible() const = 0;
    // A file picker hides the panel while it is open.
    virtual void pickerWillOpen() = 0;
    virtual void pickerDidClose() = 0;
    // Quit through the same decision as the user's own quit (a staged update asks for it).
    virtual void requestQuit() = 0;
};

}  // namespace omx
