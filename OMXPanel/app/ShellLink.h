#pragma once

#include "store/ShellPort.h"

namespace omx {

// The store's way to the shell. The store may be held a little longer than the shell, so it
// holds this link, which the delegate attaches during the launch and detaches when it goes;
// unattached, no panel is seen and nothing is asked of the shell.
class ShellLink final : public ShellPort {
public:
    void attach(ShellPort& shell) { shell_ = &shell; }
    void detach() { shell_ = nullptr; }
    bool attached() const { return shell_ != nullptr; }

    bool isPanelVisible() const override { return shell_ && shell_->isPanelVisible(); }
    void pickerWillOpen() override {
        if (shell_) shell_->pickerWillOpen();
    }
    void pickerDidClose() override {
        if (shell_) shell_->pickerDidClose();
    }
    void requestQuit() override {
        if (shell_) shell_->requestQuit();
    }

private:
    ShellPort* shell_ = nullptr;
};

}  // namespace omx
