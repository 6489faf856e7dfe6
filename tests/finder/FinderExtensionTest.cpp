/*
 * Tests the file-manager entries in two layers. FinderExtension runs first on fakes: the prompt,
 * the poll, the one repair per run and the restart offer all follow from what FakeActions answers.
 * UserFileManagerActions then works on real files in a temporary home, with gsettings played by a
 * fake and, in the last test, by the real program. Both layers share one three-way answer from
 * enabled(): none when the entries are missing or not ours, false when the user turned them off,
 * true when they are on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>
#include <sstream>

#include "desktop/FileManagerActions.h"
#include "desktop/FinderExtension.h"
#include "engine/PanelLog.h"
#include "platform/NotificationCenter.h"
#include "platform/Processes.h"
#include "store/FinderExtensionState.h"
#include "store/PanelStore.h"
#include "support/FakeProcesses.h"
#include "support/FakeScheduler.h"
#include "support/MemoryDefaults.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// Stands in for the file managers: a test sets the answers beforehand and reads the counters
// afterwards. No file is touched.
class FakeActions final : public FileManagerActions {
public:
    // None means not registered, which leads to a write; false means switched off by the user,
    // which leads to the prompt.
    std::optional<bool> state;
    // What state becomes once write() succeeds.
    std::optional<bool> afterWrite = true;
    // When false, write() still counts the attempt but leaves state as it was.
    bool writeSucceeds = true;
    int writes = 0;
    int turnOns = 0;
    // Shows whether a poll is running: while it is stopped, advancing the clock must not raise
    // this.
    int queries = 0;
    // The module Nautilus has loaded; none means the extension is not installed.
    std::optional<std::filesystem::path> module;

    std::optional<bool> enabled() override {
        ++queries;
        return state;
    }
    bool write() override {
        ++writes;
        if (writeSucceeds) state = afterWrite;
        return writeSucceeds;
    }
    bool turnOn() override {
        ++turnOns;
        // Goes through write(), so turning on raises both counters.
        return write();
    }
    std::optional<std::filesystem::path> loadedNautilusModule() override { return module; }
};

// Gives empty text for a file that cannot be opened.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds a FinderExtension on fakes and real helper and module files. The members are made in the
// order they are declared, and finder comes last because it refers to the others; it is also
// destroyed first.
class FinderExtensionTest : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(helper) << "helper";
        std::ofstream(module) << "module";
        // A fixed time makes the build marker predictable, since the marker contains the module's
        // modification time.
        setModified(1700000000);
        panelOpens = notifications.observe(PanelStore::kWantsPanelOpen, [this] { ++opened; });
    }

    // Sets whole seconds, which is why the markers below show ".0" after the time.
    void setModified(time_t seconds) {
        const utimbuf times{seconds, seconds};
        ::utime(module.c_str(), &times);
    }

    // Flushes first, so that lines still waiting are in the file when it is read.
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
    FakeActions actions;
    PanelLog log{scheduler, home.path()};
    std::filesystem::path helper = home.path() / "OMXFinder";
    std::filesystem::path module = home.path() / "libomxfinder-nautilus.so";
    int opened = 0;
    Subscription panelOpens;
    // The "7" is the build, which comes back as the first part of the marker.
    std::unique_ptr<FinderExtension> finder =
        std::make_unique<FinderExtension>(FinderExtension::Services{
            scheduler, defaults, notifications, processes, actions, state, helper, "7", &log});
};

TEST_F(FinderExtensionTest, OnHidesThePromptOffShowsItAndPollsSnoozedHidesItWithoutPolling) {
    actions.state = false;
    finder->refreshFinderExtension();
    EXPECT_TRUE(state.finderExtensionOff.get());
    EXPECT_TRUE(finder->pollRunning());

    // The poll notices the user switching the entries on within a second.
    actions.state = true;
    // One interval is enough for the poll to see the new state, take the prompt away and end
    // itself.
    scheduler.advance(FinderExtension::kPollInterval);
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_FALSE(finder->pollRunning());

    actions.state = false;
    finder->refreshFinderExtension();
    finder->snoozeFinderPrompt();
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_FALSE(finder->pollRunning());
    // Five seconds without a further query show that snoozing really stopped the poll and did not
    // just hide the prompt.
    const int queries = actions.queries;
    scheduler.advance(Millis(5000));
    EXPECT_EQ(actions.queries, queries);
    // Opening the panel checks again but keeps the prompt away.
    finder->refreshFinderExtension();
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_FALSE(finder->pollRunning());
    // Entries the user switched off are not written again behind their back; only missing ones
    // are.
    EXPECT_EQ(actions.writes, 0);
}

TEST_F(FinderExtensionTest, MissingEntriesAreWrittenOncePerRunWithALogLine) {
    actions.state = std::nullopt;
    finder->refreshFinderExtension();
    EXPECT_EQ(actions.writes, 1);
    // One query finds nothing, and a second one after the write reads the new state, so the prompt
    // never has to appear.
    EXPECT_EQ(actions.queries, 2);
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_NE(logText().find("finder extension was not registered; registered it again (exit 0)\n"),
              std::string::npos);

    // Removed again later in the run: the prompt, and no second registration.
    actions.state = std::nullopt;
    // Neither this refresh nor the three seconds of polling after it may write again, so an entry
    // the user deletes is not put back over and over.
    finder->refreshFinderExtension();
    scheduler.advance(Millis(3000));
    EXPECT_EQ(actions.writes, 1);
    EXPECT_TRUE(state.finderExtensionOff.get());
}

TEST_F(FinderExtensionTest, AFailedRegistrationIsLoggedWithItsStatusAndAMissingHelperNotAtAll) {
    actions.state = std::nullopt;
    actions.writeSucceeds = false;
    finder->refreshFinderExtension();
    // The failed write leaves the state at none, and after the attempt that is treated like off.
    EXPECT_TRUE(state.finderExtensionOff.get());
    EXPECT_NE(logText().find("registered it again (exit 1)\n"), std::string::npos);

    // This helper path names no file. Entries pointing to it would start nothing, so the count
    // must stay at the one attempt made above.
    auto second = std::make_unique<FinderExtension>(
        FinderExtension::Services{scheduler, defaults, notifications, processes, actions, state,
                                  home.path() / "missing", "7", &log});
    second->refreshFinderExtension();
    EXPECT_EQ(actions.writes, 1);
}

TEST_F(FinderExtensionTest, TheRestartOfferFollowsTheModuleNautilusLoads) {
    actions.state = true;
    // Without the extension installed nothing stays loaded: no marker, no offer.
    finder->offerFinderRestartIfUpdated();
    EXPECT_FALSE(defaults.has(FinderExtension::kBuildSeenKey));

    actions.module = module;
    // First launch: the marker is written, nothing is offered.
    finder->offerFinderRestartIfUpdated();
    // The marker is build, modification time and size of the module: "7", 1700000000.0 and the 6
    // bytes of "module".
    EXPECT_EQ(defaults.text(FinderExtension::kBuildSeenKey), "7-1700000000.0-6");
    EXPECT_FALSE(state.suggestFinderRestart.get());

    // Same build, same module; a rebuilt helper alone needs no restart.
    std::ofstream(helper) << "rebuilt helper";
    // The helper is not part of the marker, so a new one changes nothing.
    finder->offerFinderRestartIfUpdated();
    EXPECT_FALSE(state.suggestFinderRestart.get());
    EXPECT_EQ(opened, 0);

    // A changed module while the entries are off: the marker moves on, nothing is offered.
    setModified(1700000100);
    actions.state = false;
    finder->offerFinderRestartIfUpdated();
    // The marker is stored even though nothing is offered, so this change will not raise an offer
    // later when the entries are turned on.
    EXPECT_EQ(defaults.text(FinderExtension::kBuildSeenKey), "7-1700000100.0-6");
    EXPECT_FALSE(state.suggestFinderRestart.get());

    // A rebuilt module (same time, another size) while on: the offer, and the panel opens.
    std::ofstream(module) << "rebuilt module";
    // Writing the file changed its time, so it is put back to the stored one. Only the size now
    // differs: 14 bytes instead of 6.
    setModified(1700000100);
    actions.state = true;
    finder->offerFinderRestartIfUpdated();
    EXPECT_TRUE(state.suggestFinderRestart.get());
    // Counts kWantsPanelOpen, which had not been posted by any of the quieter calls above.
    EXPECT_EQ(opened, 1);
}

TEST_F(FinderExtensionTest, RestartAsksNautilusToQuitAndTurnOnWritesTheEntriesAgain) {
    finder->restartFinder();
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].program, "/usr/bin/nautilus");
    EXPECT_EQ(processes.starts[0].arguments, (std::vector<std::string>{"-q"}));
    // A start that fails must not throw out of restartFinder(); the test simply goes on after it.
    processes.startFails = true;
    finder->restartFinder();

    actions.state = false;
    finder->refreshFinderExtension();
    EXPECT_TRUE(state.finderExtensionOff.get());
    finder->turnOnFinderExtension();
    EXPECT_EQ(actions.turnOns, 1);
    EXPECT_FALSE(state.finderExtensionOff.get());
    EXPECT_NE(logText().find("turned the file-manager entries on (exit 0)"), std::string::npos);
}

// An ofstream does not make folders, so the parents are created first. Returning the path lets the
// call sit inside the stream's constructor.
std::filesystem::path writable(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    return path;
}

// A plain struct and not a test fixture, so that a test can make a fresh one for each round of a
// loop.
struct ActionsFixture {
    TempHome home;
    std::filesystem::path data = home.path() / "share";
    std::filesystem::path config = home.path() / "config";
    // The apostrophe, spaces, double quotes and dollar sign each need quoting in a shell script or
    // a desktop file. Only the written text is checked, so the file need not exist.
    std::filesystem::path helper = "/opt/It's \"Ombrix\" $HOME/PlugIns/OMXFinder";
    std::filesystem::path module = home.path() / "Ombrix" / "PlugIns" / "libomxfinder-nautilus.so";
    // The place where the extension is looked up. It counts as ours when it is a link to module.
    std::filesystem::path installed = home.path() / "extensions" / "libomxfinder-nautilus.so";
    FakeProcesses processes;
    // What gsettings prints for Nemo's list of turned-off actions; none: no such schema.
    std::optional<std::string> nemoDisabled = "@as []\n";
    // Each list written with "gsettings set", in order.
    std::vector<std::string> nemoSets;

    ActionsFixture() {
        // Plays gsettings for this one key and answers none to everything else. The lambda keeps a
        // pointer to this fixture, so the fixture must not be copied or moved.
        processes.runAnswer =
            [this](const FakeProcesses::Call& call) -> std::optional<ProcessOutput> {
            // The size is checked before arguments 1 and 2 are read.
            if (call.program != "/usr/bin/gsettings" || call.arguments.size() < 3 ||
                call.arguments[1] != "org.nemo.plugins" ||
                call.arguments[2] != "disabled-actions") {
                return std::nullopt;
            }
            if (call.arguments[0] == "set") {
                nemoSets.push_back(call.arguments.at(3));
                // Remembers the value with a line end, so the next "get" prints what was set, as
                // the real program does.
                nemoDisabled = call.arguments.at(3) + "\n";
                return ProcessOutput{0, ""};
            }
            if (!nemoDisabled) return ProcessOutput{1, ""};
            return ProcessOutput{0, *nemoDisabled};
        };
    }

    // Another helper path plays the part of a second application folder over the same files. The
    // result points to processes, so the fixture must outlive it.
    UserFileManagerActions actions(std::filesystem::path forHelper = {}) {
        return UserFileManagerActions({.dataFolder = data,
                                       .configFolder = config,
                                       .helper = forHelper.empty() ? helper : forHelper,
                                       .nautilusModule = module,
                                       .installedNautilusModule = installed,
                                       .processes = &processes});
    }
    std::filesystem::path script() const {
        return data / "nautilus" / "scripts" / "Send with Ombrix";
    }
    std::filesystem::path nemo() const {
        return data / "nemo" / "actions" / "ombrix-send.nemo_action";
    }
    std::filesystem::path service() const {
        return data / "kio" / "servicemenus" / "ombrix-send.desktop";
    }
};

TEST(UserFileManagerActions, WrittenEntriesAreOnAndRunTheHelperWithTheSelection) {
    ActionsFixture f;
    auto actions = f.actions();
    // Nothing has been written yet, which is none and not false.
    EXPECT_EQ(actions.enabled(), std::nullopt);
    ASSERT_TRUE(actions.write());
    EXPECT_EQ(actions.enabled(), true);

    // Inside single quotes the shell expands nothing, so $HOME stays as it is. The apostrophe
    // cannot stand there: the quote is closed, \' is added and the quote opens again, which gives
    // 'It'\''s.
    EXPECT_EQ(readAll(f.script()),
              "#!/bin/sh\nexec '/opt/It'\\''s \"Ombrix\" $HOME/PlugIns/OMXFinder' "
              "--nautilus-script \"$@\"\n");
    const auto nemo = readAll(f.nemo());
    EXPECT_NE(nemo.find("\nExec=\"/opt/It's \\\\\"Ombrix\\\\\" \\\\$HOME/PlugIns/OMXFinder\" %F\n"),
              std::string::npos)
        << nemo;
    EXPECT_NE(readAll(f.service()).find("[Desktop Action ombrixSend]\n"), std::string::npos);

    // Another application folder's entries are not ours.
    EXPECT_EQ(f.actions("/elsewhere/OMXFinder").enabled(), std::nullopt);
    // Entries of an earlier version (a script without the option) are written again.
    std::ofstream(f.script())
        << "#!/bin/sh\nexec '/opt/It'\\''s \"Ombrix\" $HOME/PlugIns/OMXFinder' \"$@\"\n";
    EXPECT_EQ(actions.enabled(), std::nullopt);
}

// Each file manager's own switch, and what Turn On does with it.
TEST(UserFileManagerActions, EachFileManagersOwnSwitchTurnsItOffAndTurnOnClearsIt) {
    // A name for the failure message and a step that switches off one file manager's entry in that
    // manager's own way.
    struct Case {
        const char* name;
        std::function<void(ActionsFixture&)> turnOff;
    };
    const std::vector<Case> cases = {
        {"script without its run bit",
         [](ActionsFixture& f) { ::chmod(f.script().c_str(), 0644); }},
        {"Nemo action Active=false",
         [](ActionsFixture& f) {
             auto text = readAll(f.nemo());
             // Replacing zero characters inserts the line before the first "Name=", so it lands in
             // the middle of the entry and not at its end, as in the next case.
             text.replace(text.find("Name="), 0, "Active=false\n");
             std::ofstream(f.nemo()) << text;
         }},
        {"Nemo action Active = False",
         [](ActionsFixture& f) { std::ofstream(f.nemo(), std::ios::app) << "Active = False\n"; }},
        {"Nemo's list of disabled actions",
         [](ActionsFixture& f) {
             f.nemoDisabled = "['other.nemo_action', 'ombrix-send.nemo_action']\n";
         }},
        {"Dolphin's Show list",
         [](ActionsFixture& f) {
             std::ofstream(writable(f.config / "kservicemenurc"))
                 << "[Show]\nother=false\nombrixSend=false\n";
         }},
        {"Dolphin service menu Hidden=true",
         [](ActionsFixture& f) { std::ofstream(f.service(), std::ios::app) << "Hidden=true\n"; }},
    };
    // A new fixture each time means exactly one switch is off, which shows that a single one is
    // enough to make enabled() false.
    for (const auto& c : cases) {
        ActionsFixture f;
        auto actions = f.actions();
        ASSERT_TRUE(actions.write());
        c.turnOff(f);
        // False and not none: the entries are all there, so the user gets the prompt instead of a
        // silent rewrite.
        EXPECT_EQ(actions.enabled(), false) << c.name;
        EXPECT_TRUE(actions.turnOn()) << c.name;
        EXPECT_EQ(actions.enabled(), true) << c.name;
    }

    // Turn On keeps the user's other choices.
    ActionsFixture f;
    auto actions = f.actions();
    ASSERT_TRUE(actions.write());
    // The third name contains an apostrophe, so the list cannot be split at quotes alone, and the
    // name has to be escaped again when it is written back.
    f.nemoDisabled = "['other.nemo_action', 'ombrix-send.nemo_action', 'it\\'s.nemo_action']\n";
    std::ofstream(writable(f.config / "kservicemenurc"))
        << "[Show]\nother=false\nombrixSend=false\n";
    ASSERT_TRUE(actions.turnOn());
    // There is one write, with only our own action gone and the order of the others kept.
    EXPECT_EQ(f.nemoSets,
              (std::vector<std::string>{"['other.nemo_action', 'it\\'s.nemo_action']"}));
    // Our line is set to true where it stands, and the other service's false is untouched.
    EXPECT_EQ(readAll(f.config / "kservicemenurc"), "[Show]\nother=false\nombrixSend=true\n");
    // Without Nemo's settings there is no list to read.
    f.nemoDisabled.reset();
    EXPECT_EQ(actions.enabled(), true);
}

TEST(UserFileManagerActions, WhileTheExtensionIsInstalledNautilusGetsNoScript) {
    ActionsFixture f;
    auto actions = f.actions();
    ASSERT_TRUE(actions.write());
    ASSERT_TRUE(std::filesystem::exists(f.script()));
    EXPECT_EQ(actions.loadedNautilusModule(), std::nullopt);

    std::ofstream(writable(f.module)) << "module";
    std::filesystem::create_directories(f.installed.parent_path());
    std::filesystem::create_symlink(f.module, f.installed);
    // The answer is the application's own module and not the link through which it was found.
    EXPECT_EQ(actions.loadedNautilusModule(), f.module);
    // The script left from before shows a second item: it goes with the next write.
    EXPECT_EQ(actions.enabled(), std::nullopt);
    ASSERT_TRUE(actions.write());
    EXPECT_FALSE(std::filesystem::exists(f.script()));
    EXPECT_EQ(actions.enabled(), true);

    // A script that is not ours stays.
    std::ofstream(f.script()) << "#!/bin/sh\necho mine\n";
    // Only a script recognised as ours may be removed, even while the extension makes a script
    // unnecessary.
    ASSERT_TRUE(actions.write());
    EXPECT_TRUE(std::filesystem::exists(f.script()));

    // An extension of another application folder does not stand in for the script.
    std::filesystem::remove(f.installed);
    // A regular file in the same place, not a link to our module, so it is not reported as loaded.
    std::ofstream(f.installed) << "another";
    EXPECT_EQ(actions.loadedNautilusModule(), std::nullopt);
}

// Nemo's own list, through the real gsettings and Nemo's installed schema, kept in a key file
// of the test's own.
TEST(UserFileManagerActions, NemosListOfDisabledActionsThroughGsettings) {
    PosixProcesses processes;
    const auto schemas = processes.run("/usr/bin/gsettings", {"list-schemas"});
    // The line end in the search text keeps a longer schema name that starts the same from
    // matching.
    if (!schemas || schemas->standardOutput.find("org.nemo.plugins\n") == std::string::npos) {
        GTEST_SKIP() << "Nemo's settings schema is not installed";
    }
    // Only the folders of the fixture are used here. The variables set next are inherited by
    // gsettings, and its keyfile backend stores below XDG_CONFIG_HOME, so the settings of the user
    // running the test stay as they are.
    ActionsFixture f;
    ::setenv("XDG_CONFIG_HOME", f.config.c_str(), 1);
    ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
    // Gives "failed" both when the program did not run and when it exited with an error; no
    // printed list looks like that.
    const auto gsettings = [&](std::vector<std::string> arguments) {
        const auto out = processes.run("/usr/bin/gsettings", arguments);
        return out && out->exitStatus == 0 ? out->standardOutput : std::string("failed");
    };
    auto actions = UserFileManagerActions({.dataFolder = f.data,
                                           .configFolder = f.config,
                                           .helper = f.helper,
                                           .nautilusModule = {},
                                           .installedNautilusModule = {},
                                           .processes = &processes});
    ASSERT_TRUE(actions.write());
    EXPECT_EQ(actions.enabled(), true);
    ASSERT_NE(gsettings({"set", "org.nemo.plugins", "disabled-actions",
                         "['mine.nemo_action', 'ombrix-send.nemo_action']"}),
              "failed");
    EXPECT_EQ(actions.enabled(), false);
    ASSERT_TRUE(actions.turnOn());
    // The real program has to accept the rewritten list and print it back with only the other
    // action in it.
    EXPECT_EQ(gsettings({"get", "org.nemo.plugins", "disabled-actions"}), "['mine.nemo_action']\n");
    EXPECT_EQ(actions.enabled(), true);
}

}  // namespace
}  // namespace omx::test
