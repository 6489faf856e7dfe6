// Answering incoming requests: optimistic removal and its undo, the folder asked for at accept
// time, adding new senders, and the receive folder.
#include "StoreFixture.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// Starts with two waiting requests, "r1" and "r2", and no receive folder chosen. Accepting
// therefore opens the folder picker, unless the test calls configured(true) or picks a folder for
// the request beforehand.
class RequestsTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        connect();
        event({{"type", "incoming_request"}, {"request", requestJson("r1")}});
        event({{"type", "incoming_request"}, {"request", requestJson("r2", "bo@example.com")}});
        // Drops what connecting and the two events sent, so that link->sent[0] is the first
        // command of the test itself.
        link->sent.clear();
    }
    // Returns a copy, because answering takes the request out of the list while the caller still
    // uses it. The list must not be empty.
    IncomingRequest first() const { return store->requests().incoming.get().front(); }
    std::vector<std::string> incomingIds() const {
        std::vector<std::string> ids;
        for (const auto& r : store->requests().incoming.get())
            ids.push_back(r.requestId);
        return ids;
    }
    // The engine's settings, as "settings" answers them.
    void configured(bool yes) {
        // The picker is opened only because it makes the store ask for the settings. Cancelling it
        // changes nothing, and the reply below then brings in the wanted state.
        store->chooseDestFolder();
        dialogs.answerPicker(std::nullopt);
        reply("settings", CommandResult::success(Json{{"destRoot", "/recv"},
                                                      {"defaultDestRoot", "/home/u/Downloads"},
                                                      {"destRootConfigured", yes}}));
        link->sent.clear();
    }
    // The first command of that name, or null if none was sent. The pointer leads into link->sent,
    // so it has to be used before that list is cleared or grows.
    const Json* sentCommand(const std::string& name) const {
        for (const auto& s : link->sent) {
            if (s.request.value("cmd", "") == name) return &s.request;
        }
        return nullptr;
    }
};

// One way to answer a request, with the complete command expected for it. The comparison is exact,
// so a key too many fails as well.
struct AnswerCase {
    const char* name;
    std::function<void(PanelStore&, const IncomingRequest&)> answer;
    Json request;
};

TEST_F(RequestsTest, EachAnswerLeavesAtOnceAndComesBackAtTheEndWhenRefused) {
    DeviceEntry desk;
    desk.deviceId = "d9";
    // An absent time leaves the "when" key out, as in "as asked", and a fractional start time goes
    // through unrounded. The device case sends only the id of the device.
    const std::vector<AnswerCase> cases = {
        {"decline",
         [](PanelStore& s, const IncomingRequest& r) { s.decline(r); },
         {{"cmd", "decline_request"}, {"requestId", "r1"}}},
        {"elsewhere",
         [&](PanelStore& s, const IncomingRequest& r) { s.accept(r, desk); },
         {{"cmd", "accept_request"}, {"requestId", "r1"}, {"deviceId", "d9"}}},
        {"now",
         [](PanelStore& s, const IncomingRequest& r) { s.accept(r, "now"); },
         {{"cmd", "accept_request"}, {"requestId", "r1"}, {"when", "now"}}},
        {"as asked",
         [](PanelStore& s, const IncomingRequest& r) { s.accept(r, std::nullopt); },
         {{"cmd", "accept_request"}, {"requestId", "r1"}}},
        {"later",
         [](PanelStore& s, const IncomingRequest& r) { s.acceptLater(r, 1767225600123.5); },
         {{"cmd", "accept_request"}, {"requestId", "r1"}, {"startAt", 1767225600123.5}}},
    };
    // With a folder configured, accepting sends its command directly instead of opening the
    // picker.
    configured(true);
    // The sender is in the address book, so no contact is added.
    store->refreshContacts();
    reply("contacts",
          CommandResult::success(Json::array({{{"id", "c1"}, {"email", "ANN@example.com"}}})));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the list as "r2", "r1". The snapshot replaces it, so that first()
        // is "r1" again.
        event({{"type", "snapshot"}, {"incoming", {requestJson("r1"), requestJson("r2")}}});
        link->sent.clear();
        // Otherwise the error of the case before, which has the same text, would satisfy the check
        // below.
        store->setLastError(std::nullopt);
        c.answer(*store, first());
        // Exactly one command: neither a contact nor a setting goes along with the answer.
        ASSERT_EQ(link->sent.size(), 1u);
        EXPECT_EQ(lastSent(), c.request);
        EXPECT_EQ(link->sent.back().timeoutSeconds, 30);
        // The request leaves the list before the engine has replied.
        EXPECT_EQ(incomingIds(), std::vector<std::string>{"r2"});
        reply(lastSent()["cmd"], CommandResult::failure("Request expired"));
        EXPECT_EQ(store->lastError().get(), "Request expired");
        // A refused request goes back at the end, not to its old place: "r1", "r2" becomes "r2",
        // "r1".
        EXPECT_EQ(incomingIds(), (std::vector<std::string>{"r2", "r1"}));
    }
}

TEST_F(RequestsTest, OneAnswerRemovesEveryCopyAndARefusalRestoresOne) {
    // The list holds "r1" twice. Declining takes both out and leaves "r3"; the refusal puts back a
    // single one, giving "r3", "r1".
    event({{"type", "snapshot"},
           {"incoming", {requestJson("r1"), requestJson("r1"), requestJson("r3")}}});
    link->sent.clear();
    store->chooseSaveTo("r1", "/picked");
    store->chooseAddSender("r1", true);
    store->decline(first());
    EXPECT_EQ(incomingIds(), std::vector<std::string>{"r3"});
    EXPECT_TRUE(store->saveTo().get().empty());
    reply("decline_request", CommandResult::failure("no"));
    EXPECT_EQ(incomingIds(), (std::vector<std::string>{"r3", "r1"}));
    // The folder picked for the request is forgotten with the answer and does not return with the
    // request.
    EXPECT_TRUE(store->saveTo().get().empty());
    // The choice to add the sender counts only for accepting. Declining adds no contact, even
    // though the choice was yes.
    EXPECT_EQ(sentCommand("add_contact"), nullptr);
}

TEST_F(RequestsTest, AFolderPickedForTheRequestGoesWithItWithoutAsking) {
    store->chooseSaveTo("r1", "/picked");
    store->accept(first(), std::nullopt);
    // No receive folder is configured, but the one picked for this request is enough, so nobody is
    // asked.
    EXPECT_EQ(dialogs.openPickers(), 0u);
    ASSERT_NE(sentCommand("accept_request"), nullptr);
    EXPECT_EQ(*sentCommand("accept_request"),
              (Json{{"cmd", "accept_request"}, {"requestId", "r1"}, {"destRoot", "/picked"}}));
    // Accepting moves the user to the tab where the transfer will appear.
    EXPECT_EQ(store->activeTab().get(), TransferTab::receive);
}

TEST_F(RequestsTest, CancellingTheFolderPickerLeavesEverythingAsItWas) {
    store->chooseAddSender("r1", true);
    store->accept(first(), "now");
    ASSERT_EQ(dialogs.openPickers(), 1u);
    EXPECT_EQ(dialogs.folders.back().message, "Where should Ombrix save the files you receive?");
    dialogs.answerPicker(std::nullopt);
    clock.drain();
    // The request is taken out and the command sent only after a folder is chosen. Cancelling
    // therefore has nothing to undo: the list, the choice about the sender and the tab are
    // unchanged.
    EXPECT_TRUE(link->sent.empty());
    EXPECT_EQ(incomingIds(), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(store->addSender().get().size(), 1u);
    EXPECT_EQ(store->activeTab().get(), TransferTab::send);
}

// The picked folder goes with the answer, so the files land there even when "set_settings"
// fails.
TEST_F(RequestsTest, AFolderPickedAtAcceptTimeIsSetAndSentWithTheAnswer) {
    store->acceptLater(first(), 2000.25);
    dialogs.answerPicker(std::filesystem::path("/chosen"));
    clock.drain();
    // The folder is set before the request is accepted, and the sender, who is not in the address
    // book, is added in between.
    EXPECT_EQ(link->commands(),
              (std::vector<std::string>{"set_settings", "add_contact", "accept_request"}));
    EXPECT_EQ(link->sent[0].request, (Json{{"cmd", "set_settings"}, {"destRoot", "/chosen"}}));
    EXPECT_EQ(*sentCommand("accept_request"), (Json{{"cmd", "accept_request"},
                                                    {"requestId", "r1"},
                                                    {"startAt", 2000.25},
                                                    {"destRoot", "/chosen"}}));
    // The folder counts as configured as soon as it is picked, before the engine has confirmed it.
    EXPECT_TRUE(store->requests().destRootConfigured.get());
    reply("set_settings", CommandResult::failure("disk full"));
    EXPECT_EQ(store->lastError().get(), "disk full");
    // The failure is reported, but the folder still counts as configured, so the user is not asked
    // again at the next request.
    EXPECT_TRUE(store->requests().destRootConfigured.get());
}

TEST_F(RequestsTest, ARequestAnsweredWhileThePickerWasOpenIsNotAnsweredAgain) {
    store->accept(first(), std::nullopt);
    // The answer arrives from elsewhere while the picker is open. Once the picker closes, the
    // store has to look again whether the request still waits, since its copy of it is out of
    // date.
    event({{"type", "incoming_resolved"}, {"requestId", "r1"}, {"decision", "decline"}});
    dialogs.answerPicker(std::filesystem::path("/chosen"));
    clock.drain();
    EXPECT_EQ(sentCommand("accept_request"), nullptr);
}

TEST_F(RequestsTest, OnlyNewSendersAreAddedUnlessTheUserSaidNo) {
    // Keeps the picker out of the way, so that the loop below can accept one request after
    // another.
    configured(true);
    event({{"type", "hub"},
           {"status", {{"configured", true}, {"online", true}, {"email", "Me@Example.com"}}}});
    Json mine = requestJson("mine", "x@example.com");
    mine["fromThisDevice"] = true;
    Json changed = requestJson("chg", "y@example.com");
    changed["change"] = {{"kind", "now"}};
    // Of the five, only "new" adds a contact. "me" is the signed-in address in other letter case,
    // "no" was refused by the user, "mine" comes from this device, and "chg" carries a change.
    event({{"type", "snapshot"},
           {"incoming",
            {requestJson("new", "new@example.com"), requestJson("me", "me@example.com"),
             requestJson("no", "no@example.com"), mine, changed}}});
    store->chooseAddSender("no", false);
    EXPECT_TRUE(store->senderIsNew(first()));
    link->sent.clear();
    // Ends because accepting removes the request from the list at once, without waiting for a
    // reply.
    while (!store->requests().incoming.get().empty()) {
        store->accept(first(), "now");
    }
    std::vector<Json> added;
    for (const auto& s : link->sent) {
        if (s.request["cmd"] == "add_contact") added.push_back(s.request);
    }
    EXPECT_EQ(added,
              std::vector<Json>{Json({{"cmd", "add_contact"}, {"email", "new@example.com"}})});
    // The choice made for "no" is dropped once that request is answered.
    EXPECT_TRUE(store->addSender().get().empty());
    reply("add_contact", CommandResult::failure("no"));
    // When adding fails, the store loads the contacts afresh, so that its list agrees with the
    // engine's.
    EXPECT_EQ(lastSent(), (Json{{"cmd", "contacts"}}));
}

TEST_F(RequestsTest, TheElsewhereClashNamesTheLastComponentAndSendsThePickedFolder) {
    Transfer t;
    t.id = "t1";
    // Decoded from JSON, as it would come from the engine. The check that follows catches a failed
    // decoding before the store is called.
    t.pendingCollision = decode<PendingCollision>(
        Json{{"relativePath", "a/b/report.pdf"}, {"existingSize", 1}, {"incomingSize", 2}});
    ASSERT_TRUE(t.pendingCollision);
    store->resolveCollisionElsewhere(t, true);
    EXPECT_EQ(dialogs.folders.back().message,
              "Where should the incoming \"report.pdf\" be saved instead?");
    // Unlike the receive folder, the one picked here goes out in the answer to the clash alone; no
    // "set_settings" is the last command.
    dialogs.answerPicker(std::filesystem::path("/else"));
    clock.drain();
    EXPECT_EQ(lastSent(), (Json{{"cmd", "resolve_collision"},
                                {"id", "t1"},
                                {"decision", "elsewhere"},
                                {"applyToAll", true},
                                {"destRoot", "/else"}}));
    // Without a clash on the transfer there is no path to take a name from, and the question falls
    // back to "file".
    t.pendingCollision.reset();
    store->resolveCollisionElsewhere(t, false);
    EXPECT_EQ(dialogs.folders.back().message,
              "Where should the incoming \"file\" be saved instead?");
    dialogs.answerPicker(std::nullopt);
    clock.drain();
    // Still only the command of the first half: cancelling the picker leaves the clash unanswered.
    EXPECT_EQ(link->sent.size(), 1u);
}

TEST_F(RequestsTest, SettingsSetOnlyTheKeysOfTheRightType) {
    store->chooseDestFolder();
    EXPECT_EQ(dialogs.folders.back().message, "Where should received files be saved? (Default: )");
    dialogs.answerPicker(std::nullopt);
    // Each key is judged by itself. The number for "destRoot" and the text for
    // "destRootConfigured" are passed over, while the valid "defaultDestRoot" between them is
    // taken.
    reply("settings",
          CommandResult::success(
              Json{{"destRoot", 5}, {"defaultDestRoot", "/d"}, {"destRootConfigured", "yes"}}));
    EXPECT_EQ(store->requests().destFolder.get(), "");
    EXPECT_EQ(store->requests().defaultDestFolder.get(), "/d");
    EXPECT_FALSE(store->requests().destRootConfigured.get());
    // The default folder is known by now, so the picker's message names it where it was blank
    // before.
    store->chooseDestFolder();
    EXPECT_EQ(dialogs.folders.back().message,
              "Where should received files be saved? (Default: /d)");
    dialogs.answerPicker(std::filesystem::path("/new"));
    clock.drain();
    EXPECT_EQ(lastSent(), (Json{{"cmd", "set_settings"}, {"destRoot", "/new"}}));
    store->setLastError("old");
    reply("set_settings",
          CommandResult::success(Json{{"destRoot", "/new"}, {"destRootConfigured", true}}));
    EXPECT_EQ(store->requests().destFolder.get(), "/new");
    EXPECT_TRUE(store->requests().destRootConfigured.get());
    // A successful change of the settings clears an error left from before.
    EXPECT_EQ(store->lastError().get(), std::nullopt);
}

TEST_F(RequestsTest, TheReceiveFolderIsUsableWhenItOrItsNearestAncestorIsWritable) {
    // Nothing is known about the folder before the settings arrive. An unknown folder counts as
    // usable, so there is no warning without grounds.
    EXPECT_TRUE(store->destFolderUsable());
    TempHome home;
    store->chooseDestFolder();
    dialogs.answerPicker(std::nullopt);
    // Neither "x" nor "x/y" exists. Going up from "x/y" leads to the temporary home, which is
    // writable, so the folder could be created there.
    reply("settings",
          CommandResult::success(Json{{"destRoot", (home.path() / "x" / "y").string()}}));
    EXPECT_TRUE(store->destFolderUsable());
    store->chooseDestFolder();
    dialogs.answerPicker(std::nullopt);
    // None of the parts of this relative path exists, and going up ends without a folder to test.
    // The working directory is not taken as its ancestor.
    reply("settings", CommandResult::success(Json{{"destRoot", "nowhere/at/all"}}));
    EXPECT_FALSE(store->destFolderUsable());
}

// The request is gone, but the user still chose where received files go.
TEST_F(RequestsTest, TheFolderPickedForARequestAnsweredElsewhereStillBecomesTheReceiveFolder) {
    store->accept(first(), "now");
    event({{"type", "incoming_resolved"}, {"requestId", "r1"}, {"decision", "accept"}});
    dialogs.answerPicker(std::filesystem::path("/chosen"));
    clock.drain();
    // Only the setting goes out. The request was resolved elsewhere, so it is neither accepted
    // again nor its sender added.
    EXPECT_EQ(link->commands(), std::vector<std::string>{"set_settings"});
    EXPECT_EQ(lastSent(), (Json{{"cmd", "set_settings"}, {"destRoot", "/chosen"}}));
    EXPECT_TRUE(store->requests().destRootConfigured.get());
}

TEST_F(RequestsTest, TheElsewhereClashNamesTheLastComponentOfAnyPath) {
    // Slashes at the end do not count as an empty last component: "a/b//" gives "b", not an empty
    // name in the question.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b/report.pdf", "report.pdf"},
        {"Photos/", "Photos"},
        {"a/b//", "b"},
        {"notes.txt", "notes.txt"},
    };
    for (const auto& [path, name] : cases) {
        SCOPED_TRACE(path);
        Transfer t;
        t.id = "t1";
        t.pendingCollision = decode<PendingCollision>(
            Json{{"relativePath", path}, {"existingSize", 1}, {"incomingSize", 2}});
        ASSERT_TRUE(t.pendingCollision);
        store->resolveCollisionElsewhere(t, false);
        EXPECT_EQ(dialogs.folders.back().message,
                  "Where should the incoming \"" + name + "\" be saved instead?");
        // The picker has to be closed in every round, because while one is open the next question
        // would only raise it and the message would stay the old one.
        dialogs.answerPicker(std::nullopt);
    }
}

// Addresses differ in letter case beyond ASCII too; "ß" folds to "ss".
TEST_F(RequestsTest, ASenderInTheAddressBookOrSignedInIsKnownWhateverTheLetterCase) {
    // "STRASSE" folds to "strasse", and so does "straße" below. Plain lower-casing would keep the
    // "ß" and take the signed-in user for a stranger.
    event({{"type", "hub"},
           {"status", {{"configured", true}, {"online", true}, {"email", "STRASSE@x.de"}}}});
    store->refreshContacts();
    reply("contacts",
          CommandResult::success(Json::array({{{"id", "c1"}, {"email", "JÖRG@Example.com"}}})));
    // "jörg" matches the address book and "straße" the signed-in address. "jörn" differs in a real
    // letter, which shows that folding does not make everyone known.
    for (const auto& [from, isNew] : std::vector<std::pair<std::string, bool>>{
             {"jörg@example.com", false}, {"straße@x.de", false}, {"jörn@example.com", true}}) {
        SCOPED_TRACE(from);
        // The request is made by hand and is not in the store's list, since senderIsNew() needs
        // only the request it is given.
        IncomingRequest request;
        request.requestId = "r";
        request.fromEmail = from;
        EXPECT_EQ(store->senderIsNew(request), isNew);
    }
}

TEST_F(RequestsTest, OnePickerAtATimeAndASecondRequestRaisesIt) {
    store->accept(first(), "now");
    ASSERT_EQ(dialogs.openPickers(), 1u);
    std::vector<bool> chosen;
    // The picker is taken by the accept above, so this call raises it and is answered with false
    // at once. The next call raises it too, which makes two.
    store->ensureDestFolderChosen([&](bool ok) { chosen.push_back(ok); });
    store->chooseDestFolder();
    EXPECT_EQ(dialogs.openPickers(), 1u);
    EXPECT_EQ(dialogs.raises, 2);
    // The request that found the picker taken counts as cancelled.
    EXPECT_EQ(chosen, std::vector<bool>{false});
    dialogs.answerPicker(std::filesystem::path("/chosen"));
    clock.drain();
    // The request that opened the picker still gets the folder chosen in it; the two later calls
    // have not taken its place.
    EXPECT_NE(sentCommand("accept_request"), nullptr);
    // Closed, it opens again.
    store->chooseDestFolder();
    EXPECT_EQ(dialogs.openPickers(), 1u);
}

}  // namespace
}  // namespace omx::test
