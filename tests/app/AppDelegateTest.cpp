// The launch: its recorded order, and how the shell follows the store afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "install/SelfUpdateInstaller.h"
#include "platform/NotificationCenter.h"
#include "store/DaemonControl.h"
#include "support/FakeDialogs.h"
#include "support/FakeEngineLink.h"
#include "support/FakeProcesses.h"
#include "support/FakeScheduler.h"
#include "support/ManualBackground.h"
#include "support/MemoryDefaults.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using Steps = std::vector<std::string>;

// Every call lands in one record, shell and engine alike. Before each shell step the record
// also notes the store's own launch steps that have taken effect since the last one.
struct Record {
    Steps steps;
    // Null until launch has built the delegate, and null again after record = Record{}, so a fresh
    // record does not look into a delegate of an earlier round.
    PanelStore* store = nullptr;
    const ShellLink* link = nullptr;
    bool sawHoverClock = false;
    bool sawPickers = false;

    // The store's state is checked before the step is added, so a store line means "took effect
    // after the step above it and before the step below it". The two flags keep each store line to
    // one appearance per record.
    void add(const std::string& step) {
        if (store && !sawHoverClock && store->tips().enabled()) {
            sawHoverClock = true;
            steps.push_back("store: hover-tip clock");
        }
        if (link && !sawPickers && link->attached()) {
            sawPickers = true;
            steps.push_back("store: pickers");
        }
        steps.push_back(step);
    }
};

class RecordingShell final : public LaunchShell {
public:
    explicit RecordingShell(Record& record) : record_(record) {}

    void createStatusItem() override { record_.add("createStatusItem"); }
    // The events are kept so that a test can play the window's part and call willShow or
    // visibilityChanged itself.
    void createPopover(PanelEvents given) override {
        record_.add("createPopover");
        events = std::move(given);
    }
    void observePanelRequests() override { record_.add("observePanelRequests"); }
    void observeDesktopsAndActivation() override { record_.add("observeDesktopsAndActivation"); }
    void registerHotKey() override { record_.add("registerHotKey"); }
    void scheduleVisibilityCheck(bool hidden) override {
        record_.add(hidden ? "scheduleVisibilityCheck hidden" : "scheduleVisibilityCheck");
    }
    // Answers from the field below, which a test sets, and leaves no step in the record.
    bool isPanelVisible() const override { return visible; }
    void applyPanelSize() override { record_.add("applyPanelSize"); }
    void refreshStatus() override { record_.add("refreshStatus"); }
    void pickerWillOpen() override { record_.add("pickerWillOpen"); }
    void pickerDidClose() override { record_.add("pickerDidClose"); }
    void requestQuit() override { record_.add("requestQuit"); }

    bool visible = false;
    PanelEvents events;

private:
    Record& record_;
};

class RecordingDaemon final : public DaemonControl {
public:
    explicit RecordingDaemon(Record& record) : record_(record) {}

    // The question itself is a step, so the tests also see when it is asked. By default nothing
    // listens.
    bool listening() override {
        record_.add("engine listening?");
        return listens;
    }
    void start() override { record_.add("engine start"); }
    void kill(std::optional<std::int64_t>) override { record_.add("engine kill"); }

    bool listens = false;

private:
    Record& record_;
};

// The order of the members matters, as they are destroyed from the last to the first. delegate
// comes last so that it goes before the fakes it was given; record stands before the shell and
// daemon that refer to it, and clock before link.
class AppDelegateTest : public ::testing::Test {
protected:
    void launch(const std::vector<std::string>& arguments = {},
                RelocationCheck relocation = nullptr,
                std::optional<LoginItem> loginItem = std::nullopt) {
        delegate =
            std::make_unique<AppDelegate>(PanelStore::Services{.client = link,
                                                               .scheduler = clock,
                                                               .defaults = defaults,
                                                               .notifications = notifications,
                                                               .daemon = daemon,
                                                               .background = background,
                                                               .dialogs = dialogs,
                                                               .updates = updates,
                                                               .applicationPath = "/opt/Ombrix",
                                                               .mainScreenHeight = 900},
                                          std::move(loginItem));
        // Set between building and launching, so that add can see the store's own steps while the
        // launch runs.
        record.store = &delegate->store();
        record.link = &delegate->shellLink();
        delegate->launch(shell, arguments, std::move(relocation));
    }
    FakeScheduler clock;
    MemoryDefaults defaults;
    NotificationCenter notifications;
    ManualBackground background;
    FakeDialogs dialogs;
    FakeProcesses processes;
    SelfUpdateInstaller updates{processes};
    std::shared_ptr<FakeEngineLink> link = std::make_shared<FakeEngineLink>(&clock);
    Record record;
    RecordingShell shell{record};
    RecordingDaemon daemon{record};
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(AppDelegateTest, TheLaunchRunsItsStepsInOrder) {
    launch();
    // The clock is not drained first, so all ten steps have to happen within the launch call
    // itself.
    EXPECT_EQ(record.steps, (Steps{"createStatusItem", "createPopover", "store: hover-tip clock",
                                   "store: pickers", "observePanelRequests",
                                   "observeDesktopsAndActivation", "engine listening?",
                                   "engine start", "registerHotKey", "scheduleVisibilityCheck"}));
    EXPECT_EQ(link->starts, 1);
}

TEST_F(AppDelegateTest, TheOfferToMoveComesFirstAndAStartedCopyEndsTheLaunch) {
    for (const bool started : {true, false}) {
        record = Record{};
        std::function<void(bool)> answer;
        // Returning true without calling done leaves the launch waiting. The callback is kept, so
        // the test can first see that nothing else has run and then give the answer: true ends in
        // requestQuit, false lets the usual launch go on.
        launch({}, [&](std::function<void(bool)> done) {
            record.add("relocation asked");
            answer = std::move(done);
            return true;
        });
        EXPECT_EQ(record.steps, Steps{"relocation asked"});
        answer(started);
        if (started) {
            EXPECT_EQ(record.steps, (Steps{"relocation asked", "requestQuit"}));
        } else {
            // Stops the test here if the launch did not go on, before steps[1] is read.
            ASSERT_GE(record.steps.size(), 3u);
            EXPECT_EQ(record.steps[1], "createStatusItem");
            EXPECT_EQ(record.steps.back(), "scheduleVisibilityCheck");
        }
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, TheEngineStartAndTheHiddenStartFollowWhatTheyFind) {
    struct Case {
        bool listens;
        std::vector<std::string> arguments;
        Steps tail;
    };
    // The third case has --hidden after a URL, so its position must not matter. The last has near
    // misses, other capitals and no dashes, which must not hide the panel.
    const std::vector<Case> cases = {
        {true, {}, {"engine listening?", "registerHotKey", "scheduleVisibilityCheck"}},
        {true,
         {"--hidden"},
         {"engine listening?", "registerHotKey", "scheduleVisibilityCheck hidden"}},
        {false,
         {"ombrix://send?path=/a", "--hidden"},
         {"engine listening?", "engine start", "registerHotKey", "scheduleVisibilityCheck hidden"}},
        {true,
         {"--Hidden", "hidden"},
         {"engine listening?", "registerHotKey", "scheduleVisibilityCheck"}},
    };
    for (const auto& c : cases) {
        record = Record{};
        daemon.listens = c.listens;
        launch(c.arguments);
        // Compares as many steps from the end as the case lists, three or four, so the shell steps
        // before the engine question are left to the first test.
        const Steps tail(record.steps.end() - static_cast<std::ptrdiff_t>(c.tail.size()),
                         record.steps.end());
        EXPECT_EQ(tail, c.tail) << testing::PrintToString(c.arguments);
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, TextSizeChangesResizeThePanelOnALaterTurnButNotTheSizeAtLaunch) {
    launch();
    // Runs what the launch queued, so the zero below also covers a resize that would come a turn
    // late.
    clock.drain();
    const auto resizes = [&] {
        return std::count(record.steps.begin(), record.steps.end(), "applyPanelSize");
    };
    EXPECT_EQ(resizes(), 0);
    delegate->store().stepTextScale(+1);
    // Still zero straight after the change: the resize is queued and comes with the next drain.
    EXPECT_EQ(resizes(), 0);
    clock.drain();
    EXPECT_EQ(resizes(), 1);
}

TEST_F(AppDelegateTest, StoreChangesRefreshTheStatusOncePerTurn) {
    launch();
    clock.drain();
    // Cleared after the drain, so the launch's own steps do not count. The three changes below
    // then have to end in one refresh.
    record.steps.clear();
    delegate->store().setActiveTab(TransferTab::receive);
    delegate->store().setShowTextSize(true);
    delegate->store().setLastError("x");
    EXPECT_TRUE(record.steps.empty());
    clock.drain();
    EXPECT_EQ(record.steps, Steps{"refreshStatus"});
}

TEST_F(AppDelegateTest, TheStoresPickersHideThePanelThroughTheShell) {
    launch();
    clock.drain();
    record.steps.clear();
    delegate->store().chooseDestFolder();
    // No folder chosen, as when the user cancels: the panel still has to be told that the picker
    // closed.
    ASSERT_TRUE(dialogs.answerPicker(std::nullopt));
    EXPECT_EQ(record.steps, (Steps{"pickerWillOpen", "pickerDidClose"}));
}

// The shell goes first when the application ends; work still queued must not reach it.
TEST_F(AppDelegateTest, NothingReachesTheShellOnceTheDelegateIsGone) {
    launch();
    clock.drain();
    // This second owner keeps the store alive after the delegate, so the test can still use it
    // below.
    std::shared_ptr<PanelStore> kept = delegate->store().shared_from_this();
    // Queues a resize that is still waiting when the delegate goes; the drain afterwards must not
    // pass it on to the shell.
    kept->stepTextScale(+1);
    record.steps.clear();
    delegate.reset();
    clock.drain();
    kept->chooseDestFolder();
    ASSERT_TRUE(dialogs.answerPicker(std::nullopt));
    EXPECT_TRUE(record.steps.empty());
}

TEST_F(AppDelegateTest, OpeningThePanelRefreshesTheAddressBook) {
    launch();
    link->connection(true);
    clock.drain();
    // Throws away what was sent on connecting, so the list compared below holds just what willShow
    // caused.
    link->takeCommands();
    ASSERT_TRUE(shell.events.willShow);
    shell.events.willShow();
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{"contacts"});
}

// The hover-tip clock runs while the panel is seen; the windows say when that changes.
TEST_F(AppDelegateTest, ThePanelsVisibilityStartsAndStopsTheHoverTipClock) {
    launch();
    link->event({{"type", "hub"}, {"status", {{"configured", true}, {"online", true}}}});
    clock.drain();
    clock.advance(Millis{5000});
    EXPECT_EQ(delegate->store().view().hoverTipSeconds, 0);
    // Set before the event, which carries no value itself. The five seconds before it left the
    // count at 0; the five after it give 5.
    shell.visible = true;
    shell.events.visibilityChanged();
    clock.advance(Millis{5000});
    EXPECT_EQ(delegate->store().view().hoverTipSeconds, 5);
}

// The engine the launch started is not connected yet; the real client fails a request sent
// before then at once, so the "shutdown" must wait for the connection.
TEST_F(AppDelegateTest, AQuitRightAfterStartingTheEngineWaitsForItsConnection) {
    struct Case {
        // Empty means the engine never connects. repliedAt counts milliseconds from the quit
        // request: 400 when the connection comes then, 1000 when the wait runs out.
        std::optional<Millis> connectedAfter;
        std::int64_t repliedAt;
        bool toldToShutDown;
    };
    for (const auto& c : {Case{Millis{400}, 400, true}, Case{std::nullopt, 1000, false}}) {
        SCOPED_TRACE(c.toldToShutDown);
        record = Record{};
        // A new link for each case, so the shutdown commands counted at the end are those of this
        // round.
        link = std::make_shared<FakeEngineLink>(&clock);
        daemon.listens = false;
        launch();
        clock.drain();
        const auto start = clock.now();
        std::vector<std::int64_t> replies;
        // A refusal is noted as -1, which matches neither expected time, so it fails the
        // comparison below.
        delegate->store().requestQuit(
            [&](bool terminate) { replies.push_back(terminate ? clock.now() - start : -1); });
        // Plays the real client's refusal for a shutdown sent too early. With none sent there is
        // nothing to fail, and the quit has to be still open.
        link->reply("shutdown", CommandResult::failure("Not connected to the transfer service"));
        clock.drain();
        EXPECT_TRUE(replies.empty());
        if (c.connectedAfter) {
            clock.advance(*c.connectedAfter);
            link->connection(true);
            clock.drain();
            link->reply("shutdown", CommandResult::success(std::nullopt));
        }
        // Advances in both cases. After a connection at 400 it reaches 1400, past the limit of
        // 1000, and the list must still hold the one reply; without a connection it reaches
        // exactly 1000.
        clock.advance(Millis{1000});
        EXPECT_EQ(replies, std::vector<std::int64_t>{c.repliedAt});
        const auto sent = link->commands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "shutdown"), c.toldToShutDown ? 1 : 0);
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, StartAtLoginFollowsTheEntryAndBeepsWhenItCannotBeSet) {
    TempHome home;
    launch({}, nullptr, LoginItem(home.path() / "autostart", "/opt/Ombrix/OMXPanel"));
    EXPECT_FALSE(delegate->startsAtLogin());
    delegate->setStartAtLogin(true);
    EXPECT_TRUE(delegate->startsAtLogin());
    delegate->setStartAtLogin(false);
    EXPECT_FALSE(delegate->startsAtLogin());
    EXPECT_EQ(dialogs.beeps, 0);

    // A file where the autostart folder should be: nothing can be written there.
    const auto blocked = home.path() / "blocked";
    std::ofstream(blocked) << "x";
    delegate.reset();
    launch({}, nullptr, LoginItem(blocked / "autostart", "/opt/Ombrix/OMXPanel"));
    delegate->setStartAtLogin(true);
    // The same dialogs object serves both launches and had counted no beep before, so this one
    // comes from the failed attempt.
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_FALSE(delegate->startsAtLogin());
}

}  // namespace
}  // namespace omx::test
