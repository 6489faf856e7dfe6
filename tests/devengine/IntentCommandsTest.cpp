/*
 * Drives the commands around a send intent against a running engine: compose_send announces the
 * intent in an event, claim_intent gives a token for it, and resolve_intent turns it into
 * transfers or cancel_intent ends it. The helpers compose and claimed carry out the first two
 * steps, while resolve only builds the confirmation, which a test can alter before sending it.
 * Errors and results are read from the replies, and effects from the events that the session
 * keeps. Since those events stay queued until taken, the tests take or drop the ones they have
 * finished with before they look for new ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineSession.h"
#include "engine/SendIntent.h"
#include "engine/Transfer.h"

namespace omx::test {
namespace {

using nlohmann::json;

// The fixtures sign in as me@example.com and know ana@ and bo@example.com; a tick of a
// minute keeps every transfer where it is.
class IntentCommandsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a subscribed
    // engine. The engine's log goes into the failure message.
    void SetUp() override {
        ASSERT_TRUE(engine_.ready()) << engine_.log();
        home_ = engine_.home().path();
    }

    // Composes and answers the intent the engine announces.
    SendIntent compose(const std::vector<std::filesystem::path>& paths) {
        json list = json::array();
        for (const auto& path : paths)
            list.push_back(path.string());
        // Success without a result is a null JSON value, while a refused command is nullopt, so
        // comparing with json() accepts only the first. The intent itself comes in the event, not
        // in this reply.
        EXPECT_EQ(engine_.result({{"cmd", "compose_send"}, {"paths", list}, {"source", "drop"}}),
                  json());
        const auto event = engine_.waitEvent("send_intent");
        const auto intent = event ? decode<SendIntent>(field(*event, "intent")) : std::nullopt;
        EXPECT_TRUE(intent) << (event ? event->dump() : "no send_intent");
        // A failure above is recorded without stopping the test, which then goes on with an empty
        // intent.
        return intent.value_or(SendIntent{});
    }

    // Composes and claims; answers the intent and its token.
    std::pair<SendIntent, std::string> claimed(const std::vector<std::filesystem::path>& paths) {
        // Each call composes a new intent, even for the same paths, so a test can hold several at
        // once, each with its own token.
        SendIntent intent = compose(paths);
        const auto claim = engine_.result({{"cmd", "claim_intent"}, {"intentId", intent.id}});
        EXPECT_TRUE(claim);
        return {intent, claim ? field(*claim, "claimToken").get<std::string>() : ""};
    }

    // Sends nothing. The optional keys "schedule", "note", "duplicates" and "includeHidden" are
    // left out, so a test adds just the one it is about.
    static json resolve(const SendIntent& intent, const std::string& token, json recipients) {
        return {{"cmd", "resolve_intent"},  {"intentId", intent.id}, {"claimToken", token},
                {"recipients", recipients}, {"priority", "default"}, {"separately", false},
                {"inviteVia", "own"}};
    }

    static json to(const char* email) { return json::array({{{"email", email}}}); }

    // The events of the last command, complete once a later command has been answered.
    std::vector<json> eventsSoFar() {
        // Waiting for the ping's reply makes the session read and queue the events that arrive
        // ahead of it. That way a test can show that an event did not come without sitting out a
        // timeout.
        EXPECT_TRUE(engine_.result({{"cmd", "ping"}}));
        return engine_.takeEvents();
    }

    // The OMX_TEST_FIXTURES variable must be set, because getenv answers null otherwise and a null
    // pointer can't be added to a string. Naming the tick here keeps the session from adding its
    // own 20 ms. The test framework builds a new fixture for each test, so each has its own engine
    // and home.
    EngineSession engine_{{std::string("OMX_DEV_FIXTURES=") + std::getenv("OMX_TEST_FIXTURES"),
                           "OMX_DEV_TICK_MS=60000"}};
    std::filesystem::path home_;
};

TEST_F(IntentCommandsTest, RefusesBadRequestsWithAClearError) {
    makeFile(home_ / "a.txt", 1);
    const std::string file = (home_ / "a.txt").string();
    const std::string missing = (home_ / "missing").string();
    // A real intent is needed for the cases about other keys: with an unknown id, a request could
    // be refused for the id before the key in question is looked at.
    const SendIntent pending = compose({home_ / "a.txt"});
    const std::vector<std::pair<json, std::string>> cases{
        {{{"cmd", "compose_send"}, {"source", "drop"}}, "missing \"paths\""},
        {{{"cmd", "compose_send"}, {"paths", file}, {"source", "drop"}},
         "\"paths\" must be a list of texts"},
        {{{"cmd", "compose_send"}, {"paths", {file, 7}}, {"source", "drop"}},
         "\"paths\" must be a list of texts"},
        {{{"cmd", "compose_send"}, {"paths", json::array()}, {"source", "drop"}},
         "nothing to send: \"paths\" is empty"},
        {{{"cmd", "compose_send"}, {"paths", {"docs/a.txt"}}, {"source", "drop"}},
         "paths must be absolute: docs/a.txt"},
        {{{"cmd", "compose_send"}, {"paths", {file, missing}}, {"source", "drop"}},
         "no such file or folder: " + missing},
        {{{"cmd", "compose_send"}, {"paths", {file}}}, "missing \"source\""},
        {{{"cmd", "claim_intent"}}, "missing \"intentId\""},
        {{{"cmd", "claim_intent"}, {"intentId", 3}}, "\"intentId\" must be a text"},
        {{{"cmd", "claim_intent"}, {"intentId", "nope"}}, "no such send: nope"},
        {{{"cmd", "check_hidden"}, {"intentId", "nope"}}, "no such send: nope"},
        {{{"cmd", "cancel_intent"}, {"intentId", "nope"}, {"claimToken", nullptr}},
         "no such send: nope"},
        {{{"cmd", "check_duplicates"}, {"intentId", pending.id}}, "missing \"emails\""},
        {{{"cmd", "check_duplicates"},
          {"intentId", pending.id},
          {"emails", {"a@b.c"}},
          {"separately", "no"}},
         "\"separately\" must be true or false"},
        {{{"cmd", "invite_preview"}, {"intentId", pending.id}, {"email", "bo"}, {"note", ""}},
         "not an e-mail address: bo"},
        {{{"cmd", "resolve_intent"}, {"intentId", pending.id}, {"recipients", to("a@b.c")}},
         "missing \"claimToken\""},
        // Unclaimed, so no token fits.
        {resolve(pending, "", to("ana@example.com")), "wrong claim token"},
    };
    // The error helper answers an empty text when a command succeeds or gets no reply. No expected
    // text is empty, so a request accepted by mistake fails here too.
    for (const auto& [request, error] : cases)
        EXPECT_EQ(engine_.error(request), error) << request.dump();
}

TEST_F(IntentCommandsTest, ARefusedConfirmationLeavesTheIntentOpen) {
    makeFile(home_ / "a.txt", 1);
    const auto [intent, token] = claimed({home_ / "a.txt"});
    // Starts from a confirmation that would be accepted and changes one key, so the error can only
    // come from that key. The two structured bindings are captured as named copies, a form that
    // also works where a lambda can't capture them through [&].
    const auto with = [&, intent = intent, token = token](const char* key, json value) {
        json request = resolve(intent, token, to("ana@example.com"));
        request[key] = std::move(value);
        return request;
    };
    // Several cases sit just past a limit: "9:00" lacks a digit, "24:00" has the right shape but
    // an hour too many, and the days 1 and 7 mix a valid weekday with the first invalid one. A
    // schedule with both "startAt" and "repeat" gets the same error as one with neither.
    const std::vector<std::pair<json, std::string>> cases{
        {with("recipients", json::array()),
         "\"recipients\" must be a list of at least one recipient"},
        {with("recipients", {"ana@example.com"}),
         "each recipient must be an object with an \"email\""},
        {with("recipients", to("ana")), "not an e-mail address: ana"},
        {with("recipients", {{{"email", "a@b.c"}, {"label", 1}}}), "\"label\" must be a text"},
        {with("priority", "urgent"), "\"priority\" must be one of \"high\", \"default\", \"low\""},
        {with("separately", 1), "\"separately\" must be true or false"},
        {with("schedule", "tomorrow"), "the schedule must be an object"},
        {with("schedule", {{"startAt", "soon"}}),
         "\"startAt\" must be an instant in milliseconds since 1970"},
        {with("schedule", {{"startAt", -5}}),
         "\"startAt\" must be an instant in milliseconds since 1970"},
        {with("schedule", json::object()), "the schedule needs either \"startAt\" or \"repeat\""},
        {with("schedule", {{"startAt", 1}, {"repeat", {{"every", "day"}, {"at", "09:00"}}}}),
         "the schedule needs either \"startAt\" or \"repeat\""},
        {with("schedule", {{"repeat", {{"every", "month"}, {"at", "09:00"}}}}),
         "\"repeat\" needs \"every\": \"day\" or \"week\""},
        {with("schedule", {{"repeat", {{"every", "day"}, {"at", "9:00"}}}}),
         "\"repeat\" needs \"at\" as \"HH:MM\""},
        {with("schedule", {{"repeat", {{"every", "day"}, {"at", "24:00"}}}}),
         "\"repeat\" needs \"at\" as \"HH:MM\""},
        {with("schedule", {{"repeat", {{"every", "week"}, {"at", "09:00"}}}}),
         "a weekly \"repeat\" needs \"days\": a list of weekdays from 0 to 6"},
        {with("schedule", {{"repeat", {{"every", "week"}, {"at", "09:00"}, {"days", {1, 7}}}}}),
         "a weekly \"repeat\" needs \"days\": a list of weekdays from 0 to 6"},
        {with("schedule", {{"startAt", 1}, {"window", {{"start", "09:00"}}}}),
         "\"window\" needs \"start\" and \"end\" as \"HH:MM\""},
        {with("note", 5), "\"note\" must be a text"},
        {with("duplicates", "both"), "\"duplicates\" must be one of \"keep\", \"replace\""},
        {with("includeHidden", "yes"), "\"includeHidden\" must be true or false"},
        {with("inviteVia", "post"), "\"inviteVia\" must be one of \"hub\", \"own\""},
        {with("claimToken", token + "0"), "wrong claim token"},
    };
    for (const auto& [request, error] : cases)
        EXPECT_EQ(engine_.error(request), error) << request.dump();

    // None of the refusals above may release the claim or use up the intent. A second claim
    // therefore still fails, a null token doesn't fit a claimed intent, and the unchanged
    // confirmation goes through with the first token.
    EXPECT_EQ(engine_.error({{"cmd", "claim_intent"}, {"intentId", intent.id}}),
              "that send is claimed already");
    EXPECT_EQ(
        engine_.error({{"cmd", "cancel_intent"}, {"intentId", intent.id}, {"claimToken", nullptr}}),
        "wrong claim token");
    EXPECT_EQ(engine_.result(resolve(intent, token, to("ana@example.com"))), json());
}

TEST_F(IntentCommandsTest, ComposeSummarisesEachChosenItemOnce) {
    makeFile(home_ / "Holiday" / "a.jpg", 300);
    makeFile(home_ / "Holiday" / "deep" / "b.jpg", 200);
    makeFile(home_ / "Holiday" / ".hidden", 5);
    makeFile(home_ / "notes.txt", 40);
    std::filesystem::create_directories(home_ / "Empty");
    const std::string holiday = (home_ / "Holiday").string();
    // Three of the spellings lead to two items: "Holiday/" and "Holiday/deep/.." both mean
    // Holiday, which is listed once, at its first place and without the slash, while notes.txt
    // follows it. The empty folder is kept as an item of its own.
    ASSERT_EQ(engine_.result({{"cmd", "compose_send"},
                              {"paths",
                               {holiday + "/", (home_ / "notes.txt").string(), holiday + "/deep/..",
                                (home_ / "Empty").string()}},
                              {"source", "finder"}}),
              json());
    const auto event = engine_.waitEvent("send_intent");
    ASSERT_TRUE(event);
    const json summary = (*event)["intent"]["summary"];
    // Holiday counts its subfolder and its hidden file: 300 + 200 + 5 = 505 bytes in 3 files. With
    // notes.txt and the empty folder the totals are 3 + 1 + 0 = 4 files and 505 + 40 + 0 = 545
    // bytes.
    EXPECT_EQ(summary, json({{"items",
                              {{{"path", holiday},
                                {"name", "Holiday"},
                                {"kind", "folder"},
                                {"files", 3},
                                {"bytes", 505}},
                               {{"path", (home_ / "notes.txt").string()},
                                {"name", "notes.txt"},
                                {"kind", "file"},
                                {"files", 1},
                                {"bytes", 40}},
                               {{"path", (home_ / "Empty").string()},
                                {"name", "Empty"},
                                {"kind", "folder"},
                                {"files", 0},
                                {"bytes", 0}}}},
                             {"totalFiles", 4},
                             {"totalBytes", 545},
                             {"warnings", json::array()}}));
}

TEST_F(IntentCommandsTest, HiddenItemsAreTheDotEntriesInsideChosenFolders) {
    makeFile(home_ / "Project" / "main.c", 10);
    makeFile(home_ / "Project" / ".git" / "config", 20);
    makeFile(home_ / "Project" / ".git" / "objects" / "ab", 30);
    makeFile(home_ / "Project" / "src" / ".env", 40);
    makeFile(home_ / "Project" / "src" / "util.c", 50);
    // Numbering from 100 gives all 22 names three digits, so their order as text is also their
    // order as numbers.
    for (int i = 0; i < 22; ++i)
        makeFile(home_ / "Project" / "cache" / (".tmp" + std::to_string(100 + i)), 1);
    // Chosen by itself, a dot-file is simply one of the items.
    makeFile(home_ / ".profile", 60);
    const std::vector<std::filesystem::path> paths{home_ / "Project", home_ / ".profile"};

    const SendIntent intent = compose(paths);
    const auto hidden = engine_.result({{"cmd", "check_hidden"}, {"intentId", intent.id}});
    ASSERT_TRUE(hidden);
    const auto items = decode<HiddenItems>(*hidden);
    ASSERT_TRUE(items) << hidden->dump();
    // A hidden folder counts as one entry whatever it holds: .git, .env and 22 .tmp files make 24.
    // The .profile file isn't among them.
    EXPECT_EQ(items->total, 24);
    // The list of names stops at 20 although the total is 24: .env and .git, then the 18 names
    // from .tmp100 to .tmp117.
    std::vector<std::string> expected{".env", ".git"};
    for (int i = 0; i < 18; ++i)
        expected.push_back(".tmp" + std::to_string(100 + i));
    EXPECT_EQ(items->names, expected);

    // Sent with or without them: the counts follow the choice.
    for (const bool include : {false, true}) {
        // Each pass needs an intent of its own. The second one sends the same items to the same
        // person again, and without a "duplicates" key that still makes a new transfer.
        const auto [sent, token] = claimed(paths);
        json request = resolve(sent, token, to("ana@example.com"));
        request["includeHidden"] = include;
        ASSERT_EQ(engine_.result(request), json());
        const auto added = engine_.waitEvent("added");
        ASSERT_TRUE(added);
        const auto transfer = decode<Transfer>((*added)["transfer"]);
        ASSERT_TRUE(transfer);
        // main.c, util.c and .profile, and the 25 files below the 24 hidden entries.
        EXPECT_EQ(transfer->fileCount, include ? 28 : 3) << include;
        // This counts files, unlike the total of check_hidden, which counts entries: 2 below .git,
        // 1 .env and 22 .tmp files are 25.
        EXPECT_EQ(transfer->hiddenCount, include ? 25 : 0) << include;
        // Without the hidden files, 10 + 50 + 60 = 120 bytes; they add 20 + 30 + 40 + 22 = 112,
        // which makes 232.
        EXPECT_EQ(transfer->totalBytes, include ? 232 : 120) << include;
    }
}

TEST_F(IntentCommandsTest, EarlierLiveSendsOfTheSameItemsToThePersonAreDuplicates) {
    makeFile(home_ / "Holiday" / "a.jpg", 10);
    makeFile(home_ / "other.txt", 10);
    const auto [first, firstToken] = claimed({home_ / "Holiday"});
    ASSERT_EQ(engine_.result(resolve(first, firstToken, to("ana@example.com"))), json());
    const auto added = engine_.waitEvent("added");
    ASSERT_TRUE(added);
    const std::string earlierId = (*added)["transfer"]["id"];

    // "Holiday/." is another spelling of the folder already sent and must still be found as a
    // duplicate. The second intent holds that folder and one more file, so its set of items
    // differs and must not match.
    const auto [same, sameToken] = claimed({home_ / "Holiday" / "."});
    const auto [more, moreToken] = claimed({home_ / "Holiday", home_ / "other.txt"});
    const auto check = [&](const SendIntent& intent, json emails) {
        return engine_.result({{"cmd", "check_duplicates"},
                               {"intentId", intent.id},
                               {"emails", std::move(emails)},
                               {"separately", true}});
    };
    const auto matches = check(same, {"bo@example.com", "ANA@example.com"});
    ASSERT_TRUE(matches);
    const auto duplicates = decodeEach<DuplicateSend>(*matches);
    ASSERT_EQ(duplicates.size(), 1u) << matches->dump();
    EXPECT_EQ(duplicates[0].jobId, earlierId);
    EXPECT_EQ(duplicates[0].email, "ana@example.com");
    EXPECT_EQ(duplicates[0].files, "Holiday");
    EXPECT_EQ(duplicates[0].status, "waiting");
    EXPECT_FALSE(duplicates[0].reached);
    EXPECT_EQ(check(same, {"bo@example.com"}), json::array());
    EXPECT_EQ(check(more, {"ana@example.com"}), json::array());
    // Drops the events kept so far, so that the loop below judges only what came after this point.
    eventsSoFar();

    // Keeping the earlier send makes no second one.
    json keep = resolve(same, sameToken, to("ana@example.com"));
    keep["duplicates"] = "keep";
    ASSERT_EQ(engine_.result(keep), json());
    for (const auto& event : eventsSoFar())
        EXPECT_NE(event["type"], "added") << event.dump();

    // Replacing it stops the earlier one.
    const auto [again, againToken] = claimed({home_ / "Holiday"});
    json replace = resolve(again, againToken, to("ana@example.com"));
    replace["duplicates"] = "replace";
    ASSERT_EQ(engine_.result(replace), json());
    // This wait leaves other events in the queue, so the "added" event of the replacement is found
    // next whether it came before or after the cancellation.
    const auto stopped = engine_.waitTransfer(earlierId, "cancelled");
    ASSERT_TRUE(stopped);
    EXPECT_EQ((*stopped)["transfer"]["cancelledBy"], "me");
    const auto replacement = engine_.waitEvent("added");
    ASSERT_TRUE(replacement);
    EXPECT_NE((*replacement)["transfer"]["id"], earlierId);
    const auto [last, lastToken] = claimed({home_ / "Holiday"});
    const auto now = check(last, {"ana@example.com"});
    ASSERT_TRUE(now);
    // One match shows two things: the cancelled send no longer counts as a duplicate, and the
    // "keep" request left no transfer behind.
    ASSERT_EQ(now->size(), 1u);
    EXPECT_EQ((*now)[0]["jobId"], (*replacement)["transfer"]["id"]);
}

TEST_F(IntentCommandsTest, ARecipientWithoutAnAccountIsInvited) {
    makeFile(home_ / "Holiday" / "a.jpg", 10);
    for (const std::string via : {"own", "hub"}) {
        const auto [intent, token] = claimed({home_ / "Holiday"});
        // Two recipients in one confirmation give two transfers, although "separately" is false.
        json request = resolve(intent, token,
                               {{{"email", "ana@example.com"}}, {{"email", "New@Example.com"}}});
        request["inviteVia"] = via;
        request["note"] = "See you soon";
        ASSERT_EQ(engine_.result(request), json());
        // The two waits rely on order: the transfers are announced in the order of the recipients,
        // so ana's comes first and the stranger's second.
        const auto known = engine_.waitEvent("added");
        const auto invited = engine_.waitEvent("added");
        ASSERT_TRUE(known && invited);
        const auto member = decode<Transfer>((*known)["transfer"]);
        const auto stranger = decode<Transfer>((*invited)["transfer"]);
        ASSERT_TRUE(member && stranger);
        EXPECT_EQ(member->recipientNoAccount, false);
        EXPECT_FALSE(member->inviteDraft);
        EXPECT_EQ(stranger->peer, "New@Example.com");
        EXPECT_EQ(stranger->recipientNoAccount, true);
        // The choice of "inviteVia" changes only this flag among the values checked here; the
        // draft must be there for both "own" and "hub". It keeps the address as typed, capitals
        // included.
        EXPECT_EQ(stranger->inviteSentByHub, via == "hub");
        ASSERT_TRUE(stranger->inviteDraft) << invited->dump();
        EXPECT_EQ(stranger->inviteDraft->to, "New@Example.com");
        EXPECT_EQ(stranger->inviteDraft->subject, "me@example.com wants to send you files");
        EXPECT_NE(stranger->inviteDraft->body.find("Holiday"), std::string::npos);
        EXPECT_NE(stranger->inviteDraft->body.find("See you soon"), std::string::npos);
        EXPECT_TRUE(stranger->answerBy);
    }
}

TEST_F(IntentCommandsTest, AnInvitationPreviewNamesTheItemsAndTheNote) {
    makeFile(home_ / "Holiday" / "a.jpg", 10);
    makeFile(home_ / "b.txt", 10);
    // The order of the paths matters, as the text names the first item and counts the rest:
    // Holiday and b.txt become "Holiday and 1 more". The intent isn't claimed, so a preview needs
    // no token.
    const SendIntent intent = compose({home_ / "Holiday", home_ / "b.txt"});
    const auto preview = engine_.result({{"cmd", "invite_preview"},
                                         {"intentId", intent.id},
                                         {"email", "carla@example.com"},
                                         {"note", "Here they are"}});
    ASSERT_TRUE(preview);
    const auto draft = decode<InviteDraft>(*preview);
    ASSERT_TRUE(draft) << preview->dump();
    EXPECT_EQ(draft->to, "carla@example.com");
    // The note forms the last paragraph, set off by an empty line and ended by a line break.
    EXPECT_EQ(draft->body,
              "Hello,\n\nme@example.com would like to send you Holiday and 1 more with Ombrix. To "
              "receive it, install Ombrix and sign in as carla@example.com.\n\nHere they are\n");
}

TEST_F(IntentCommandsTest, ACancelledIntentIsOver) {
    makeFile(home_ / "a.txt", 1);
    const SendIntent unclaimed = compose({home_ / "a.txt"});
    const auto [intent, token] = claimed({home_ / "a.txt"});
    // A null token cancels an intent that nobody has claimed, while the claimed one below needs
    // the token from its claim.
    EXPECT_EQ(engine_.result(
                  {{"cmd", "cancel_intent"}, {"intentId", unclaimed.id}, {"claimToken", nullptr}}),
              json());
    EXPECT_EQ(
        engine_.result({{"cmd", "cancel_intent"}, {"intentId", intent.id}, {"claimToken", token}}),
        json());
    std::vector<std::string> cancelled;
    // Composing and claiming leave events in the queue too, so the state is checked as well as the
    // type. The ids must come out once each, in the order of the two cancellations.
    for (const auto& event : eventsSoFar()) {
        if (event["type"] == "intent_updated" && event["intent"]["state"] == "cancelled") {
            cancelled.push_back(event["intent"]["id"]);
        }
    }
    EXPECT_EQ(cancelled, (std::vector<std::string>{unclaimed.id, intent.id}));
    // Even the right token no longer helps. The engine still knows the id, as the error differs
    // from the "no such send" given for an unknown one.
    EXPECT_EQ(engine_.error(resolve(intent, token, to("ana@example.com"))),
              "that send is no longer open: " + intent.id);
}

}  // namespace
}  // namespace omx::test
