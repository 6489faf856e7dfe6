// Simple mode in the store: the first-run choice over a defaults file, the notices transfer
// changes and confirmed sends turn into, and accepting from the incoming-file window.
#include <filesystem>

#include "StoreFixture.h"
#include "platform/Defaults.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

// The settlement reads and writes a real defaults file, so a restart sees what was written.
class SimpleSettlementTest : public StoreFixture {
protected:
    // The store lets go of the file before the file goes.
    ~SimpleSettlementTest() override { store.reset(); }
    // Builds a store over the file as it stands on disk, so a second call plays a restart. The old
    // store must go first: it was handed a reference to the JsonFileDefaults that the next line
    // replaces and thereby destroys.
    void start() {
        store.reset();
        file = std::make_unique<JsonFileDefaults>(home.path() / "defaults.json");
        // Only the client and the application path are taken from these services; the defaults
        // come from the real file and the rest are the fixture's own fakes.
        auto base = services(link);
        store = PanelStore::create({.client = base.client,
                                    .scheduler = clock,
                                    .defaults = *file,
                                    .notifications = notifications,
                                    .daemon = daemon,
                                    .background = background,
                                    .dialogs = dialogs,
                                    .updates = updates,
                                    .applicationPath = base.applicationPath,
                                    .mainScreenHeight = std::nullopt,
                                    .shell = shell});
        clock.drain();
    }
    // Turns a key into Json so that one comparison covers value and type. An absent key gives
    // null, which is how the tables say "not written". A type other than boolean or text gives the
    // string "other", so an integer never matches a boolean or null expectation.
    Json stored(const std::string& key) const {
        switch (file->type(key)) {
            case Defaults::Type::absent:
                return nullptr;
            case Defaults::Type::boolean:
                return *file->boolean(key);
            case Defaults::Type::text:
                return *file->text(key);
            default:
                return "other";
        }
    }

    // Declared before the file, so it is destroyed after it: the directory outlives the object
    // working inside it.
    TempHome home;
    std::unique_ptr<JsonFileDefaults> file;
};

// One defaults file and what the settlement makes of it. The expectations hold after the first
// start and again after a restart, so a row can only describe a settled state that a second
// settlement leaves alone.
struct SettleCase {
    const char* name;
    Json before;  // key to value, as an earlier run left them
    std::optional<bool> mode;
    bool pending;
    Json after;  // the two mode keys afterwards
};

// Each row is seeded into a new file and started twice. In "ranBefore" the text under
// finderExtensionBuildSeen is enough for the first start to write omx.simpleMode as false without
// a question; the second start then finds that value and must come to the same result. In "fresh"
// nothing is known, so the question is written down as needed and is still pending after the
// restart.
TEST_F(SimpleSettlementTest, FirstRunChoiceSettlesOverTheFileAndSurvivesARestart) {
    const std::vector<SettleCase> cases = {
        {"fresh",
         Json::object(),
         std::nullopt,
         true,
         {{"omx.simpleMode", nullptr}, {"omx.modeChoiceNeeded", true}}},
        {"ranBefore",
         {{"finderExtensionBuildSeen", "b1"}},
         false,
         false,
         {{"omx.simpleMode", false}, {"omx.modeChoiceNeeded", nullptr}}},
        {"choiceNotNeeded",
         {{"omx.modeChoiceNeeded", false}},
         std::nullopt,
         false,
         {{"omx.simpleMode", nullptr}, {"omx.modeChoiceNeeded", false}}},
        {"simpleChosen",
         {{"omx.simpleMode", true}, {"omx.modeChoiceNeeded", false}},
         true,
         false,
         {{"omx.simpleMode", true}, {"omx.modeChoiceNeeded", false}}},
        {"standardChosenOnAnOldRun",
         {{"omx.simpleMode", false}, {"finderExtensionBuildSeen", "b1"}},
         false,
         false,
         {{"omx.simpleMode", false}, {"omx.modeChoiceNeeded", nullptr}}},
        // A value of another type counts as chosen: no card, the mode unset.
        {"modeOfAnotherType",
         {{"omx.simpleMode", "yes"}},
         std::nullopt,
         false,
         {{"omx.simpleMode", "yes"}, {"omx.modeChoiceNeeded", nullptr}}},
        {"buildSeenNotText",
         {{"finderExtensionBuildSeen", 3}},
         std::nullopt,
         true,
         {{"omx.simpleMode", nullptr}, {"omx.modeChoiceNeeded", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(home.path() / "defaults.json");
        {
            // The inner scope ends the seeding object before start() opens the same path, so two
            // objects never work on the file at once here.
            JsonFileDefaults seed(home.path() / "defaults.json");
            for (const auto& [key, value] : c.before.items()) {
                // The Json type picks the setter, which is how a row plants a value of the wrong
                // type: the 3 in "buildSeenNotText" goes in as an integer, and the store then
                // treats the run as a first one.
                if (value.is_boolean()) seed.setBoolean(key, value.get<bool>());
                if (value.is_string()) seed.setText(key, value.get<std::string>());
                if (value.is_number()) seed.setInteger(key, value.get<std::int64_t>());
            }
        }
        // The file is not reseeded between the runs. The second one reads whatever the first
        // settlement wrote.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first start" : "after a restart");
            start();
            EXPECT_EQ(store->simpleMode().get(), c.mode);
            EXPECT_EQ(store->modeChoicePending().get(), c.pending);
            for (const auto& [key, value] : c.after.items())
                EXPECT_EQ(stored(key), value) << key;
        }
    }
}

// Answers the question both ways. "No" has to be stored as firmly as "yes": false under
// omx.simpleMode is a choice made, while an absent key would leave the mode unset.
TEST_F(SimpleSettlementTest, EitherAnswerWritesBothKeysAndEndsTheQuestionForGood) {
    for (const bool simple : {true, false}) {
        SCOPED_TRACE(simple);
        fs::remove(home.path() / "defaults.json");
        start();
        // Without a pending question at the start, the later checks that it has ended would pass
        // without proving anything.
        ASSERT_TRUE(store->modeChoicePending().get());
        store->setSimpleMode(simple);
        EXPECT_EQ(store->simpleMode().get(), simple);
        EXPECT_FALSE(store->modeChoicePending().get());
        // The values checked from here on can only have come through the file, since the store
        // that took the answer is gone.
        start();
        EXPECT_EQ(store->simpleMode().get(), simple);
        EXPECT_FALSE(store->modeChoicePending().get());
        EXPECT_EQ(stored("omx.simpleMode"), simple);
        EXPECT_EQ(stored("omx.modeChoiceNeeded"), false);
    }
}

Json sendJson(const std::string& state, std::vector<std::string> names = {"a.txt"}) {
    Json t = transferJson("t1", 1, state);
    t["peer"] = "Ann@X.com";
    t["topLevelNames"] = names;
    return t;
}

// Drives the store with transfer events and reads the notice list back. Simple mode is on and one
// labelled contact is loaded, because the titles use the label.
class SimpleNoticesTest : public StoreFixture {
protected:
    void SetUp() override {
        make();
        store->showSimpleMode(true);
        connect();
        store->refreshContacts();
        reply("contacts", CommandResult::success(Json::array(
                              {{{"id", "c1"}, {"email", "ann@x.com"}, {"label", "Ann"}}})));
        // Drops the commands the setup caused, so that they don't mix with those of a test.
        link->sent.clear();
    }
    // The type matters for what the store knows before: "added" introduces a transfer, and the
    // default "updated" moves it on to a new state.
    void change(const Json& transfer, const char* type = "updated") {
        event({{"type", type}, {"transfer", transfer}});
    }
    const std::vector<SimpleNotice>& notices() const { return store->simple().notices.get(); }
    // Keeps the order of the list, oldest first, so a comparison checks the order as well as the
    // members.
    std::vector<std::string> ids() const {
        std::vector<std::string> list;
        for (const auto& n : notices())
            list.push_back(n.id);
        return list;
    }
};

// A step from one state to the next. The old state goes in as "added" and the new one as
// "updated"; the tuple holds title, text and seconds on screen.
struct SendCase {
    const char* name;
    std::optional<Json> old;  // none: first sight
    Json now;
    // none: no notice
    std::optional<std::tuple<std::string, std::string, double>> notice;
};

// A notice depends on the step and not on the new state alone: "complete" after "running"
// announces the arrival, but "complete" after "complete", or as the first thing heard of a send,
// is silent. A cancel is announced only when cancelledBy is "them"; with "me" or with no such
// field there is no notice.
TEST_F(SimpleNoticesTest, SendChangesTurnIntoNoticesByTheNewState) {
    Json partial = sendJson("complete", {"a", "b"});
    // Still a completed send, so the title stays "Ann got it!"; the nonzero total changes only the
    // text.
    partial["notReceivedTotal"] = 2;
    Json byThem = sendJson("cancelled");
    byThem["cancelledBy"] = "them";
    Json byMe = sendJson("cancelled");
    byMe["cancelledBy"] = "me";
    const std::vector<SendCase> cases = {
        {"saidYes", sendJson("queued"), sendJson("running"),
         std::tuple{"Ann said yes!", "Sending \"a.txt\" now.", 8.0}},
        {"saidYesManyNames", sendJson("queued", {"a", "b"}), sendJson("running", {"a", "b"}),
         std::tuple{"Ann said yes!", "Sending your files now.", 8.0}},
        {"gotIt", sendJson("running"), sendJson("complete"),
         std::tuple{"Ann got it!", "\"a.txt\" arrived safely.", 12.0}},
        {"gotItNoNames", sendJson("running", {}), sendJson("complete", {}),
         std::tuple{"Ann got it!", "Your files arrived safely.", 12.0}},
        {"gotMostOfIt", sendJson("running"), partial,
         std::tuple{"Ann got it!",
                    "Most of it arrived. A few items could not be sent: open the Ombrix icon to "
                    "see which.",
                    12.0}},
        {"passed", sendJson("queued"), sendJson("rejected"),
         std::tuple{"Ann passed on this one",
                    "They chose not to take it this time. You can send it again whenever you "
                    "like.",
                    14.0}},
        {"stoppedByThem", sendJson("running"), byThem,
         std::tuple{"Ann stopped the transfer", "You can send it again whenever you like.", 14.0}},
        {"failed", sendJson("running"), sendJson("failed"),
         std::tuple{"That one didn't go through",
                    "Nothing was lost. You can try sending it again from the Ombrix icon.", 14.0}},
        {"stoppedByMe", sendJson("running"), byMe, std::nullopt},
        {"stoppedByNobodySaid", sendJson("running"), sendJson("cancelled"), std::nullopt},
        {"paused", sendJson("running"), sendJson("paused"), std::nullopt},
        {"sameState", sendJson("complete"), sendJson("complete"), std::nullopt},
        {"firstSightFinal", std::nullopt, sendJson("complete"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row reuses t1, so the whole setup is repeated per row. With a state left over from
        // the row before, "firstSightFinal" would no longer be a first sight.
        make();
        store->showSimpleMode(true);
        connect();
        store->refreshContacts();
        reply("contacts", CommandResult::success(Json::array(
                              {{{"id", "c1"}, {"email", "ann@x.com"}, {"label", "Ann"}}})));
        // Skipped for "firstSightFinal", where the update is then the first event to mention t1.
        if (c.old) change(*c.old, "added");
        change(c.now);
        if (!c.notice) {
            EXPECT_TRUE(notices().empty());
            continue;
        }
        ASSERT_EQ(notices().size(), 1u);
        const auto& n = notices()[0];
        EXPECT_EQ(n.id, "s:t1");
        EXPECT_EQ(n.title, std::get<0>(*c.notice));
        EXPECT_EQ(n.text, std::get<1>(*c.notice));
        EXPECT_EQ(n.seconds, std::get<2>(*c.notice));
        // A notice about a send has no transfer to open; the ones about received files can have
        // one.
        EXPECT_FALSE(n.openTransfer);
    }
}

// "Said yes" belongs to the first time a transfer leaves the queue. Going from paused back to
// running is a resume and must not announce it again.
TEST_F(SimpleNoticesTest, SaidYesOnlyOncePerTransferAndNothingOutsideSimpleMode) {
    change(sendJson("queued"), "added");
    change(sendJson("running"));
    change(sendJson("paused"));
    // The first notice has to be taken away by hand. A repeated one would carry the same id and
    // replace it, so the list would have one entry either way and the repeat would go unseen.
    store->removeSimpleNotice("s:t1");
    change(sendJson("running"));
    EXPECT_TRUE(notices().empty());
    // A snapshot and the panel's mode show nothing.
    Json other = sendJson("queued");
    other["id"] = "t2";
    change(other, "added");
    other["state"] = "running";
    // The same step from queued to running would raise a notice for t2 if it came as an update.
    // Coming in a snapshot, it only brings the state up to date.
    event({{"type", "snapshot"}, {"transfers", {other}}});
    EXPECT_TRUE(notices().empty());
    store->showSimpleMode(false);
    // From running to complete is a step that gives "got it" in simple mode, so the silence here
    // is due to the mode alone.
    other["state"] = "complete";
    change(other);
    EXPECT_TRUE(notices().empty());
}

// The list holds at most three notices. The fourth push drops the oldest, "a", and a push with an
// id already listed removes the old entry and adds the new one at the end.
TEST_F(SimpleNoticesTest, ListKeepsThreeReplacesByIdAndRemovesByIdWhenTheDelayEnds) {
    for (const char* id : {"a", "b", "c", "d"})
        store->pushSimpleNotice({id, id, "", 10});
    EXPECT_EQ(ids(), (std::vector<std::string>{"b", "c", "d"}));
    clock.advance(Millis(4000));
    // Pushed at 4 s with 20 s to run, which would last until 24 s if the replacement had the id to
    // itself.
    store->pushSimpleNotice({"b", "B again", "new", 20});
    EXPECT_EQ(ids(), (std::vector<std::string>{"c", "d", "b"}));
    EXPECT_EQ(notices().back().title, "B again");
    // The first "b" ends at 10 s and takes its replacement with it.
    clock.advance(Millis(5999));
    // The clock stands at 4000 + 5999 = 9999 ms, one short of the first delays. At 10000 ms those
    // of "b", "c" and "d" all end together, which is why the list goes from three entries to none
    // in a single step.
    EXPECT_EQ(ids(), (std::vector<std::string>{"c", "d", "b"}));
    clock.advance(Millis(1));
    EXPECT_TRUE(notices().empty());
}

// An accept through the window, with the receive folder set and usable.
class SimpleReceiveTest : public SimpleNoticesTest {
protected:
    // The folder is created on disk because simpleAccept() asks for another one when it can't be
    // used. The picker is cancelled, so the folder the store works with is the one in the settings
    // reply.
    void SetUp() override {
        SimpleNoticesTest::SetUp();
        receiveFolder = home.path() / "Downloads";
        fs::create_directories(receiveFolder);
        store->chooseDestFolder();
        dialogs.answerPicker(std::nullopt);
        reply("settings", CommandResult::success(Json{{"destRoot", receiveFolder.string()},
                                                      {"destRootConfigured", true}}));
        link->sent.clear();
    }
    void arrive(const std::string& id, const std::string& from) {
        event({{"type", "incoming_request"}, {"request", requestJson(id, from)}});
    }
    // Returns a copy, so the caller's request stays whole when answering takes the listed one
    // away. If the id isn't listed, the test is marked failed but goes on with an empty request.
    IncomingRequest waiting(const std::string& id) const {
        for (const auto& r : store->requests().incoming.get())
            if (r.requestId == id) return r;
        ADD_FAILURE() << id << " is not waiting";
        return {};
    }
    // The slash at the end of destRoot is deliberate: the notice has to say "Downloads", the last
    // named folder, and not the empty piece after the slash.
    Json receiveJson(const std::string& id, const std::string& state) const {
        Json t = transferJson(id, 1, state, "receive");
        t["peer"] = "ann@x.com";
        t["topLevelNames"] = {"a.txt"};
        t["destRoot"] = "/Volumes/Disk/Downloads/";
        return t;
    }

    TempHome home;
    fs::path receiveFolder;
};

TEST_F(SimpleReceiveTest, CountsBelongToTheSenderWhateverTheCaseOfTheAddress) {
    arrive("r1", "ANN@x.com");
    arrive("r2", "ann@x.com");
    store->simpleAccept(waiting("r1"));
    store->simpleAccept(waiting("r2"));
    EXPECT_EQ(store->simple().acceptedFrom.at("ann@x.com"), 2);
    EXPECT_EQ(link->commands(), (std::vector<std::string>{"accept_request", "accept_request"}));

    // Already complete when first seen, yet it gets a notice. Sends are silent in that position;
    // for a receive the count raised by the accept decides.
    change(receiveJson("t1", "complete"), "added");
    Json failed = receiveJson("t2", "running");
    change(failed, "added");
    failed["state"] = "failed";
    // The error selects the text about an unavailable folder. A failure without one gets the plain
    // "Nothing was lost" text, as "failedPlainly" shows in the next test.
    failed["error"] = "EACCES: permission denied";
    change(failed);
    ASSERT_EQ(notices().size(), 2u);
    EXPECT_EQ(notices()[0].id, "r:t1");
    EXPECT_EQ(notices()[0].title, "Your file from Ann has arrived!");
    EXPECT_EQ(notices()[0].text, "It is saved in Downloads.");
    EXPECT_EQ(notices()[0].seconds, 30);
    ASSERT_TRUE(notices()[0].openTransfer);
    EXPECT_EQ(notices()[0].openTransfer->id, "t1");
    EXPECT_EQ(notices()[1].title, "Couldn't save the file from Ann");
    EXPECT_EQ(notices()[1].text,
              "The folder for received files isn't available right now (a drive that isn't "
              "plugged in?). Choose another folder in the settings menu (Set destination "
              "folder), then ask them to send it again.");
    EXPECT_EQ(notices()[1].seconds, 20);
    // A failure spends the count just as an arrival does. The sender's entry stays in the map at
    // zero, so at() still finds it.
    EXPECT_EQ(store->simple().acceptedFrom.at("ann@x.com"), 0);

    // Accepted in the panel: the count is spent, no notice.
    change(receiveJson("t3", "complete"), "added");
    EXPECT_EQ(notices().size(), 2u);
}

// Without a destRoot there is neither a folder to name nor a transfer to open. The root "/" has no
// name to show, so the text is the same, but the transfer can still be opened. Two names change
// the title to "files" while the text keeps its "It is".
TEST_F(SimpleReceiveTest, ArrivalTextsFollowTheFolderAndTheError) {
    struct Case {
        const char* name;
        Json change;
        std::string title;
        std::string text;
        bool link;
    };
    Json noRoot = receiveJson("t1", "complete");
    noRoot.erase("destRoot");
    noRoot["topLevelNames"] = {"a", "b"};
    Json root = receiveJson("t1", "complete");
    root["destRoot"] = "/";
    Json quiet = receiveJson("t1", "failed");
    const std::vector<Case> cases = {
        {"noFolder", noRoot, "Your files from Ann have arrived!", "It is saved and ready.", false},
        {"theRoot", root, "Your file from Ann has arrived!", "It is saved and ready.", true},
        {"failedPlainly", quiet, "Couldn't save the file from Ann",
         "Nothing was lost. Ask them to send it again.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arrive("r1", "ann@x.com");
        // Needed in every round: the previous round's receive spent the count, and with none left
        // no notice would come.
        store->simpleAccept(waiting("r1"));
        // Resolves r1 so that the next round can let a request with the same id arrive.
        event({{"type", "incoming_resolved"}, {"requestId", "r1"}});
        change(c.change, "added");
        ASSERT_FALSE(notices().empty());
        EXPECT_EQ(notices().back().title, c.title);
        EXPECT_EQ(notices().back().text, c.text);
        EXPECT_EQ(notices().back().openTransfer.has_value(), c.link);
        // Makes the store forget t1, which the next round adds again as a new transfer. The notice
        // goes too, so that the check for a nonempty list can't be met by an older one.
        event({{"type", "removed"}, {"id", "t1"}});
        store->removeSimpleNotice("r:t1");
    }
}

// An unusable folder puts a question in front of the accept. Cancelling it sends nothing and keeps
// the request; choosing a folder stores it first and accepts second, since the file needs
// somewhere to go.
TEST_F(SimpleReceiveTest, MissingFolderAsksFirstAndACancelLeavesTheRequestWaiting) {
    // No folder up from a relative path exists, so it cannot be used.
    const std::string gone = "unplugged/Inbox";
    store->chooseDestFolder();
    dialogs.answerPicker(std::nullopt);
    reply("settings", CommandResult::success(Json{{"destRoot", gone}}));
    arrive("r1", "ann@x.com");
    // Clears what the preparation above left in both lists, so the sizes and commands below belong
    // to the accepts.
    link->sent.clear();
    dialogs.folders.clear();

    store->simpleAccept(waiting("r1"));
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0].message,
              "The folder for received files (" + gone +
                  ") isn't available right now, maybe a drive that isn't plugged in. Please "
                  "choose a folder to keep this file in.");
    dialogs.answerPicker(std::nullopt);
    clock.drain();
    EXPECT_TRUE(link->sent.empty());
    EXPECT_EQ(store->requests().incoming.get().size(), 1u);

    store->simpleAccept(waiting("r1"));
    dialogs.answerPicker(receiveFolder);
    clock.drain();
    EXPECT_EQ(link->commands(), (std::vector<std::string>{"set_settings", "accept_request"}));
    EXPECT_TRUE(store->requests().destRootConfigured.get());
    // One and not two: the attempt that ended in a cancelled picker was not counted.
    EXPECT_EQ(store->simple().acceptedFrom.at("ann@x.com"), 1);
}

// A cancelled pick used to leave a made folder behind, which then looked usable.
TEST_F(SimpleReceiveTest, PickerStartsAtTheNearestFolderThereIsAndMakesNone) {
    // Two levels are missing, so the search has to climb past "unplugged" as well, up to
    // receiveFolder, the first one that exists.
    const fs::path gone = receiveFolder / "unplugged" / "Inbox";
    store->chooseDestFolder();
    dialogs.answerPicker(std::nullopt);
    reply("settings", CommandResult::success(Json{{"destRoot", gone.string()}}));
    dialogs.folders.clear();
    store->chooseDestFolder();
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0].startFolder, receiveFolder);
    dialogs.answerPicker(std::nullopt);
    // Checks the upper of the two missing folders; if that one doesn't exist, the one inside it
    // can't either.
    EXPECT_FALSE(fs::exists(gone.parent_path()));
}

// The folder named in the brackets comes from defaultDestRoot, the only field of the reply that
// holds this path. Only that part of the message is compared, so the rest of the wording is left
// to the test above.
TEST_F(SimpleReceiveTest, FolderMessageNamesTheDefaultWhenNoFolderIsSet) {
    const std::string gone = "gone/Downloads";
    store->chooseDestFolder();
    dialogs.answerPicker(std::nullopt);
    reply("settings", CommandResult::success(Json{{"destRoot", ""}, {"defaultDestRoot", gone}}));
    arrive("r1", "ann@x.com");
    dialogs.folders.clear();
    store->simpleAccept(waiting("r1"));
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_NE(dialogs.folders[0].message.find("(" + gone + ")"), std::string::npos);
}

// Without a receive folder yet, the one question asked is the usual one, and the accept that
// follows still counts for its notice.
TEST_F(SimpleReceiveTest, FirstAcceptWithoutAFolderStillAnnouncesTheArrival) {
    store->chooseDestFolder();
    dialogs.answerPicker(std::nullopt);
    reply("settings", CommandResult::success(Json{{"destRoot", receiveFolder.string()},
                                                  {"destRootConfigured", false}}));
    arrive("r1", "ann@x.com");
    link->sent.clear();
    dialogs.folders.clear();
    store->simpleAccept(waiting("r1"));
    // The folder in the settings exists but isn't marked as configured, so this is the general
    // question about a receive folder and not the one about a missing drive. A single entry shows
    // that the two are never asked one after the other.
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0].message, Requests::kPickReceiveFolder);
    dialogs.answerPicker(receiveFolder);
    clock.drain();
    EXPECT_EQ(link->commands(), (std::vector<std::string>{"set_settings", "accept_request"}));
    change(receiveJson("t1", "complete"), "added");
    // The notice appears only if the accept was counted, even though it had to wait for the
    // picker.
    EXPECT_EQ(ids(), std::vector<std::string>{"r:t1"});
}

TEST_F(SimpleReceiveTest, RefusedAcceptIsNotCounted) {
    arrive("r1", "ann@x.com");
    store->simpleAccept(waiting("r1"));
    reply("accept_request", CommandResult::failure("gone"));
    EXPECT_EQ(store->simple().acceptedFrom.at("ann@x.com"), 1);
    // Specified: the count stays raised; noted, not mended.
}

// The windows answer with the request as the store lists it; it is erased while answering.
// (The sanitizer runs see the use after free for certain; a plain run often does.)
TEST_F(SimpleReceiveTest, AnsweringTheListedRequestItselfKeepsItWhole) {
    // The strings are longer than the buffer std::string usually keeps inside itself, so their
    // text lives on the heap. Reading them through a reference to an erased request then touches
    // freed memory; short ones might still look right.
    Json request =
        requestJson("a-request-id-longer-than-short-strings", "someone.far.away@example.com");
    request["topLevelNames"] = {"the first of several long names.pdf", "the second long name.txt",
                                "a third name that is long as well"};
    event({{"type", "incoming_request"}, {"request", request}});
    // A copy, to compare with after the listed request has been erased and put back.
    const IncomingRequest before = store->requests().incoming.get().front();
    for (int round = 0; round < 3; ++round) {
        // Passes the list's own element, not a copy as waiting() would give. Declining takes that
        // element out of the list while the call still needs its values.
        store->decline(store->requests().incoming.get().front());
        reply("decline_request", CommandResult::failure("offline"));
        // The failed reply puts the request back unchanged, which also gives the next round
        // something to decline.
        ASSERT_EQ(store->requests().incoming.get().size(), 1u);
        EXPECT_EQ(store->requests().incoming.get().front(), before);
    }
}

// A request is receivable in simple mode when nothing about it needs the panel, and the panel is
// asked to open exactly when it isn't. For approvalOnly the value counts and not the presence of
// the key: false is still a plain request.
TEST_F(SimpleReceiveTest, OnlyPlainRequestsStayOutOfThePanel) {
    // Has to come before the rows: with the hub not configured even a plain request opens the
    // panel, as the end of the test shows.
    event({{"type", "hub"}, {"status", {{"configured", true}, {"online", true}}}});
    struct Case {
        const char* name;
        const char* key;
        Json value;
        bool receivable;
    };
    const std::vector<Case> cases = {
        {"plain", "entryCount", 1, true},
        {"approvalOnlyFalse", "approvalOnly", false, true},
        {"approvalOnly", "approvalOnly", true, false},
        {"change", "change", {{"kind", "now"}}, false},
        {"changed", "changed", true, false},
        {"fromThisDevice", "fromThisDevice", true, false},
        {"scheduled", "scheduleText", "tonight", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id for each row, q1 to q7. Earlier requests are still waiting, so back() is the
        // one that has just arrived.
        Json request = requestJson("q" + std::to_string(++n));
        request[c.key] = c.value;
        // Forgets what the previous row posted; otherwise one that opened the panel would spoil
        // the check for a plain one after it.
        posted.clear();
        event({{"type", "incoming_request"}, {"request", request}});
        EXPECT_EQ(store->simpleReceivable(store->requests().incoming.get().back()), c.receivable);
        EXPECT_EQ(posted.empty(), c.receivable);
    }
    // Not signed in: the panel opens for every request.
    event({{"type", "hub"}, {"status", {{"configured", false}, {"online", true}}}});
    posted.clear();
    event({{"type", "incoming_request"}, {"request", requestJson("last")}});
    EXPECT_EQ(posted, std::vector<std::string>{PanelStore::kWantsPanelOpen});
}

// The id is fixed, so the notice for it is always "sent:i1". totalFiles stays 1 however many names
// are given, so a text that says "your files" for two names must have gone by the items.
Json intentJson(const std::string& state, const std::vector<std::string>& names) {
    Json items = Json::array();
    for (const auto& name : names)
        items.push_back({{"path", "/h/" + name}, {"name", name}, {"kind", "file"}});
    return {{"id", "i1"},
            {"source", "finder"},
            {"summary",
             {{"items", items}, {"totalFiles", 1}, {"totalBytes", 3}, {"warnings", Json::array()}}},
            {"state", state}};
}

// No label and an empty label are different inputs here, but both have to end up showing the
// address.
Contact person(const std::string& email, std::optional<std::string> label = std::nullopt) {
    Contact c;
    c.id = "c-" + email;
    c.email = email;
    c.label = std::move(label);
    return c;
}

// Takes a send from the offered intent to the confirmed one. The notice is shown on confirming,
// before the result is known, and a refusal afterwards changes it.
class SentNoticeTest : public StoreFixture {
protected:
    // The store must own the intent before it can confirm: the event offers it as pending, and the
    // reply to claim_intent hands it over with a token. Each call starts from make(), so a table
    // can call it once per row.
    void claim(const std::vector<std::string>& names) {
        make();
        store->showSimpleMode(true);
        connect();
        event({{"type", "send_intent"}, {"intent", intentJson("pending", names)}});
        reply("claim_intent", CommandResult::success(Json{{"intent", intentJson("claimed", names)},
                                                          {"claimToken", "tok"}}));
    }
};

// One or two people are named, by label or else by address; any other number is given as a count,
// so three gives "3 people" and none gives "0 people".
TEST_F(SentNoticeTest, SentShowsWhoAndWhatBeforeTheEngineAnswers) {
    struct Case {
        const char* name;
        std::vector<Contact> to;
        std::vector<std::string> items;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"labelled",
         {person("ann@x.com", "Ann")},
         {"a.txt"},
         "We asked Ann to accept \"a.txt\". We'll let you know as soon as they answer."},
        {"emptyLabel",
         {person("bo@x.com", "")},
         {"a", "b"},
         "We asked bo@x.com to accept your files. We'll let you know as soon as they answer."},
        {"two",
         {person("ann@x.com", "Ann"), person("bo@x.com")},
         {"a.txt"},
         "We asked Ann and bo@x.com to accept \"a.txt\". We'll let you know as soon as they "
         "answer."},
        {"three",
         {person("ann@x.com"), person("bo@x.com"), person("cy@x.com")},
         {"a", "b"},
         "We asked 3 people to accept your files. We'll let you know as soon as they answer."},
        {"none",
         {},
         {},
         "We asked 0 people to accept your files. We'll let you know as soon as "
         "they answer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        claim(c.items);
        store->requestConfirm(c.to, "default", false, std::nullopt, "");
        // The confirmed send waits for this answer. An empty list means no duplicates, and the
        // store goes on to resolve_intent.
        reply("check_duplicates", CommandResult::success(Json::array()));
        const auto& list = store->simple().notices.get();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0], (SimpleNotice{"sent:i1", "Sent!", c.text, 10}));
        // That command is the last one sent and has no reply yet, so the notice can't depend on
        // the result.
        EXPECT_EQ(link->commands().back(), "resolve_intent");
    }
}

// The failure uses the same id as "Sent!" and so takes its place; the two are never listed side by
// side. The engine's message becomes the text and is also kept as the last error.
TEST_F(SentNoticeTest, ARefusedSendReplacesSentWithItsFailure) {
    claim({"a.txt"});
    store->requestConfirm({person("ann@x.com")}, "default", false, std::nullopt, "");
    reply("check_duplicates", CommandResult::success(Json::array()));
    reply("resolve_intent", CommandResult::failure("Not connected to the service"));
    const auto& list = store->simple().notices.get();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (SimpleNotice{"sent:i1", "That one didn't go through",
                                     "Not connected to the service", 14}));
    EXPECT_EQ(store->lastError().get(), "Not connected to the service");
}

TEST_F(SentNoticeTest, ThePanelsSendsShowNoNotice) {
    claim({"a.txt"});
    // Turned off after the claim but before the confirm, so it is the mode at confirming that
    // counts. Neither "Sent!" nor the refusal that follows shows a notice.
    store->showSimpleMode(false);
    store->requestConfirm({person("ann@x.com")}, "default", false, std::nullopt, "");
    reply("check_duplicates", CommandResult::success(Json::array()));
    reply("resolve_intent", CommandResult::failure("no"));
    EXPECT_TRUE(store->simple().notices.get().empty());
}

}  // namespace
}  // namespace omx::test
