// The swap script, run for real on folders of stand-ins once a stand-in for the application
// has ended; and the checks made before it is started.
#include <gtest/gtest.h>

#include <csignal>

#include "TestFolders.h"
#include "install/BundleSignature.h"
#include "install/SelfUpdate.h"
#include "platform/Processes.h"
#include "support/ChildProcess.h"
#include "support/FakeProcesses.h"
#include "support/FakeScheduler.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// OLD and NEW hold a stand-in program that, started again, writes which copy it is to the
// marker file. NEW also carries the real verifier and a signature.
class SwapScript : public ::testing::Test {
protected:
    void SetUp() override {
        makeCopy(oldApp, "old");
        ASSERT_FALSE(BundleSignature::sign(oldApp, key));
    }

    void makeCopy(const fs::path& app, const std::string& label) {
        makeApplicationFolder(app, {{"CFBundleIdentifier", kIdentifier}});
        const std::string marker = (home.path() / "relaunched").string();
        writeFile(app / "OMXPanel",
                  "#!/bin/sh\necho " + label + " > '" + marker + ".part' && mv '" + marker +
                      ".part' '" + marker + "'\n",
                  0755);
        writeFile(app / ("only-in-" + label), label);
    }

    void stageNew(const fs::path& stage) {
        newApp = stage / "Ombrix";
        makeCopy(newApp, "new");
        fs::copy_file(OMX_TEST_VERIFIER, newApp / "Resources" / "omx-verify");
        ASSERT_FALSE(BundleSignature::sign(newApp, key));
    }

    // Starts the script for a running stand-in, lets the stand-in end and waits for the
    // relaunch; answers which copy was started again.
    std::string swap(bool inPlace, const std::function<void()>& whileWaiting = nullptr) {
        ChildProcess application("/bin/sleep", {"sleep", "60"});
        EXPECT_TRUE(application.started());
        PosixProcesses processes;
        EXPECT_TRUE(SelfUpdate::spawnSwapHelper(processes, application.pid(), oldApp.string(),
                                                newApp.string(), inPlace, kIdentifier));
        // Nothing is swapped while the application runs.
        EXPECT_TRUE(fs::exists(oldApp / "only-in-old"));
        if (whileWaiting) whileWaiting();
        application.signal(SIGTERM);
        application.waitExit();
        FakeScheduler poll;
        const auto marker = home.path() / "relaunched";
        if (!poll.runUntil([&] { return fs::exists(marker); }, std::chrono::seconds(30))) {
            return "nothing";
        }
        auto label = readFile(marker);
        if (!label.empty() && label.back() == '\n') label.pop_back();
        return label;
    }

    TempHome home;
    fs::path apps = home.path() / "Apps";
    fs::path oldApp = apps / "Ombrix";
    fs::path newApp;
    SigningKey key = BundleSignature::generateKey();
};

TEST_F(SwapScript, SwapsByMovesAndStartsTheNewCopy) {
    stageNew(apps / ".Ombrix-update-7");
    EXPECT_EQ(swap(false), "new");
    EXPECT_TRUE(fs::exists(oldApp / "only-in-new"));
    EXPECT_FALSE(fs::exists(oldApp / "only-in-old"));
    EXPECT_EQ(namesIn(apps), std::vector<std::string>{"Ombrix"});
}

TEST_F(SwapScript, PutsTheOldCopyBackWhenAMoveFails) {
    stageNew(apps / ".Ombrix-update-7");
    // The new copy is gone by the time the application has ended: the second move fails.
    EXPECT_EQ(swap(false, [&] { fs::remove_all(newApp); }), "old");
    EXPECT_TRUE(fs::exists(oldApp / "only-in-old"));
    EXPECT_TRUE(BundleSignature::isValid(oldApp));
    EXPECT_EQ(namesIn(apps), std::vector<std::string>{"Ombrix"});
}

TEST_F(SwapScript, SwapsInPlaceWhenTheNewContentsPassTheCheck) {
    const auto stage = home.path() / "data" / "Ombrix" / ".Ombrix-update-7";
    stageNew(stage);
    EXPECT_EQ(swap(true), "new");
    EXPECT_TRUE(fs::exists(oldApp / "only-in-new"));
    EXPECT_FALSE(fs::exists(oldApp / "only-in-old"));
    EXPECT_TRUE(BundleSignature::isValid(oldApp));
    EXPECT_FALSE(fs::exists(stage));
    EXPECT_EQ(namesIn(apps), std::vector<std::string>{"Ombrix"});
}

TEST_F(SwapScript, RestoresTheOldContentsWhenTheCheckFailsInPlace) {
    const auto stage = home.path() / "data" / "Ombrix" / ".Ombrix-update-7";
    stageNew(stage);
    // Changed after signing: OLD fails the check once it holds these contents.
    writeFile(newApp / "only-in-new", "wen");
    EXPECT_EQ(swap(true), "old");
    EXPECT_TRUE(fs::exists(oldApp / "only-in-old"));
    EXPECT_FALSE(fs::exists(oldApp / "only-in-new"));
    EXPECT_TRUE(BundleSignature::isValid(oldApp));
    EXPECT_FALSE(fs::exists(stage));
}

struct PreSpawnCase {
    std::string name;
    std::function<void(fs::path& oldApp, fs::path& newApp, const fs::path& home)> change;
};

TEST_F(SwapScript, StartsOnlyForAnOmbrixFolderAndAStagedCopy) {
    stageNew(apps / ".Ombrix-update-7");
    FakeProcesses processes;
    ASSERT_TRUE(SelfUpdate::spawnSwapHelper(processes, 321, oldApp.string(), newApp.string(), false,
                                            kIdentifier));
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].program, "/usr/bin/env");
    EXPECT_EQ(processes.starts[0].arguments,
              (std::vector<std::string>{"-i", "PID=321", "OLD=" + oldApp.string(),
                                        "NEW=" + newApp.string(), "PATH=/usr/bin:/bin", "/bin/sh",
                                        "-c", SelfUpdate::swapScript(false)}));

    const std::vector<PreSpawnCase> refused = {
        {"relative OLD", [](auto& o, auto&, auto&) { o = o.lexically_relative("/"); }},
        {"OLD with a dot-dot", [](auto& o, auto&, auto&) { o = o / ".." / "Ombrix"; }},
        {"OLD missing", [](auto& o, auto&, auto& h) { o = h / "Missing"; }},
        {"OLD not Ombrix",
         [](auto& o, auto&, auto&) {
             writeFile(o / "Info.json", json{{"CFBundleIdentifier", "com.example"}}.dump());
         }},
        {"OLD a link to Ombrix",
         [](auto& o, auto&, auto& h) {
             fs::create_symlink(o, h / "Link");
             o = h / "Link";
         }},
        {"OLD inside the stage", [](auto& o, auto& n, auto&) { o = n; }},
        {"OLD holding the stage",
         [](auto& o, auto& n, auto&) {
             o = n.parent_path().parent_path();
             writeFile(o / "Info.json", json{{"CFBundleIdentifier", kIdentifier}}.dump());
         }},
        {"NEW not in a stage folder",
         [](auto&, auto& n, auto& h) {
             fs::rename(n.parent_path(), h / "elsewhere");
             n = h / "elsewhere" / "Ombrix";
         }},
        {"NEW missing", [](auto&, auto& n, auto&) { fs::remove_all(n); }},
        {"NEW named like the backup",
         [](auto&, auto& n, auto&) {
             fs::rename(n, n.parent_path() / "previous.app");
             n = n.parent_path() / "previous.app";
         }},
    };
    const fs::path pristine = home.path() / "pristine";
    fs::copy(apps, pristine, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    for (const auto& [name, change] : refused) {
        SCOPED_TRACE(name);
        fs::remove_all(apps);
        fs::remove_all(home.path() / "elsewhere");
        fs::remove(home.path() / "Link");
        fs::copy(pristine, apps, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        auto oldPath = oldApp;
        auto newPath = newApp;
        change(oldPath, newPath, home.path());
        FakeProcesses none;
        EXPECT_FALSE(SelfUpdate::spawnSwapHelper(none, 321, oldPath.string(), newPath.string(),
                                                 false, kIdentifier));
        EXPECT_TRUE(none.starts.empty());
    }
    FakeProcesses none;
    EXPECT_FALSE(SelfUpdate::spawnSwapHelper(none, 321, oldApp.string(), newApp.string(), false,
                                             std::nullopt));
    EXPECT_TRUE(none.starts.empty());
}

}  // namespace
}  // namespace omx::test
