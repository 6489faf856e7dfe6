// The add-a-person form's rules, shared by the address book, the send sheet and simple mode:
// what "Add" does with the typed text, and how a reply leaves the form.
#include <gtest/gtest.h>

#include "send/AddPersonFlow.h"
#include "support/People.h"

namespace omx::test {
namespace {

using Kind = AddPersonFlow::Press::Kind;
using Press = AddPersonFlow::Press;

// One press of "Add": the typed texts, what to do with a listed address, the contact exempt from
// the duplicate check, and whether an earlier press is still waiting. Then come the expected
// answer, the message shown, and whether the form stays open.
struct PressCase {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores, without repeats in the table.
    const char* name;
    const char* email;
    const char* label;
    KnownAddress known;
    std::optional<std::string> except;
    bool busyBefore;
    Press expected;
    std::optional<std::string> error;
    bool openAfter;
};

class Pressing : public ::testing::TestWithParam<PressCase> {};

TEST_P(Pressing, TrimsChecksTheBookAndSendsTheRest) {
    // Bo twice: the first in the book's order is the one chosen.
    const std::vector<Contact> book{person("a", "ann@x.com", "Ann"), person("b", "bo@x.com"),
                                    person("c", "ÉLISE@x.fr"), person("d", "Bo@X.com")};
    const auto& c = GetParam();
    AddPersonFlow flow;
    flow.start("", "");
    if (c.busyBefore) {
        // The flow becomes busy through a real press: this address is not in the book, so it is
        // sent, and no reply is given before the press under test.
        flow.setEmail("busy@x.com");
        ASSERT_EQ(flow.press(book, c.known).kind, Kind::send);
    }
    flow.setEmail(c.email);
    flow.setName(c.label);
    // The answer carries the trimmed texts, while the form's own text is checked separately below.
    EXPECT_EQ(flow.press(book, c.known, c.except), c.expected);
    EXPECT_EQ(flow.state().error, c.error);
    EXPECT_EQ(flow.state().open, c.openAfter);
    // Busy either remains from the earlier press or starts with this send. A refusal, a known
    // person and an empty form do not start it, as no reply would come to end it.
    EXPECT_EQ(flow.state().busy, c.busyBefore || c.expected.kind == Kind::send);
    // A known person empties the form; everything else keeps the text for another try.
    EXPECT_EQ(flow.state().email.empty(), c.expected.kind == Kind::known || !*c.email);
}

constexpr auto refuse = KnownAddress::refuse;
constexpr auto choose = KnownAddress::choose;
const char* const kInBook = "Error: Already in Address book";
INSTANTIATE_TEST_SUITE_P(
    Cases, Pressing,
    ::testing::Values(
        PressCase{"newAddressTrimmed", " \tcy@x.com ", " Cy ", refuse, std::nullopt, false,
                  Press{Kind::send, "cy@x.com", "Cy", ""}, std::nullopt, true},
        PressCase{"listedInOtherCaseWithBlanks", "  ANN@x.com\t", "", refuse, std::nullopt, false,
                  Press{Kind::refused, "ANN@x.com", "", ""}, kInBook, true},
        PressCase{"listedByFullCaseFolding", "élise@X.FR", "", refuse, std::nullopt, false,
                  Press{Kind::refused, "élise@X.FR", "", ""}, kInBook, true},
        PressCase{"listedChosenInstead", " BO@x.com ", "Bo", choose, std::nullopt, false,
                  Press{Kind::known, "BO@x.com", "Bo", "b"}, std::nullopt, false},
        PressCase{"unlistedSentWhenChoosing", "cy@x.com", "", choose, std::nullopt, false,
                  Press{Kind::send, "cy@x.com", "", ""}, std::nullopt, true},
        PressCase{"ownAddressWhileEditing", "ann@x.com", "Ann", refuse, "a", false,
                  Press{Kind::send, "ann@x.com", "Ann", ""}, std::nullopt, true},
        PressCase{"ownAddressInOtherCase", "ANN@X.COM", "Annie", refuse, "a", false,
                  Press{Kind::send, "ANN@X.COM", "Annie", ""}, std::nullopt, true},
        PressCase{"anotherContactsAddressWhileEditing", "Bo@x.com", "", refuse, "a", false,
                  Press{Kind::refused, "Bo@x.com", "", ""}, kInBook, true},
        PressCase{"blanksOnlyGoToTheEngine", "   ", "", refuse, std::nullopt, false,
                  Press{Kind::send, "", "", ""}, std::nullopt, true},
        PressCase{"lineBreaksKept", "cy@x.com\n", "\tCy\n", refuse, std::nullopt, false,
                  Press{Kind::send, "cy@x.com\n", "Cy\n", ""}, std::nullopt, true},
        PressCase{"emptyDoesNothing", "", "Cy", refuse, std::nullopt, false, Press{}, std::nullopt,
                  true},
        PressCase{"busyDoesNothing", "cy@x.com", "", choose, std::nullopt, true, Press{},
                  std::nullopt, true}),
    [](const auto& info) { return info.param.name; });

// A reply holds a contact, an error or neither; the last stands for an answer that could not be
// read.
struct ReplyCase {
    const char* name;
    std::optional<Contact> contact;
    std::optional<CommandError> error;
    std::optional<std::string> shown;
};

class Replying : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Replying, AFailureKeepsTheFormWithItsTextAndSuccessEmptiesAndClosesIt) {
    const auto& c = GetParam();
    AddPersonFlow flow;
    flow.start("cy@x.com", "Cy");
    // A reply needs a send before it. The empty book makes sure that this press is not refused as
    // a duplicate.
    ASSERT_EQ(flow.press({}, KnownAddress::refuse).kind, Kind::send);
    // Text is present, so it is the wait that disables the button and prevents a second send.
    EXPECT_FALSE(flow.state().addEnabled());
    // addFailure reduces the reply to an optional message: nothing for a contact, the error's own
    // text, or a fixed sentence when both are missing. replied then decides on that message alone.
    flow.replied(AddPersonFlow::addFailure(c.contact, c.error));
    EXPECT_FALSE(flow.state().busy);
    EXPECT_EQ(flow.state().error, c.shown);
    EXPECT_EQ(flow.state().open, c.shown.has_value());
    EXPECT_EQ(flow.state().email, c.shown ? "cy@x.com" : "");
    EXPECT_EQ(flow.state().name, c.shown ? "Cy" : "");
    // Enabled again after a failure, because the text is still there; after a success the emptied
    // field keeps the button off.
    EXPECT_EQ(flow.state().addEnabled(), c.shown.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Replying,
    ::testing::Values(ReplyCase{"added", person("c", "cy@x.com"), std::nullopt, std::nullopt},
                      ReplyCase{"refused", std::nullopt, CommandError{"cy@x.com is not known"},
                                "cy@x.com is not known"},
                      ReplyCase{"unreadable", std::nullopt, std::nullopt,
                                "Unexpected reply from the service"}),
    [](const auto& info) { return info.param.name; });

TEST(AddPersonFlow, CancelAndTheRoundPlusKeepTheTextAndClearTheError) {
    AddPersonFlow flow;
    flow.start("ann@x.com", "");
    // Pressing with an address that is in the book is the quick way to an error, with no reply
    // needed.
    flow.press({person("a", "ann@x.com")}, KnownAddress::refuse);
    ASSERT_TRUE(flow.state().error);
    flow.cancel();
    EXPECT_FALSE(flow.state().open);
    EXPECT_FALSE(flow.state().error);
    flow.open();
    // The text survived the closing, so opening the form again continues where the user left off.
    EXPECT_EQ(flow.state().email, "ann@x.com");

    flow.press({person("a", "ann@x.com")}, KnownAddress::refuse);
    // On an open form the toggle acts like cancel: it closes the form and clears the error.
    flow.toggle();
    EXPECT_FALSE(flow.state().open);
    EXPECT_FALSE(flow.state().error);
    flow.toggle();
    EXPECT_TRUE(flow.state().open);
    // The second toggle brings the form back with its old text, as open does.
    EXPECT_EQ(flow.state().email, "ann@x.com");
    // A fresh start (the address book's add and edit) takes new text and no error.
    flow.press({person("a", "ann@x.com")}, KnownAddress::refuse);
    // The press before this left an error and the old address in the form; start has to replace
    // both.
    flow.start("bo@x.com", "Bo");
    EXPECT_EQ(flow.state().email, "bo@x.com");
    EXPECT_EQ(flow.state().name, "Bo");
    EXPECT_FALSE(flow.state().error);
}

}  // namespace
}  // namespace omx::test
