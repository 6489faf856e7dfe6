#pragma once

#include "kit/qt/CardFrame.h"
#include "panel/qt/PanelContext.h"

namespace omx {

class AccentButton;
class PanelStore;

// The card that offers to restart the file manager once after an update.
class FinderRestartPrompt : public CardFrame {
public:
    FinderRestartPrompt(const ViewStyle& style, PanelStore& store, const FinderExtensionPort& port,
                        QWidget* parent = nullptr);
    AccentButton* restartButton() const { return restart_; }
    AccentButton* notNowButton() const { return notNow_; }

private:
    AccentButton* restart_;
    AccentButton* notNow_;
};

// The card that explains how to switch the right-click menu on.
class FinderExtensionPrompt : public CardFrame {
public:
    FinderExtensionPrompt(const ViewStyle& style, const FinderExtensionPort& port,
                          QWidget* parent = nullptr);
    AccentButton* turnOnButton() const { return turnOn_; }
    AccentButton* notNowButton() const { return notNow_; }

private:
    AccentButton* turnOn_;
    AccentButton* notNow_;
};

}  // namespace omx
