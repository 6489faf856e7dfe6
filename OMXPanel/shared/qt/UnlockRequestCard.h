#pragma once

#include "engine/SharedPeers.h"
#include "kit/qt/CardFrame.h"
#include "shared/SharedFoldersPort.h"

namespace omx {

class AccentButton;
class PanelStore;
class TextLabel;

// Another computer asks for one of this computer's folders to be unlocked: "Unlock" lets it
// try again, "Not now" puts the request aside. Either takes the request out of the store's
// list at once, so the card goes before the engine answers.
class UnlockRequestCard : public CardFrame {
public:
    UnlockRequestCard(PanelStore& store, const ViewStyle& style, const UnlockRequest& request,
                      QWidget* parent = nullptr);

    void setRequest(const UnlockRequest& request);
    const UnlockRequest& request() const { return request_; }
    TextLabel* title() const { return title_; }
    AccentButton* unlockButton() const { return unlock_; }
    AccentButton* notNowButton() const { return notNow_; }

private:
    SharedFoldersActions actions_;
    UnlockRequest request_;
    TextLabel* title_;
    AccentButton* unlock_;
    AccentButton* notNow_;
};

}  // namespace omx
