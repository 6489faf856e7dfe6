// The address book without widgets: what it lists and checks, and what its form sends.
#include <gtest/gtest.h>

#include "send/AddressBookFlow.h"
#include "send/AddressBookModel.h"
#include "support/People.h"

namespace omx::test {
namespace {

using namespace AddressBookModel;

// The first flag decides before the others: while it is false, both rows give the sign-in hint.
// Once it is true, the empty hint needs the second flag set and the third clear, so (true, true,
// true) yields no hint.
TEST(AddressBookModel, TheHintFollowsTheAccountTheListAndTheForm) {
    EXPECT_EQ(hint(false, true, false), (Hint{Text::signInHint, true}));
    EXPECT_EQ(hint(false, false, true), (Hint{Text::signInHint, true}));
    EXPECT_EQ(hint(true, true, false), (Hint{Text::emptyHint, false}));
    EXPECT_EQ(hint(true, true, true), std::nullopt);
    EXPECT_EQ(hint(true, false, false), std::nullopt);
}

// Capitals may sit on either side, and beyond ASCII too: the third contact's É has to match the é
// in the approvals.
TEST(AddressBookModel, ApprovalsMatchWhateverTheLetterCaseOnEitherSide) {
    const std::vector<Contact> book{person("a", "Ann@X.com", "Ann"), person("b", "bo@x.com"),
                                    person("c", "ÉLISE@x.fr")};
    // Three of these five match a contact in the book; zed and Amy match nobody and are what
    // otherTrusted must return.
    const std::vector<std::string> trusted{"zed@y.org", "ann@x.com", "BO@X.COM", "élise@x.fr",
                                           "Amy@Y.org"};
    EXPECT_TRUE(isTrusted(book[0], trusted));
    EXPECT_TRUE(isTrusted(book[1], trusted));  // reported with capitals by the engine
    EXPECT_TRUE(isTrusted(book[2], trusted));
    EXPECT_FALSE(isTrusted(person("d", "dan@x.com"), trusted));
    // The others keep the engine's order and spelling.
    EXPECT_EQ(otherTrusted(trusted, book), (std::vector<std::string>{"zed@y.org", "Amy@Y.org"}));
    EXPECT_TRUE(otherTrusted({}, book).empty());
}

// Records what the address book asks of the store; replies wait until the test gives them.
struct BookRecorder {
    // Each list of requests grows together with its list of replies, so addReplies[n] answers
    // adds[n], and likewise for updates.
    std::vector<std::pair<std::string, std::string>> adds;
    std::vector<AddressBookActions::AddDone> addReplies;
    std::vector<std::tuple<std::string, std::string, std::string>> updates;
    std::vector<AddressBookActions::Done> updateReplies;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, bool>> trusts;
    int closes = 0;

    // The callbacks capture this recorder by pointer, so it must stay in place and outlive the
    // flow that holds them.
    AddressBookActions actions() {
        AddressBookActions a;
        a.addContact = [this](const std::string& email, const std::string& name,
                              AddressBookActions::AddDone done) {
            adds.emplace_back(email, name);
            addReplies.push_back(std::move(done));
        };
        a.updateContact = [this](const Contact& c, const std::string& email,
                                 const std::string& name, AddressBookActions::Done done) {
            updates.emplace_back(c.id, email, name);
            updateReplies.push_back(std::move(done));
        };
        a.removeContact = [this](const Contact& c) { removed.push_back(c.id); };
        a.setTrusted = [this](const std::string& email, bool on) {
            trusts.emplace_back(email, on);
        };
        a.close = [this] { ++closes; };
        return a;
    }
};

class AddressBookFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        flow = std::make_unique<AddressBookFlow>(recorder.actions());
        flow->changed = [this] { ++changes; };
        flow->duplicateAddress = [this] { ++duplicates; };
        flow->update(
            {true, {person("a", "Ann@x.com", "Ann"), person("me", "me@x.com", "Me", true)}, {}});
    }
    // Declared before the flow and so destroyed after it, because the flow's actions point into
    // it.
    BookRecorder recorder;
    std::unique_ptr<AddressBookFlow> flow;
    int changes = 0;
    int duplicates = 0;
};

TEST_F(AddressBookFlowTest, AddingClosesTheFormOnlyWhenTheEngineTookIt) {
    flow->openAdd();
    EXPECT_FALSE(flow->submitEnabled());
    // Which addresses count as in the book is AddPersonFlowTest's; here, what the book does.
    flow->setNewEmail("Ann@x.com");
    flow->submit();
    EXPECT_EQ(duplicates, 1);
    EXPECT_FALSE(flow->person().busy);
    EXPECT_TRUE(recorder.adds.empty());

    // The trailing space is dropped before sending, and a name never typed goes out as an empty
    // string.
    flow->setNewEmail("cy@x.com ");
    flow->submit();
    flow->submit();  // busy: one request
    ASSERT_EQ(recorder.adds.size(), 1u);
    EXPECT_EQ(recorder.adds[0], (std::pair<std::string, std::string>{"cy@x.com", ""}));
    EXPECT_FALSE(flow->person().error);
    EXPECT_FALSE(flow->submitEnabled());
    // A reply with an error and no contact keeps the form open and shows the engine's own words.
    recorder.addReplies[0](std::nullopt, CommandError{"cy@x.com is not on the service"});
    EXPECT_TRUE(flow->person().open);
    EXPECT_EQ(flow->person().error, "cy@x.com is not on the service");
    // One change so far, setup included, so the setters and submits above do not each raise it.
    EXPECT_EQ(changes, 1);

    // The typed address survived the failure and the form is no longer busy, so submitting again
    // sends a second request without retyping. That request is what puts addReplies[1] in place.
    flow->submit();
    recorder.addReplies[1](person("c", "cy@x.com"), std::nullopt);
    EXPECT_FALSE(flow->person().open);
    EXPECT_TRUE(flow->person().email.empty());
}

TEST_F(AddressBookFlowTest, EditingSavesTheOwnAddressAndDeleteClosesAtOnce) {
    flow->openEdit(person("me", "me@x.com", "Me", true));  // the own computers: not edited
    EXPECT_FALSE(flow->person().open);
    flow->openEdit(flow->input().contacts[0]);
    EXPECT_EQ(flow->person().email, "Ann@x.com");
    EXPECT_EQ(flow->person().name, "Ann");
    // Differs from the edited contact's address in capitals alone, and must not count as a
    // duplicate of itself. The blank name is trimmed to nothing.
    flow->setNewEmail("ANN@x.com");
    flow->setNewName("  ");
    flow->submit();
    ASSERT_EQ(recorder.updates.size(), 1u);
    EXPECT_EQ(recorder.updates[0],
              (std::tuple<std::string, std::string, std::string>{"a", "ANN@x.com", ""}));
    recorder.updateReplies[0](std::nullopt);
    EXPECT_FALSE(flow->person().open);
    EXPECT_FALSE(flow->state().editing);

    flow->openEdit(flow->input().contacts[0]);
    // Removal has no reply to wait for, unlike the update above, so the form closes within the
    // call.
    flow->deleteEditing();
    EXPECT_EQ(recorder.removed, std::vector<std::string>{"a"});
    EXPECT_FALSE(flow->person().open);
    // A reply after the sheet is gone tells nobody.
    flow->openEdit(flow->input().contacts[0]);
    // Nothing was changed, yet an update still goes out; its reply is held back until the flow is
    // destroyed.
    flow->submit();
    flow.reset();
    recorder.updateReplies[1](CommandError{"late"});
    EXPECT_EQ(changes, 1);
}

TEST_F(AddressBookFlowTest, ApprovalsGoWithTheAddressAsListed) {
    flow->setTrusted(flow->input().contacts[0], true);
    // The own entry leaves no record, so two of the three calls reach the store.
    flow->setTrusted(person("me", "me@x.com", "Me", true), true);
    flow->askAgain("Zed@y.org");
    using Trust = std::pair<std::string, bool>;
    EXPECT_EQ(recorder.trusts, (std::vector<Trust>{{"Ann@x.com", true}, {"Zed@y.org", false}}));
}

}  // namespace
}  // namespace omx::test
