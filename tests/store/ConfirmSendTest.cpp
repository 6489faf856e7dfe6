// Confirming the active intent: the duplicate check, the answer to it, "resolve_intent" and the
// invitations it leaves to carry out.
#include "StoreFixture.h"

namespace omx::test {
namespace {

// Checks how the store confirms the intent in front: requestConfirm sends check_duplicates, and
// the reply either leads straight to resolve_intent or sets a prompt that answerDuplicate settles.
// SetUp leaves i1 claimed with an empty log, and a later claim puts a newer intent in front of it.
// Tests script each reply, then read the command sent, the queue, the prompt and the invitations.
// The free functions build the intents, earlier sends and contacts that go in.
Json intentJson(const std::string& id, const std::string& state) {
    return {{"id", id},
            {"source", "drop"},
            {"summary",
             {{"items", {{{"path", "/h/a.txt"}, {"name", "a.txt"}, {"kind", "file"}}}},
              {"totalFiles", 1},
              {"totalBytes", 3},
              {"warnings", Json::array()}}},
            {"state", state}};
}

// Complete enough to decode as a DuplicateSend, in contrast to the broken elements some tests put
// beside it. The job id is j1 for every address.
Json duplicateJson(const std::string& email) {
    return {{"jobId", "j1"},       {"email", email},   {"files", "a.txt"},
            {"status", "sending"}, {"createdAt", 1.0}, {"reached", false}};
}

// The id is made from the address, so the same address gives the same contact in the book and
// among the recipients.
Contact contact(const std::string& email, std::optional<std::string> label = std::nullopt) {
    Contact c;
    c.id = "c-" + email;
    c.email = email;
    c.label = std::move(label);
    return c;
}

class ConfirmSendTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        connect();
        claim("i1");
        link->sent.clear();
    }
    // Plays both halves of a claim: the pending event, then the engine's reply with the intent and
    // its token. The token is "tok-" plus the id, so a test can tell whose token resolve_intent
    // carries.
    void claim(const std::string& id) {
        event({{"type", "send_intent"}, {"intent", intentJson(id, "pending")}});
        reply("claim_intent", CommandResult::success(Json{{"intent", intentJson(id, "claimed")},
                                                          {"claimToken", "tok-" + id}}));
    }
    // Replaces the whole address book by way of a normal refresh. The label key is written only
    // when a label is set, which keeps an empty label apart from a missing one. The refresh also
    // adds a command to the log.
    void book(std::vector<Contact> contacts) {
        Json list = Json::array();
        for (const auto& c : contacts) {
            Json entry{{"id", c.id}, {"email", c.email}};
            if (c.label) entry["label"] = *c.label;
            list.push_back(entry);
        }
        store->refreshContacts();
        reply("contacts", CommandResult::success(list));
    }
    // Gives the first resolve_intent in the log, or null if there is none. A test that confirms
    // several intents must therefore clear the log before each, and the pointer is of no use after
    // that.
    const Json* resolve() const {
        for (const auto& s : link->sent) {
            if (s.request.value("cmd", "") == "resolve_intent") return &s.request;
        }
        return nullptr;
    }
};

// The three contacts have a label, an empty label and no label. In the last two cases the address
// stands in for both label and group.
TEST_F(ConfirmSendTest, NoEarlierSendConfirmsWithEveryKeyInPlace) {
    store->setIncludeHidden("i1", true);
    const Json schedule = {{"startAt", 5.0e12}};
    store->requestConfirm(
        {contact("ann@x.com", "Ann"), contact("bo@x.com", ""), contact("cy@x.com")}, "high", true,
        schedule, "  \n hello  there \n ");
    EXPECT_EQ(lastSent(), (Json{{"cmd", "check_duplicates"},
                                {"intentId", "i1"},
                                {"emails", {"ann@x.com", "bo@x.com", "cy@x.com"}},
                                {"separately", true}}));
    reply("check_duplicates", CommandResult::success(Json::array()));
    ASSERT_NE(resolve(), nullptr);
    // Compares the whole object, so an extra or lost key fails. The note has lost its outer white
    // space but kept the two spaces inside, and there is no "duplicates" key because no question
    // was answered.
    EXPECT_EQ(*resolve(),
              (Json{{"cmd", "resolve_intent"},
                    {"intentId", "i1"},
                    {"claimToken", "tok-i1"},
                    {"recipients",
                     {{{"email", "ann@x.com"}, {"label", "Ann"}, {"group", "Ann"}},
                      {{"email", "bo@x.com"}, {"label", "bo@x.com"}, {"group", "bo@x.com"}},
                      {{"email", "cy@x.com"}, {"label", "cy@x.com"}, {"group", "cy@x.com"}}}},
                    {"priority", "high"},
                    {"separately", true},
                    {"schedule", schedule},
                    {"note", "hello  there"},
                    {"includeHidden", true},
                    {"inviteVia", "own"}}));
    // The intent leaves the queue as soon as the command is sent; the engine's reply is scripted
    // only further down.
    EXPECT_TRUE(store->intents().queue.get().empty());
    EXPECT_EQ(store->activeTab().get(), TransferTab::send);
    // A scheduled send refreshes the list half a second after the engine takes it.
    link->sent.clear();
    reply("resolve_intent", CommandResult::success(std::nullopt));
    clock.advance(Millis(499));
    EXPECT_TRUE(link->sent.empty());
    clock.advance(Millis(1));
    EXPECT_EQ(lastSent(), (Json{{"cmd", "list_jobs"}}));
}

// None of the four replies is a usable list: a failure, no data, an object instead of an array,
// and an array with one bad element beside a good one. The send must go on in each case, so one
// bad element voids the whole list.
TEST_F(ConfirmSendTest, AFailedCheckOrAnyUndecodableElementConfirmsWithoutAPrompt) {
    const std::vector<CommandResult> replies = {
        CommandResult::failure("busy"), CommandResult::success(std::nullopt),
        CommandResult::success(Json{{"jobId", "x"}}),
        CommandResult::success(Json::array({duplicateJson("ann@x.com"), Json{{"jobId", 1}}}))};
    int n = 1;
    for (const auto& r : replies) {
        // The number is raised first, so the ids run from i2 to i5 and do not meet the i1 from
        // SetUp.
        claim("i" + std::to_string(++n));
        link->sent.clear();
        store->requestConfirm({contact("ann@x.com")}, "default", false, std::nullopt, "   ");
        reply("check_duplicates", r);
        ASSERT_NE(resolve(), nullptr);
        // A note of three spaces trims to nothing, and then the key is left out.
        EXPECT_FALSE(resolve()->contains("note"));
        EXPECT_FALSE(resolve()->contains("duplicates"));
        EXPECT_FALSE(resolve()->contains("schedule"));
        EXPECT_EQ(store->duplicatePrompt().get(), std::nullopt);
        reply("resolve_intent", CommandResult::failure("Claim token mismatch"));
        EXPECT_EQ(store->lastError().get(), "Claim token mismatch");
        // Goes well past the half second after which a scheduled send asks for the job list; this
        // refused send without a schedule must not ask.
        clock.advance(Millis(1000));
        EXPECT_NE(lastSent()["cmd"], "list_jobs");
    }
}

// The first check has no reply yet, so the second request is ignored and the flag stays set.
TEST_F(ConfirmSendTest, ASecondSendWhileCheckingSendsNothing) {
    store->requestConfirm({contact("ann@x.com")}, "default", false, std::nullopt, "");
    store->requestConfirm({contact("ann@x.com")}, "default", false, std::nullopt, "");
    EXPECT_EQ(link->commands(), std::vector<std::string>{"check_duplicates"});
    EXPECT_TRUE(store->intents().checkingDuplicates);
}

TEST_F(ConfirmSendTest, AReplyForAnotherIntentIsDropped) {
    store->requestConfirm({contact("ann@x.com")}, "default", false, std::nullopt, "");
    // Takes i1 away while its check is still open. The late reply must not confirm anything, but
    // it still has to clear the flag, since a set flag holds back further sends.
    store->cancelIntent();
    reply("check_duplicates", CommandResult::success(Json::array()));
    EXPECT_FALSE(store->intents().checkingDuplicates);
    EXPECT_EQ(resolve(), nullptr);
}

// Priority, schedule and note are kept from the time of the request, while the recipients are
// matched against the book again at the time of the answer.
TEST_F(ConfirmSendTest, EarlierSendsAskFirstAndTheAnswerConfirmsWithTheRemainingRecipients) {
    book({contact("ann@x.com", "Ann"), contact("bo@x.com")});
    link->sent.clear();
    const Json schedule = {{"startAt", 7.0}};
    store->requestConfirm({contact("ann@x.com", "Ann"), contact("bo@x.com")}, "low", false,
                          schedule, "hi");
    reply("check_duplicates", CommandResult::success(Json::array({duplicateJson("bo@x.com")})));
    ASSERT_TRUE(store->duplicatePrompt().get());
    EXPECT_EQ(store->duplicatePrompt().get()->matches.size(), 1u);
    EXPECT_EQ(resolve(), nullptr);
    // Bo leaves the book while the question is open, so only Ann is left to receive the send.
    book({contact("ann@x.com", "Ann")});
    store->answerDuplicate("replace");
    ASSERT_NE(resolve(), nullptr);
    EXPECT_EQ((*resolve())["recipients"],
              (Json{{{"email", "ann@x.com"}, {"label", "Ann"}, {"group", "Ann"}}}));
    EXPECT_EQ((*resolve())["duplicates"], "replace");
    EXPECT_EQ((*resolve())["schedule"], schedule);
    EXPECT_EQ((*resolve())["priority"], "low");
    EXPECT_EQ((*resolve())["note"], "hi");
    EXPECT_EQ(store->duplicatePrompt().get(), std::nullopt);
}

// Sending to nobody would use up the intent; it stays and the error line says why.
TEST_F(ConfirmSendTest, AnAnswerThatLeavesNoRecipientSendsNothing) {
    book({contact("bo@x.com")});
    store->requestConfirm({contact("bo@x.com")}, "default", false, std::nullopt, "");
    reply("check_duplicates", CommandResult::success(Json::array({duplicateJson("bo@x.com")})));
    // Empties the book while the question is open, so the one chosen address no longer matches
    // anybody.
    book({});
    store->answerDuplicate("keep");
    EXPECT_EQ(resolve(), nullptr);
    EXPECT_EQ(store->lastError().get(), Intents::kNoRecipientsLeft);
    // The intent is still in front and the prompt is gone, so the send can be started again with
    // other people.
    EXPECT_EQ(store->activeIntent()->id, "i1");
    EXPECT_EQ(store->duplicatePrompt().get(), std::nullopt);
}

// The question belongs to the send it was asked for: a newer intent in front gets a fresh sheet,
// and no answer confirms the newer one with the older one's choices.
TEST_F(ConfirmSendTest, ASecondIntentClaimedWhileAskingClearsTheQuestionAndConfirmsNothing) {
    book({contact("bo@x.com")});
    // Set for the send of i1, so it has to go together with the question when i2 comes to the
    // front. Otherwise i2 would invite somebody chosen for i1.
    store->setInviteTarget("new@x.com");
    store->requestConfirm({contact("bo@x.com")}, "default", false, std::nullopt, "");
    reply("check_duplicates", CommandResult::success(Json::array({duplicateJson("bo@x.com")})));
    ASSERT_TRUE(store->duplicatePrompt().get());
    EXPECT_EQ(store->duplicatePrompt().get()->intentId, "i1");
    claim("i2");
    EXPECT_EQ(store->activeIntent()->id, "i2");
    EXPECT_EQ(store->duplicatePrompt().get(), std::nullopt);
    EXPECT_EQ(store->inviteTarget(), std::nullopt);
    // The prompt is already gone, so the answer has nothing to act on and both intents stay
    // queued.
    store->answerDuplicate("replace");
    EXPECT_EQ(resolve(), nullptr);
    EXPECT_EQ(store->intents().queue.get().size(), 2u);

    // A prompt left for another intent is dropped, not answered.
    store->setDuplicatePrompt(
        DuplicatePrompt{{*decode<DuplicateSend>(duplicateJson("bo@x.com"))},
                        ConfirmParams{{"bo@x.com"}, "default", false, std::nullopt, ""},
                        "i1"});
    store->answerDuplicate("keep");
    EXPECT_EQ(resolve(), nullptr);
    EXPECT_EQ(store->duplicatePrompt().get(), std::nullopt);
}

// For email and copy the invitation is noted as pending and the command says "own". For hub the
// command says "hub" and nothing is noted.
TEST_F(ConfirmSendTest, InvitationModesAreRecordedExceptThroughTheService) {
    int n = 1;
    for (const auto mode : {InviteMode::email, InviteMode::copy, InviteMode::hub}) {
        claim("i" + std::to_string(++n));
        link->sent.clear();
        store->setInviteMode(mode);
        const std::string typed = "New" + std::to_string(n) + "@Example.COM";
        const std::string key = "new" + std::to_string(n) + "@example.com";
        store->setInviteTarget(typed);
        store->requestConfirm({contact(typed)}, "default", false, std::nullopt, "");
        reply("check_duplicates", CommandResult::success(Json::array()));
        ASSERT_NE(resolve(), nullptr);
        EXPECT_EQ((*resolve())["inviteVia"], mode == InviteMode::hub ? "hub" : "own");
        EXPECT_EQ(store->invitations().pending.count(key), mode == InviteMode::hub ? 0u : 1u);
        if (mode != InviteMode::hub) {
            EXPECT_EQ(store->invitations().pending.at(key).mode, mode);
        }
        // Each confirmed send puts the mode back to email and clears the target, which is why the
        // loop sets both again in every round.
        EXPECT_EQ(store->inviteMode().get(), InviteMode::email);
        EXPECT_EQ(store->inviteTarget(), std::nullopt);
    }
}

TEST_F(ConfirmSendTest, NotesLoseUnicodeWhiteSpaceAtEitherEnd) {
    // Pairs of the note as typed and the note expected in the command. An empty second part means
    // the key must be missing, as for a note that is white space throughout. In the second case
    // the no-break space between the letters stays, because only the ends are trimmed.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"\u00A0hello\u2028", "hello"},
        {"\u3000 a\u00A0b\n\u2029", "a\u00A0b"},
        {"\u00A0\u2028\u2003", std::nullopt},
        {"\u200Bhi", "\u200Bhi"},  // a zero-width space is no white space
    };
    int n = 1;
    for (const auto& [note, sent] : cases) {
        // Adds the note to the failure message, since the cases share the same checks.
        SCOPED_TRACE(note);
        claim("i" + std::to_string(++n));
        link->sent.clear();
        store->requestConfirm({contact("ann@x.com")}, "default", false, std::nullopt, note);
        reply("check_duplicates", CommandResult::success(Json::array()));
        ASSERT_NE(resolve(), nullptr);
        if (sent) {
            EXPECT_EQ((*resolve())["note"], *sent);
        } else {
            EXPECT_FALSE(resolve()->contains("note"));
        }
    }
}

}  // namespace
}  // namespace omx::test
