// Invitations recorded at confirmation and carried out when the engine reports the transfer.
#include "StoreFixture.h"

namespace omx::test {
namespace {

// Builds a send intent with an empty summary. The same id is used twice in a test, first as
// "pending" in the event and then as "claimed" in the reply, so that the two describe one intent.
Json intentJson(const std::string& id, const std::string& state) {
    return {{"id", id},
            {"source", "drop"},
            {"summary",
             {{"items", Json::array()},
              {"totalFiles", 0},
              {"totalBytes", 0},
              {"warnings", Json::array()}}},
            {"state", state}};
}

// A waiting transfer whose recipient has no account, with the draft of the invitation attached.
// The id is made from the address: two events for the same spelling concern one transfer, and
// updatedAt tells the newer from the older.
Json invitedTransfer(const std::string& to, double updatedAt) {
    Json t = transferJson("t-" + to, updatedAt, "waiting");
    t["recipientNoAccount"] = true;
    t["inviteDraft"] = {{"to", to}, {"subject", "Files for you"}, {"body", "Join & get them"}};
    return t;
}

// Each test first confirms a send, which records how the invitation is to go out, and then reports
// a transfer, which carries it out. The effects are read from the fake pasteboard and workspace
// and from the store's published sets.
class InvitationsTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        connect();
    }
    // Confirms a send to a typed address with the mode.
    void confirmTo(const std::string& typed, InviteMode mode) {
        // A new id for each call, "i1", then "i2", keeps two confirmations in one test apart as
        // separate intents.
        const std::string id = "i" + std::to_string(++intents_);
        event({{"type", "send_intent"}, {"intent", intentJson(id, "pending")}});
        reply("claim_intent", CommandResult::success(Json{{"intent", intentJson(id, "claimed")},
                                                          {"claimToken", "tok"}}));
        // Mode and target are set before the confirmation, because the confirmation is what
        // records them.
        store->setInviteMode(mode);
        store->setInviteTarget(typed);
        Contact c;
        c.email = typed;
        store->requestConfirm({c}, "default", false, std::nullopt, "");
        // An empty list means that no duplicates were found, so the confirmation goes through
        // without a further question.
        reply("check_duplicates", CommandResult::success(Json::array()));
    }
    int intents_ = 0;
};

TEST_F(InvitationsTest, CopyPutsTheBodyOnTheClipboardOnceComparedLowerCased) {
    confirmTo("Ann@Example.com", InviteMode::copy);
    event({{"type", "added"}, {"transfer", invitedTransfer("ANN@example.COM", 1)}});
    EXPECT_EQ(pasteboard.texts, std::vector<std::string>{"Join & get them"});
    EXPECT_EQ(store->invitations().autoCopied.get(), std::set<std::string>{"ann@example.com"});
    EXPECT_EQ(store->invitations().started.get(), std::set<std::string>{"ann@example.com"});
    // The same transfer reported again, with updatedAt 2, must not copy again: the user may have
    // put something else on the clipboard since.
    event({{"type", "updated"}, {"transfer", invitedTransfer("ANN@example.COM", 2)}});
    EXPECT_EQ(pasteboard.texts.size(), 1u);
    EXPECT_TRUE(workspace.opened.empty());
}

TEST_F(InvitationsTest, EmailOpensTheMailProgramOnly) {
    confirmTo("bo@example.com", InviteMode::email);
    event({{"type", "added"}, {"transfer", invitedTransfer("bo@example.com", 1)}});
    ASSERT_EQ(workspace.opened.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test. How subject and
    // body are encoded after the question mark is not checked here.
    EXPECT_EQ(workspace.opened[0].rfind("mailto:bo@example.com?", 0), 0u);
    EXPECT_TRUE(pasteboard.texts.empty());
    // autoCopied is for the copy mode alone, while started is filled in both modes.
    EXPECT_TRUE(store->invitations().autoCopied.get().empty());
    EXPECT_EQ(store->invitations().started.get(), std::set<std::string>{"bo@example.com"});
}

TEST_F(InvitationsTest, AnInvitationWaitsHalfAnHourAtMost) {
    confirmTo("late@example.com", InviteMode::copy);
    confirmTo("intime@example.com", InviteMode::copy);
    // Both invitations are now 1799 seconds old, one second short of half an hour, and the first
    // one reported is still carried out.
    clock.advance(Millis(1799 * 1000));
    event({{"type", "added"}, {"transfer", invitedTransfer("intime@example.com", 1)}});
    EXPECT_EQ(pasteboard.texts.size(), 1u);
    // This makes 1800 seconds. The limit itself is already too late, so the count of copied texts
    // stays at 1.
    clock.advance(Millis(1000));
    event({{"type", "added"}, {"transfer", invitedTransfer("late@example.com", 2)}});
    EXPECT_EQ(pasteboard.texts.size(), 1u);
    // Neither way out leaves an entry behind: one was used and the other ran out.
    EXPECT_TRUE(store->invitations().pending.empty());
}

TEST_F(InvitationsTest, TheNewest200ConfirmationsAreStoredAndAllArePublished) {
    for (int i = 0; i < 201; ++i) {
        // A second between confirmations gives each its own time, so which one is the oldest is
        // never in doubt.
        clock.advance(Millis(1000));
        store->inviteConfirm("P" + std::to_string(i) + "@x.com");
    }
    EXPECT_EQ(store->invitations().confirmed.get().size(), 201u);
    const auto stored = defaults.dictionary(Invitations::kInviteConfirmedKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 200u);
    EXPECT_FALSE(stored->contains("p0@x.com"));
    EXPECT_TRUE(stored->contains("p200@x.com"));
    // The stored time is the published one divided by 1000, with the fraction kept: 1500 would be
    // stored as 1.5.
    EXPECT_DOUBLE_EQ(
        (*stored)["p200@x.com"].get<double>(),
        static_cast<double>(store->invitations().confirmed.get().at("p200@x.com")) / 1000);
}

TEST_F(InvitationsTest, OnlyTheLatestPreviewIsShown) {
    store->loadInvitePreview("a@x.com", "note");
    // Without a claimed intent there is nothing to preview, so no request goes out. The check for
    // an empty list comes first because lastSent() needs an entry to read.
    EXPECT_TRUE(link->sent.empty() || lastSent()["cmd"] != "invite_preview");
    event({{"type", "send_intent"}, {"intent", intentJson("i9", "pending")}});
    reply("claim_intent", CommandResult::success(
                              Json{{"intent", intentJson("i9", "claimed")}, {"claimToken", "t"}}));
    store->loadInvitePreview("a@x.com", " \n first ");
    EXPECT_EQ(lastSent(), (Json{{"cmd", "invite_preview"},
                                {"intentId", "i9"},
                                {"email", "a@x.com"},
                                {"note", "first"}}));
    // An empty note is sent as an empty string; the key is not left out.
    store->loadInvitePreview("ab@x.com", "");
    EXPECT_EQ(lastSent()["note"], "");
    const Json second{{"to", "ab@x.com"}, {"subject", "s"}, {"body", "b2"}};
    // The later request's reply comes first; the earlier one's is then dropped.
    link->sent.clear();
    ASSERT_TRUE(link->reply(
        "invite_preview",
        CommandResult::success(Json{{"to", "a@x.com"}, {"subject", "s"}, {"body", "b1"}})));
    clock.drain();
    EXPECT_EQ(store->invitations().preview.get(), std::nullopt);
    reply("invite_preview", CommandResult::success(second));
    EXPECT_EQ(store->invitations().preview.get(), decode<InviteDraft>(second));
    store->loadInvitePreview("ab@x.com", "");
    // A failed request leaves the draft that is already shown.
    reply("invite_preview", CommandResult::failure("no"));
    EXPECT_EQ(store->invitations().preview.get(), decode<InviteDraft>(second));
    store->loadInvitePreview("ab@x.com", "");
    // A successful reply that cannot be decoded, here with a number for "to", clears the preview
    // instead of leaving the old draft.
    reply("invite_preview", CommandResult::success(Json{{"to", 1}}));
    EXPECT_EQ(store->invitations().preview.get(), std::nullopt);
}

TEST_F(InvitationsTest, AddressesAreComparedCaseFoldedBeyondAscii) {
    // Lowering only A to Z would leave "Ø" and "ø" different, and the invitation would never be
    // matched to the transfer.
    confirmTo("ØYVIND@Example.com", InviteMode::copy);
    event({{"type", "added"}, {"transfer", invitedTransfer("øyvind@example.com", 1)}});
    EXPECT_EQ(pasteboard.texts, std::vector<std::string>{"Join & get them"});
    EXPECT_EQ(store->invitations().started.get(), std::set<std::string>{"øyvind@example.com"});
    store->inviteConfirm("ÅSA@x.com");
    store->inviteConfirm("åsa@x.com");
    // Two spellings of one address make one entry, kept under the folded form.
    EXPECT_EQ(store->invitations().confirmed.get().size(), 1u);
    EXPECT_EQ(store->invitations().confirmed.get().count("åsa@x.com"), 1u);
}

TEST_F(InvitationsTest, ThePreviewNoteLosesUnicodeWhiteSpaceAtEitherEnd) {
    event({{"type", "send_intent"}, {"intent", intentJson("i9", "pending")}});
    reply("claim_intent", CommandResult::success(
                              Json{{"intent", intentJson("i9", "claimed")}, {"claimToken", "t"}}));
    // A no-break space in front and a line separator at the end: a trim that knows only ASCII
    // white space would leave both. The space inside the note stays.
    store->loadInvitePreview("a@x.com", "\u00A0see you\u2028");
    EXPECT_EQ(lastSent()["note"], "see you");
}

}  // namespace
}  // namespace omx::test
