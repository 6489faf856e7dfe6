/*
 * Checks two steps of passing a send URL to the desktop application: the order in which ways of
 * opening it are tried, and the search for the application that belongs to a plug-in's path. The
 * first test uses a fake opener that logs its calls, so the whole sequence is compared and an
 * extra or missing call fails. The second changes real files in a temporary home and asks again
 * after each change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/OpenPlan.h"
#include "support/TempHome.h"

namespace {

class RecordingOpener final : public omxfinder::Opener {
public:
    // Whether an application runs and takes the URL; one that starts takes it too.
    bool running = false;
    bool startFails = false;
    std::vector<std::string> calls;
    // Calls start only when nothing is running and passes its result on, so a failed start counts
    // as not delivered and the "default" entry is expected next. In the "loose build" case no
    // "start" entry is expected, so the callback has to report failure without reaching the
    // opener's start().
    bool deliver(const std::string& url, const std::function<bool()>& start) override {
        calls.push_back("deliver " + url);
        if (running) return true;
        return start();
    }
    bool start(const std::filesystem::path& application) override {
        calls.push_back("start " + application.string());
        return !startFails;
    }
    void launchDefault(const std::string& url) override { calls.push_back("default " + url); }
};

TEST(FinderOpenPlan, TheRunningApplicationFirstThenTheLocatedOneThenTheSchemesHandler) {
    const std::string url = "ombrix://send?path=/a";
    const std::string app = "/opt/Ombrix/OMXPanel";
    struct Case {
        const char* name;
        bool running;
        bool located;
        bool startFails;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"running", true, true, false, {"deliver " + url}},
        {"started", false, true, false, {"deliver " + url, "start " + app}},
        {"start fails", false, true, true, {"deliver " + url, "start " + app, "default " + url}},
        {"loose build", false, false, false, {"deliver " + url, "default " + url}},
        {"loose build, running", true, false, false, {"deliver " + url}},
    };
    for (const auto& c : cases) {
        RecordingOpener opener;
        opener.running = c.running;
        opener.startFails = c.startFails;
        omxfinder::openSendUrl(
            opener, c.located ? std::optional<std::filesystem::path>(app) : std::nullopt, url);
        EXPECT_EQ(opener.calls, c.calls) << c.name;
    }
}

TEST(FinderOpenPlan, TheApplicationIsTheOneBesideThePlugInsFolder) {
    omx::test::TempHome home;
    const auto app = home.path() / "Ombrix";
    std::filesystem::create_directories(app / "PlugIns");
    std::filesystem::create_directories(home.path() / "loose");
    EXPECT_EQ(omxfinder::containingApplication(app / "PlugIns" / "OMXFinder"), std::nullopt);
    std::ofstream(app / "OMXPanel") << "#!/bin/sh\n";
    // The file now exists but was created without execute permission, so it does not count as the
    // application yet. The chmod that follows is the only change before the lookup succeeds.
    EXPECT_EQ(omxfinder::containingApplication(app / "PlugIns" / "OMXFinder"), std::nullopt);
    ::chmod((app / "OMXPanel").c_str(), 0755);
    EXPECT_EQ(omxfinder::containingApplication(app / "PlugIns" / "OMXFinder"), app / "OMXPanel");
    std::ofstream(home.path() / "OMXPanel") << "";
    EXPECT_EQ(omxfinder::containingApplication(home.path() / "loose" / "OMXFinder"), std::nullopt);
}

}  // namespace
