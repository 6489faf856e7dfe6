#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>
#include <sstream>

#include "desktop/FileManagerActions.h"
#include "desktop/FinderExtension.h"
#include "engine/PanelLog.h"
#include "platform/NotificationCenter.h"
#include "store/FinderExtensionState.h"
#include "store/PanelStore.h"
#include "support/FakeProcesses.h"
#include "support/FakeScheduler.h"
#include "support/FakeWorkspace.h"
#include "support/MemoryDefaults.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

class FakeActions final : public FileManagerActions {
public:
    std::optional<bool> state;
    // What state becomes once write() succeeds.
    std::optional<bool> afterWrite = true;
    bool writeSucceeds = true;
    int writes = 0;
    int queries = 0;

    std::optional<bool> enabled() override {
        ++queries;
        return state;
    }
    bool write() override {
        ++writes;
        if (writeSucceeds) state = afterWrite;
        return writeSucceeds;
    }
    std::filesystem::path folder() const override {
        return "/home/me/.local/share/nautilus/scripts";
    }
};

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FinderExtensionTest : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(helper) << "helper";
        setModified(1700000000);
        panelOpens = notifications.observe(PanelStore::kWantsPanelOpen, [this] { ++opened; });
    }

    void setModified(time_t seconds) {
        const utimbuf times{seconds, seconds};
        ::utime(helper.c_str(), &times);
    }

    std::string logText() {
        log.flush();
        return readAll(log.file());
    }

    TempHome home;
    FakeScheduler scheduler;
    CoalescedSignal changes{scheduler};
    FinderExtensionState state{changes};
    MemoryDefaults defaults;
    NotificationCenter notifications;
    FakeProcesses processes;
    FakeWorkspace workspace;
    FakeActions actions;
    PanelLog log{scheduler, home.path()};
    std::filesystem::path helper = home.path() / "OMXFinder";
    int opened = 0;
    Subscription panelOpens;
    std::unique_ptr<FinderExtension> finder = std::make_unique<FinderExtension>(
        FinderExtension::Services{scheduler, defaults, notifications, processes, actions, state,
                                  helper, "7", &workspace, &log});
};

TEST_F(FinderExtensionTest, OnHidesThePromptOffShowsItAndPollsSnoozedHidesItWithoutPolling) {
    actions.state = false;
    finder->refreshFinderExtension();
    EXPECT_TRUE(state.finderExtensionOff.get());
    EXPECT_TRUE(finder->pollRunning());

    // The poll notices the user switching the entries on within a second.
    actions.state = true;
    scheduler.advance(FinderExtension::kPollInterval);
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_FALSE(finder->pollRunning());

    actions.state = false;
    finder->refreshFinderExtension();
    finder->snoozeFinderPrompt();
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_FALSE(finder->pollRunning());
    const int queries = actions.queries;
    scheduler.advance(Millis(5000));
    EXPECT_EQ(actions.queries, queries);
    // Opening the panel checks again but keeps the prompt away.
    finder->refreshFinderExtension();
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_FALSE(finder->pollRunning());
    EXPECT_EQ(actions.writes, 0);
}

TEST_F(FinderExtensionTest, MissingEntriesAreWrittenOncePerRunWithALogLine) {
    actions.state = std::nullopt;
    finder->refreshFinderExtension();
    EXPECT_EQ(actions.writes, 1);
    EXPECT_EQ(actions.queries, 2);
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_NE(logText().find("finder extension was not registered; registered it again (exit 0)\n"),
              std::string::npos);

    // Removed again later in the run: the prompt, and no second registration.
    actions.state = std::nullopt;
    finder->refreshFinderExtension();
    scheduler.advance(Millis(3000));
    EXPECT_EQ(actions.writes, 1);
    EXPECT_TRUE(state.finderExtensionOff.get());
}

TEST_F(FinderExtensionTest, AFailedRegistrationIsLoggedWithItsStatusAndAMissingHelperNotAtAll) {
    actions.state = std::nullopt;
    actions.writeSucceeds = false;
    finder->refreshFinderExtension();
    EXPECT_TRUE(state.finderExtensionOff.get());
    EXPECT_NE(logText().find("registered it again (exit 1)\n"), std::string::npos);

    auto second = std::make_unique<FinderExtension>(
        FinderExtension::Services{scheduler, defaults, notifications, processes, actions, state,
                                  home.path() / "missing", "7", &workspace, &log});
    second->refreshFinderExtension();
    EXPECT_EQ(actions.writes, 1);
}

TEST_F(FinderExtensionTest, TheRestartOfferFollowsTheMarker) {
    actions.state = true;
    // First launch: the marker is written, nothing is offered.
    finder->offerFinderRestartIfUpdated();
    EXPECT_EQ(defaults.text(FinderExtension::kBuildSeenKey), "7-1700000000");
    EXPECT_FALSE(state.suggestFinderRestart.get());

    // Same build, same helper.
    finder->offerFinderRestartIfUpdated();
    EXPECT_FALSE(state.suggestFinderRestart.get());
    EXPECT_EQ(opened, 0);

    // A changed helper while the entries are off: the marker moves on, nothing is offered.
    setModified(1700000100);
    actions.state = false;
    finder->offerFinderRestartIfUpdated();
    EXPECT_EQ(defaults.text(FinderExtension::kBuildSeenKey), "7-1700000100");
    EXPECT_FALSE(state.suggestFinderRestart.get());

    // Changed and on: the offer, and the panel opens.
    setModified(1700000200);
    actions.state = true;
    finder->offerFinderRestartIfUpdated();
    EXPECT_TRUE(state.suggestFinderRestart.get());
    EXPECT_EQ(opened, 1);

    // No helper: nothing recorded.
    std::filesystem::remove(helper);
    defaults.remove(FinderExtension::kBuildSeenKey);
    finder->offerFinderRestartIfUpdated();
    EXPECT_FALSE(defaults.has(FinderExtension::kBuildSeenKey));
}

TEST_F(FinderExtensionTest, RestartAsksNautilusToQuitAndSettingsOpenTheEntriesFolder) {
    finder->restartFinder();
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].program, "/usr/bin/nautilus");
    EXPECT_EQ(processes.starts[0].arguments, (std::vector<std::string>{"-q"}));
    processes.startFails = true;
    finder->restartFinder();

    finder->openFinderExtensionSettings();
    finder->openFinderExtensionSettings();
    EXPECT_EQ(workspace.folders,
              (std::vector<std::filesystem::path>(2, "/home/me/.local/share/nautilus/scripts")));
}

TEST(UserFileManagerActions, WrittenEntriesAreOnUntilTheUserTurnsOneOff) {
    TempHome home;
    const auto data = home.path() / "share";
    const std::filesystem::path helper = "/opt/It's \"Ombrix\" $HOME/PlugIns/OMXFinder";
    UserFileManagerActions actions(data, helper);
    EXPECT_EQ(actions.enabled(), std::nullopt);
    ASSERT_TRUE(actions.write());
    EXPECT_EQ(actions.enabled(), true);
    EXPECT_EQ(actions.folder(), data / "nautilus" / "scripts");

    const auto script = readAll(data / "nautilus" / "scripts" / "Send with Ombrix");
    EXPECT_EQ(script,
              "#!/bin/sh\nexec '/opt/It'\\''s \"Ombrix\" $HOME/PlugIns/OMXFinder' \"$@\"\n");
    const auto nemo = readAll(data / "nemo" / "actions" / "ombrix-send.nemo_action");
    EXPECT_NE(nemo.find("\nExec=\"/opt/It's \\\\\"Ombrix\\\\\" \\\\$HOME/PlugIns/OMXFinder\" %F\n"),
              std::string::npos)
        << nemo;

    // Another application folder's entries are not ours.
    EXPECT_EQ(UserFileManagerActions(data, "/elsewhere/OMXFinder").enabled(), std::nullopt);

    const auto service = data / "kio" / "servicemenus" / "ombrix-send.desktop";
    std::ofstream(service, std::ios::app) << "Hidden=true\n";
    EXPECT_EQ(actions.enabled(), false);
    ASSERT_TRUE(actions.write());
    ::chmod((data / "nautilus" / "scripts" / "Send with Ombrix").c_str(), 0644);
    EXPECT_EQ(actions.enabled(), false);
}

}  // namespace
}  // namespace omx::test
