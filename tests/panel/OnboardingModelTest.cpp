/*
 * Drives OnboardingModel as a plain state machine, with no widgets and no engine. The begin calls
 * hand back what is to be sent, and the test then plays the engine by calling the matching ended
 * method with nullopt for success or a CommandError. The address goes from setEmail through
 * beginCodeRequest into the code stage, where setCode and beginVerify take over. What the user
 * would see is read through shown(), which also takes the outside state as an OnboardingInput, or
 * {} when nothing outside matters.
 */
#include <gtest/gtest.h>

#include "panel/OnboardingModel.h"

namespace omx {
namespace {

TEST(OnboardingModelTest, TheAddressIsSentTrimmedAndTheCodeStageFollows) {
    OnboardingModel model;
    model.setEmail(" \tann@example.com  ");
    EXPECT_TRUE(model.shown({}).mainEnabled);
    // The returned optional says whether a request may start and also holds the text to send. The
    // model's own address is rewritten to the trimmed form too, so the spaces and the tab are gone
    // from both.
    const auto sent = model.beginCodeRequest();
    EXPECT_EQ(sent, "ann@example.com");
    EXPECT_EQ(model.email(), "ann@example.com");
    EXPECT_EQ(model.shown({}).mainButton, "Sending\u2026");
    EXPECT_FALSE(model.shown({}).mainEnabled);
    // One request at a time.
    EXPECT_FALSE(model.beginCodeRequest());

    // The address that was sent comes back with the result. No error as the second argument is
    // what moves the stage from email to code.
    model.codeRequestEnded(*sent, std::nullopt);
    EXPECT_EQ(model.stage(), OnboardingModel::Stage::code);
    EXPECT_TRUE(model.takeFocusRequest());
    const auto shown = model.shown({});
    EXPECT_EQ(shown.prompt, "Enter the code we emailed to ann@example.com.");
    EXPECT_EQ(shown.inputInfo, "We emailed a 6-digit code to ann@example.com.");
    EXPECT_EQ(shown.mainButton, "Sign in");
    // No code has been entered yet, so the button is off although no request is running any more.
    EXPECT_FALSE(shown.mainEnabled);
    EXPECT_EQ(shown.inputWidth, 300);
}

TEST(OnboardingModelTest, OnlySpacesSendNothing) {
    OnboardingModel model;
    // Trimming leaves nothing here, so no request begins. The model does not become busy, and no
    // ended call has to follow.
    model.setEmail(" \t ");
    EXPECT_FALSE(model.shown({}).mainEnabled);
    EXPECT_FALSE(model.beginCodeRequest());
    EXPECT_FALSE(model.busy());
}

TEST(OnboardingModelTest, AFailedVerificationMarksTheBoxesAndANewAttemptClearsIt) {
    OnboardingModel model;
    model.setEmail("ann@example.com");
    // The argument is evaluated before the call, so the request has begun by the time it is
    // reported as ended.
    model.codeRequestEnded(*model.beginCodeRequest(), std::nullopt);
    // Five digits keep the button off and the sixth turns it on.
    model.setCode("12345");
    EXPECT_FALSE(model.shown({}).mainEnabled);
    model.setCode("123456");
    EXPECT_TRUE(model.shown({}).mainEnabled);
    const auto attempt = model.beginVerify();
    ASSERT_TRUE(attempt);
    EXPECT_EQ(*attempt, (std::pair<std::string, std::string>{"ann@example.com", "123456"}));
    EXPECT_EQ(model.shown({}).mainButton, "Checking\u2026");
    // While a code is being checked, neither a second check nor a new code request may begin: one
    // running request blocks both kinds.
    EXPECT_FALSE(model.shown({}).resendEnabled);
    EXPECT_FALSE(model.beginVerify());
    EXPECT_FALSE(model.beginCodeRequest());

    // The error takes the place of the confirmation line, and the stage stays at code so that the
    // user can try again.
    model.verifyEnded(CommandError{"That code is not right."});
    auto shown = model.shown({});
    EXPECT_EQ(shown.inputError, "That code is not right.");
    EXPECT_FALSE(shown.inputInfo);
    EXPECT_TRUE(shown.codeInvalid);
    EXPECT_EQ(model.stage(), OnboardingModel::Stage::code);

    // A resend that fails shows its error; the old confirmation stays hidden behind it.
    model.codeRequestEnded("ann@example.com", std::nullopt);
    ASSERT_TRUE(model.beginCodeRequest());
    EXPECT_FALSE(model.shown({}).inputError);
    model.codeRequestEnded("ann@example.com", CommandError{"Too many codes"});
    shown = model.shown({});
    EXPECT_EQ(shown.inputError, "Too many codes");
    EXPECT_FALSE(shown.inputInfo);
}

TEST(OnboardingModelTest, ADifferentEmailKeepsTheAddressAndClearsTheRest) {
    OnboardingModel model;
    model.setEmail("ann@example.com");
    model.codeRequestEnded(*model.beginCodeRequest(), std::nullopt);
    // The focus request from entering the code stage is taken here, so the check at the end is
    // about the one raised by going back.
    model.takeFocusRequest();
    model.setCode("12");
    model.useDifferentEmail();
    EXPECT_EQ(model.stage(), OnboardingModel::Stage::email);
    EXPECT_EQ(model.email(), "ann@example.com");
    EXPECT_EQ(model.code(), "");
    EXPECT_FALSE(model.error());
    EXPECT_FALSE(model.info());
    EXPECT_TRUE(model.takeFocusRequest());
}

TEST(OnboardingModelTest, TheExpiredAddressFillsOnlyAnEmptyField) {
    OnboardingModel model;
    model.appeared(std::nullopt);
    EXPECT_EQ(model.email(), "");
    model.expiredEmailChanged("old@example.com");
    EXPECT_EQ(model.email(), "old@example.com");
    model.setEmail("typed@example.com");
    model.expiredEmailChanged("other@example.com");
    EXPECT_EQ(model.email(), "typed@example.com");

    // A second model, because the first already holds an address. Here the expired address is
    // known when the view appears, instead of arriving later through expiredEmailChanged.
    OnboardingModel fresh;
    fresh.appeared("old@example.com");
    EXPECT_EQ(fresh.email(), "old@example.com");
    EXPECT_TRUE(fresh.takeFocusRequest());
}

TEST(OnboardingModelTest, RenewalHeldSendAndStoreError) {
    OnboardingModel model;
    // Only the two texts are set. Comparing the whole struct therefore also checks that the
    // remaining fields keep their defaults when nothing is pending.
    OnboardingModel::Shown quiet;
    quiet.prompt = "We'll email you a 6-digit code \u2014 no password to set up.";
    quiet.mainButton = "Send code";
    EXPECT_EQ(model.shown({}), quiet);
    OnboardingInput input;
    input.signInExpired = true;
    input.signInExpiredEmail = "old@example.com";
    // Three names give "a and 2 more" in the held text, the same form waitingName produces.
    input.heldItemNames = {"a", "b", "c"};
    input.lastError = "Could not reach the service";
    const auto shown = model.shown(input);
    EXPECT_EQ(shown.renewal,
              "Time to renew your sign-in. For your security, Ombrix asks you to renew your "
              "sign-in on each device from time to time. We have filled in your email address: "
              "just ask for a new code. Nothing was deleted: your address book and settings are "
              "still safe, and are back as soon as you sign in.");
    EXPECT_EQ(shown.held,
              "Verify your email before you can send a and 2 more. Your file is held for 10 "
              "minutes. Close this window to cancel.");
    EXPECT_EQ(shown.storeError, "Could not reach the service");
    // The sign-in is still expired but no address is known, so the text has to ask for one instead
    // of saying it has been filled in.
    input.signInExpiredEmail.reset();
    EXPECT_NE(model.shown(input).renewal->find(
                  "Enter your email address and we will send you a new code."),
              std::string::npos);
}

// The first name is spelled out and the rest are counted, so three names give 3 - 1 = 2 more. An
// empty list gives no value rather than an empty text.
TEST(OnboardingModelTest, WaitingName) {
    EXPECT_EQ(waitingName({}), std::nullopt);
    EXPECT_EQ(waitingName({"a"}), "a");
    EXPECT_EQ(waitingName({"a", "b"}), "a and 1 more");
    EXPECT_EQ(waitingName({"a", "b", "c"}), "a and 2 more");
}

}  // namespace
}  // namespace omx
