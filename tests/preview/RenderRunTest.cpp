// Runs the application in its render mode, as CI does, and compares the pictures with the
// reference renders committed under tests/preview/reference.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "ImageCompare.h"
#include "kit/PanelMetrics.h"
#include "preview/LayoutPreview.h"
#include "support/ChildProcess.h"
#include "support/FakeScheduler.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

// The test has to be started with OMX_TEST_APP_DIR set; without it the path is empty. The null
// check comes first because a std::string cannot be built from a null pointer.
std::string application() {
    const char* appDir = std::getenv("OMX_TEST_APP_DIR");
    return appDir ? std::string(appDir) + "/OMXPanel" : "";
}

// Bare file names in a set, so two folders compare equal whatever order the disk lists them in.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Some of the watched folders are never created by the test, so a missing one counts as untouched
// just like an empty one.
bool emptyOrAbsent(const fs::path& folder) {
    std::error_code error;
    return !fs::exists(folder, error) || fs::is_empty(folder, error);
}

// A home where everything the application could touch is watched: an engine listens on its
// socket, the engine start would run a script that leaves a mark, and its settings, runtime
// and data folders start empty.
struct WatchedHome {
    WatchedHome() : engine(home.socketPath()) {
        // The engine listens before any application is started, so even the earliest connection is
        // counted.
        EXPECT_TRUE(engine.listen());
        script = home.path() / "engine.sh";
        // The unnamed stream is closed at the end of this statement, so the script is complete
        // before it is made executable.
        std::ofstream(script) << "#!/bin/sh\ntouch '" << (home.path() / "started").string()
                              << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        fs::create_directory(home.path() / "run");
        // A runtime folder is expected to be open to its owner alone.
        fs::permissions(home.path() / "run", fs::perms::owner_all);
    }

    // The render variables start empty, which counts as not set, so a test switches on only what
    // it passes in extra.
    std::vector<std::string> environment(std::vector<std::string> extra) const {
        std::vector<std::string> all{"HOME=" + home.path().string(),
                                     "XDG_RUNTIME_DIR=" + (home.path() / "run").string(),
                                     "XDG_DATA_HOME=" + (home.path() / "share").string(),
                                     "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
                                     "OMX_CLI=" + script.string(),
                                     "OMX_RENDER_DIR=",
                                     "OMX_RENDER_SCREEN_HEIGHT=",
                                     "OMX_RENDER_ONLY="};
        // A later entry replaces an earlier one of the same name.
        for (auto& entry : extra) {
            // The name keeps its '=', so a variable whose name merely begins the same way is not
            // removed. Each entry must contain one: without it the name would be empty and match
            // the whole list.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(all, [&](const std::string& e) { return e.starts_with(name); });
            all.push_back(std::move(entry));
        }
        return all;
    }

    // Call it after the render has exited, since it looks at the traces only once. Each line
    // covers another side effect that a normal start may have.
    void expectUntouched() const {
        EXPECT_EQ(engine.acceptedCount(), 0u) << "the render run reached the engine";
        EXPECT_FALSE(fs::exists(home.path() / "started")) << "the render run started the engine";
        EXPECT_TRUE(emptyOrAbsent(home.path() / "config")) << "the render run wrote settings";
        EXPECT_TRUE(emptyOrAbsent(home.path() / "run")) << "the render run took the instance lock";
        EXPECT_TRUE(emptyOrAbsent(home.path() / "share")) << "the render run registered itself";
        EXPECT_FALSE(fs::exists(home.path() / ".omx" / "panel.log")) << "the render run logged";
    }

    // Declared before engine, which is built from a path inside it. Members are built in this
    // order and destroyed in reverse, so the home outlasts the engine.
    TempHome home;
    ScriptedEngine engine;
    fs::path script;
};

// Runs the render into a fresh folder of the build tree; the exit code, or none.
std::optional<int> renderInto(const WatchedHome& watched, const fs::path& folder,
                              std::vector<std::string> extra) {
    std::error_code error;
    // Pictures left from an earlier run would otherwise be taken for this run's output.
    fs::remove_all(folder, error);
    // Added last, so it also wins over a folder named in extra.
    extra.push_back("OMX_RENDER_DIR=" + folder.string());
    ChildProcess app(application(), {"OMXPanel"}, watched.environment(std::move(extra)));
    const auto exit = app.waitExit(std::chrono::seconds(90));
    // A run that is not over after 90 seconds gives no code, which fails the callers' comparison
    // with 0.
    if (!exit) return std::nullopt;
    // The caller sees only the number, so the application's own error text is reported here.
    if (exit->code != 0) ADD_FAILURE() << app.standardError();
    return exit->code;
}

const fs::path kOut = OMX_PREVIEW_OUT_DIR;
const fs::path kReference = OMX_PREVIEW_REFERENCE_DIR;

TEST(RenderRun, WritesEveryNamedPictureAtItsSizeAndMatchesTheReferences) {
    WatchedHome watched;
    const fs::path renders = kOut / "renders";
    const fs::path differences = kOut / "differences";
    ASSERT_EQ(renderInto(watched, renders, {"OMX_RENDER_SCREEN_HEIGHT=900"}), 0);

    std::set<std::string> expected;
    for (const auto& picture :
         LayoutPreview::pictures({renders.string(), std::nullopt, std::nullopt}))
        expected.insert(fs::path(picture.path).filename().string());
    // A set drops duplicates, so 80 entries also prove that no two pictures share a file name.
    ASSERT_EQ(expected.size(), 80u);
    // Equality catches stray files as well as missing ones.
    EXPECT_EQ(filesIn(renders), expected);

    std::error_code error;
    // Cleared now and made again only at the first mismatch, so whatever is in it belongs to this
    // run.
    fs::remove_all(differences, error);
    int failed = 0;
    for (const auto& picture :
         LayoutPreview::pictures({renders.string(), std::nullopt, std::nullopt})) {
        const std::string name = fs::path(picture.path).filename().string();
        // The 900 has to agree with the OMX_RENDER_SCREEN_HEIGHT given to the run above.
        const auto size = LayoutPreview::pixelSize(PanelMetrics::make(picture.level, 900.0));
        const QImage actual(QString::fromStdString(picture.path));
        EXPECT_EQ(actual.size(), QSize(size.width, size.height)) << name;
        const QImage reference(QString::fromStdString((kReference / name).string()));
        // Reported without stopping, so one run lists all the pictures that need attention.
        if (reference.isNull()) {
            ADD_FAILURE() << "no reference for " << name << "; make preview-references writes them";
            ++failed;
            continue;
        }
        const ImageDifference difference = compareImages(actual, reference);
        if (difference.matches()) continue;
        ++failed;
        fs::create_directories(differences);
        // With different sizes the comparison stops early and there is no difference picture to
        // save.
        if (difference.sameSize) {
            difference.picture.save(QString::fromStdString((differences / name).string()));
        }
        ADD_FAILURE() << name << " differs from its reference: " << difference.differing << " of "
                      << difference.pixels << " pixels"
                      << (difference.sameSize ? "" : " (another size)") << "; see "
                      << (differences / name).string();
    }
    EXPECT_EQ(failed, 0) << "after an intended change of the panel, make preview-references "
                            "writes new references; look at them before committing";
    watched.expectUntouched();
}

TEST(RenderRun, AFilterWritesOnlyItsScenarioAndAnUnknownOneNothing) {
    WatchedHome watched;
    const fs::path send = kOut / "only-send";
    ASSERT_EQ(renderInto(watched, send, {"OMX_RENDER_SCREEN_HEIGHT=900", "OMX_RENDER_ONLY=send"}),
              0);
    // The ten names are spelled out here instead of taken from LayoutPreview, so a mistake in its
    // naming shows up too.
    std::set<std::string> expected;
    for (const char* appearance : {"light", "dark"}) {
        for (const char* level : {"85", "100", "125", "150", "175"}) {
            expected.insert(std::string("send-") + appearance + "-" + level + ".png");
        }
    }
    EXPECT_EQ(filesIn(send), expected);

    // The folder and its parents are made even when no picture goes into it.
    const fs::path none = kOut / "only-unknown" / "deeper";
    // "Send" with a capital matches no scenario, yet the run still ends with code 0.
    ASSERT_EQ(renderInto(watched, none, {"OMX_RENDER_ONLY=Send"}), 0);
    EXPECT_TRUE(fs::is_directory(none));
    EXPECT_TRUE(filesIn(none).empty());
    watched.expectUntouched();
}

TEST(RenderRun, WithoutTheFolderTheApplicationStartsAsUsual) {
    WatchedHome watched;
    // The offscreen platform lets Qt run without a display. The other two render variables are set
    // to show that they do not start a render by themselves.
    ChildProcess app(application(), {"OMXPanel"},
                     watched.environment({"QT_QPA_PLATFORM=offscreen", "OMX_RENDER_ONLY=send",
                                          "OMX_RENDER_SCREEN_HEIGHT=900"}));
    // The folder is named empty, which counts as not named.
    FakeScheduler poll;
    // Reaching the engine is the sign of a usual start, the very thing expectUntouched rules out
    // for a render.
    EXPECT_TRUE(poll.runUntil([&] { return watched.engine.acceptedCount() > 0; }))
        << app.standardError();
    // A render run would have exited by itself.
    EXPECT_TRUE(app.running());
}

}  // namespace
}  // namespace omx::test
