#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/OpenPlan.h"
#include "support/TempHome.h"

namespace {

class RecordingOpener final : public omxfinder::Opener {
public:
    bool startFails = false;
    std::vector<std::string> calls;
    void launchWith(const std::filesystem::path& application, const std::string& url,
                    std::function<void(bool)> done) override {
        calls.push_back("app " + application.string() + " " + url);
        done(!startFails);
    }
    void launchDefault(const std::string& url) override { calls.push_back("default " + url); }
};

TEST(FinderOpenPlan, TheLocatedApplicationFirstTheSchemesHandlerOnceOtherwise) {
    const std::string url = "ombrix://send?path=/a";
    RecordingOpener located;
    omxfinder::openSendUrl(located, "/opt/Ombrix/OMXPanel", url);
    EXPECT_EQ(located.calls, (std::vector<std::string>{"app /opt/Ombrix/OMXPanel " + url}));

    RecordingOpener loose;
    omxfinder::openSendUrl(loose, std::nullopt, url);
    EXPECT_EQ(loose.calls, (std::vector<std::string>{"default " + url}));

    RecordingOpener failing;
    failing.startFails = true;
    omxfinder::openSendUrl(failing, "/opt/Ombrix/OMXPanel", url);
    EXPECT_EQ(failing.calls,
              (std::vector<std::string>{"app /opt/Ombrix/OMXPanel " + url, "default " + url}));
}

TEST(FinderOpenPlan, TheApplicationIsTheOneBesideThePlugInsFolder) {
    omx::test::TempHome home;
    const auto app = home.path() / "Ombrix";
    std::filesystem::create_directories(app / "PlugIns");
    std::filesystem::create_directories(home.path() / "loose");
    EXPECT_EQ(omxfinder::containingApplication(app / "PlugIns" / "OMXFinder"), std::nullopt);
    std::ofstream(app / "OMXPanel") << "#!/bin/sh\n";
    EXPECT_EQ(omxfinder::containingApplication(app / "PlugIns" / "OMXFinder"), std::nullopt);
    ::chmod((app / "OMXPanel").c_str(), 0755);
    EXPECT_EQ(omxfinder::containingApplication(app / "PlugIns" / "OMXFinder"), app / "OMXPanel");
    std::ofstream(home.path() / "OMXPanel") << "";
    EXPECT_EQ(omxfinder::containingApplication(home.path() / "loose" / "OMXFinder"), std::nullopt);
}

}  // namespace
