// The offer, at launch, to move a copy that runs from mounted media.
#include <gtest/gtest.h>

#include "desktop/SingleInstance.h"
#include "install/DiskImageCheck.h"
#include "support/FakeDialogs.h"
#include "support/FakeProcesses.h"
#include "support/TempHome.h"
#include "update/TestFolders.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

// The running copy lies under an AppImage-style mount, which counts as mounted media.
class DiskImageCheckTest : public ::testing::Test {
protected:
    // Gives each test its own mount folder with a complete application in it. The two XDG
    // variables point into the temporary home, which keeps the machine's own data folders out of
    // the test.
    void SetUp() override {
        char pattern[] = "/tmp/.mount_omxXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        mount = pattern;
        running = mount / "Ombrix";
        makeApplicationFolder(running, {{"CFBundleIdentifier", kIdentifier}});
        ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (home.path() / "none").c_str(), 1);
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(mount, ignored);
    }

    // Runs the check; the answer to done, or none while it was not called.
    std::optional<bool> run(const fs::path& root, bool& asked) {
        std::optional<bool> result;
        Installer installer(processes, Bundle(root));
        DiskImageCheck check(Bundle(root), installer, dialogs, handOver);
        // The callback may run inside this call or later, when an alert is answered. It writes to
        // a local variable, so the alerts are answered here, before the function returns.
        asked = check.run([&](bool started) { result = started; });
        // Answers are used in order. An alert the test did not plan for makes at() throw, so it
        // cannot pass unnoticed.
        while (!result && dialogs.openAlerts() > 0)
            dialogs.answerAlert(answers.at(answered++));
        return result;
    }

    TempHome home;
    fs::path mount;
    fs::path running;
    FakeProcesses processes;
    FakeDialogs dialogs;
    // Each entry is the index of the button pressed, or empty when the alert is closed without a
    // choice.
    std::vector<std::optional<std::size_t>> answers;
    // Keeps counting across calls of run(), so a test that runs the check twice has to reset it
    // along with the answers.
    std::size_t answered = 0;
    InstanceHandOver handOver;
};

TEST_F(DiskImageCheckTest, AnInstalledCopyLaunchesWithoutAsking) {
    const auto installed = home.path() / "Applications" / "Ombrix";
    makeApplicationFolder(installed, {{"CFBundleIdentifier", kIdentifier}});
    // Starts as true, so that the false below must come from the check.
    bool asked = true;
    // No value means the callback was never called: there was nothing to decide.
    EXPECT_EQ(run(installed, asked), std::nullopt);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(DiskImageCheckTest, AsksThenMovesAndStartsTheCopy) {
    answers = {0};
    bool asked = false;
    EXPECT_EQ(run(running, asked), true);
    EXPECT_TRUE(asked);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "Move to Applications?");
    EXPECT_EQ(dialogs.alerts[0].buttons,
              (std::vector<std::string>{"Move to Applications", "Not Now"}));
    const auto destination = home.path() / "Applications" / "Ombrix";
    EXPECT_TRUE(fs::exists(destination / "Info.json"));
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].program, (destination / "OMXPanel").string());
}

TEST_F(DiskImageCheckTest, NotNowOrClosingGoesOnFromHere) {
    // Button 1 is "Not Now", and the empty answer is a closed alert. Both report false and leave
    // nothing copied or started.
    for (const auto answer : {std::optional<std::size_t>(1), std::optional<std::size_t>()}) {
        answers = {answer};
        answered = 0;
        bool asked = false;
        EXPECT_EQ(run(running, asked), false);
        EXPECT_FALSE(fs::exists(home.path() / "Applications" / "Ombrix"));
        EXPECT_TRUE(processes.starts.empty());
    }
}

TEST_F(DiskImageCheckTest, ACopyThatCannotStartShowsTheErrorAndKeepsThisOneRunning) {
    processes.startFails = true;
    // The first answer accepts the move, the second presses OK in the error alert.
    answers = {0, 0};
    bool asked = false;
    EXPECT_EQ(run(running, asked), false);
    ASSERT_EQ(dialogs.alerts.size(), 2u);
    EXPECT_EQ(dialogs.alerts[1].message, "Couldn't move the app");
    EXPECT_FALSE(dialogs.alerts[1].informativeText.empty());
    EXPECT_EQ(dialogs.alerts[1].buttons, std::vector<std::string>{"OK"});
}

// This instance holds the single-instance lock, as a running one does.
class InstanceHandOverTest : public DiskImageCheckTest {
protected:
    void SetUp() override {
        DiskImageCheckTest::SetUp();
        fs::create_directory(home.path() / "run");
        folder = *SingleInstance::folder((home.path() / "run").c_str(), ::getuid());
        lock = SingleInstance::Lock::acquire(folder);
        ASSERT_TRUE(lock);
        // The first function gives the lock up, the second takes it back. Both write to the log,
        // so a test can check when they ran relative to the start of the copy.
        handOver = {[this] {
                        events.push_back("release");
                        lock.reset();
                    },
                    [this] {
                        events.push_back("reclaim");
                        lock = SingleInstance::Lock::acquire(folder);
                    }};
        // The copy starts as every start does: it runs when it gets the lock, else it hands
        // its start to the holder and ends.
        processes.onStart = [this](const FakeProcesses::Call&) {
            // The acquired lock is a temporary and is released at the end of this statement; only
            // whether it could be had at that moment is kept.
            copyRuns = SingleInstance::Lock::acquire(folder).has_value();
            events.push_back("start");
        };
    }

    fs::path folder;
    std::optional<SingleInstance::Lock> lock;
    std::vector<std::string> events;
    std::optional<bool> copyRuns;
};

TEST_F(InstanceHandOverTest, TheMovedCopyIsTheOneThatRuns) {
    answers = {0};
    bool asked = false;
    EXPECT_EQ(run(running, asked), true);
    EXPECT_EQ(copyRuns, true);
    // The release has to come first. A copy started while this instance still held the lock would
    // find it taken, and copyRuns would be false.
    EXPECT_EQ(events, (std::vector<std::string>{"release", "start"}));
    EXPECT_FALSE(lock);
}

TEST_F(InstanceHandOverTest, ACopyThatCannotStartLeavesThisOneTheRunningInstance) {
    processes.startFails = true;
    answers = {0, 0};
    bool asked = false;
    EXPECT_EQ(run(running, asked), false);
    // The lock is given up before the start is tried, so a failed start must take it back. No
    // "start" is logged, because the copy never ran.
    EXPECT_EQ(events, (std::vector<std::string>{"release", "reclaim"}));
    EXPECT_TRUE(lock);
    // A second acquire is refused, which shows that the lock is really held and not just that the
    // member has a value.
    EXPECT_FALSE(SingleInstance::Lock::acquire(folder));
}

TEST_F(InstanceHandOverTest, NotNowOrAFailedMoveKeepsTheLock) {
    answers = {1};
    bool asked = false;
    EXPECT_EQ(run(running, asked), false);
    // The destination is taken by something that is not Ombrix: the move fails.
    answers = {0, 0};
    answered = 0;
    fs::create_directories(home.path() / "Applications" / "Ombrix" / "other");
    EXPECT_EQ(run(running, asked), false);
    // The log spans both runs, so its being empty shows that neither the refusal nor the failed
    // move released the lock, even for a moment.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(lock);
}

}  // namespace
}  // namespace omx::test
