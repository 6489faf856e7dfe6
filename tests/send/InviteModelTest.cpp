// The invitation section's choices and what shows below them, with and without the service's
// sender address.
#include <gtest/gtest.h>

#include "send/InviteModel.h"

namespace omx::test {
namespace {

using namespace InviteModel;

// Every case that shows a preview expects this same draft back, so it also proves that the text
// passes through unchanged, line break included.
const InviteDraft kDraft{"new@y.org", "Files for you", "Hi,\nI sent you files."};
const std::optional<std::string> kSender = "invitations@ombrix.invalid";

// The first check spells the key out, so a renamed key fails here even if kSenderAddressKey is
// renamed with it. It also pins the trimming of the spaces around the address.
TEST(InviteModel, TheSenderAddressComesFromTheInformationKeysWhenItIsText) {
    EXPECT_EQ(senderAddress({{"OMXInviteSenderAddress", " hello@svc.example "}}),
              "hello@svc.example");
    // Empty and blank text count as no address, and so does a number. The array is there because
    // looking up a text key in a JSON array can throw, and senderAddress has to give nullopt
    // instead.
    for (const auto& info : {nlohmann::json::object(), nlohmann::json{{kSenderAddressKey, ""}},
                             nlohmann::json{{kSenderAddressKey, " \t"}},
                             nlohmann::json{{kSenderAddressKey, 7}}, nlohmann::json::array()}) {
        EXPECT_EQ(senderAddress(info), std::nullopt) << info.dump();
    }
}

// The vectors are compared in order, so this also fixes the order in which the choices appear,
// with the service last.
TEST(InviteModel, TheServiceChoiceNamesTheSenderAndIsLeftOutWithoutOne) {
    EXPECT_EQ(choices(kSender),
              (std::vector<Choice>{
                  {InviteMode::email, "Email them from my own account"},
                  {InviteMode::copy, "Copy the text to paste into Gmail or other email"},
                  {InviteMode::hub, "Ombrix emails them from invitations@ombrix.invalid"}}));
    EXPECT_EQ(choices(std::nullopt).size(), 2u);
}

// An expected value of nullopt means that nothing shows below the choices. The name becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores.
struct BelowCase {
    const char* name;
    InviteMode mode;
    std::optional<InviteDraft> preview;
    std::optional<std::string> sender;
    std::optional<Below> expected;
};

class BelowTheChoices : public ::testing::TestWithParam<BelowCase> {};

TEST_P(BelowTheChoices, ShowsTheServiceTextThePreviewOrNothing) {
    const auto& c = GetParam();
    EXPECT_EQ(below(c.mode, c.preview, " \tnew@y.org ", c.sender), c.expected);
}

// The hub text depends on the sender and ignores the preview, while email and copy depend on the
// preview and ignore the sender.
INSTANTIATE_TEST_SUITE_P(
    Cases, BelowTheChoices,
    ::testing::Values(
        BelowCase{"hubWhateverThePreview", InviteMode::hub, kDraft, kSender,
                  Below{"As soon as you send, Ombrix emails new@y.org an invitation from "
                        "invitations@ombrix.invalid. Nothing else to do: they install the app, "
                        "sign in with that address, and your file is waiting for them to accept.",
                        std::nullopt}},
        BelowCase{"hubWithoutASenderSaysNothing", InviteMode::hub, kDraft, std::nullopt,
                  std::nullopt},
        BelowCase{"copyWithAPreview", InviteMode::copy, kDraft, kSender,
                  Below{"When you press the button, this message is copied. Paste it into a new "
                        "email in Gmail or any other mail and put new@y.org in the To box. "
                        "Preview:",
                        kDraft}},
        BelowCase{"emailWithAPreviewAndNoSender", InviteMode::email, kDraft, std::nullopt,
                  Below{"When you press the button, your email app opens with this message "
                        "ready: just press Send there. Preview:",
                        kDraft}},
        BelowCase{"emailWithoutAPreview", InviteMode::email, std::nullopt, kSender, std::nullopt},
        BelowCase{"copyWithoutAPreview", InviteMode::copy, std::nullopt, kSender, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace omx::test
