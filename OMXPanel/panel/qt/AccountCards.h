#pragma once

#include <optional>
#include <string>

#include "engine/HubStatus.h"
#include "kit/qt/CardFrame.h"
#include "panel/qt/PanelContext.h"

namespace omx {

class AccentButton;
class TextLabel;

// This computer's sign-in ends soon, and which transfers it may catch.
class SignInRenewalCard : public CardFrame {
public:
    SignInRenewalCard(const ViewStyle& style, QWidget* parent = nullptr);

    void setRenewal(const SignInRenewal& renewal);

private:
    TextLabel* headline_;
    TextLabel* warning_;
    std::optional<SignInRenewal> renewal_;
};

// The sign-in on another of the user's devices ends soon or has ended.
class OtherSignInCard : public CardFrame {
public:
    OtherSignInCard(PanelContext& context, const ViewStyle& style, const OtherSignIn& other,
                    QWidget* parent = nullptr);

    void setOther(const OtherSignIn& other);
    AccentButton* ok() const { return ok_; }

private:
    PanelContext& context_;
    OtherSignIn other_;
    TextLabel* headline_;
    TextLabel* detail_;
    AccentButton* ok_;
};

// Asks whether a long-standing approval to accept everything from one person stays on. Built
// for one person's review; the first answer counts and is acted on a moment later.
class StandingReviewCard : public CardFrame {
public:
    StandingReviewCard(PanelContext& context, const ViewStyle& style, const StandingReview& review,
                       QWidget* parent = nullptr);

    void setReview(const StandingReview& review);
    void choose(bool keep);
    const std::optional<bool>& picked() const { return picked_; }
    AccentButton* keep() const { return keep_; }
    AccentButton* ask() const { return ask_; }

private:
    void showPicked();

    PanelContext& context_;
    StandingReview review_;
    std::optional<bool> picked_;
    TextLabel* detail_;
    AccentButton* keep_;
    AccentButton* ask_;
};

}  // namespace omx
