// The development engine's update offer, installed from the update card into a throw-away
// copy: a build signed and released with throw-away keys, staged and checked by the copy's own
// helper, then swapped in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "engine/ControlClient.h"
#include "install/BundleSignature.h"
#include "kit/qt/StyledButton.h"
#include "panel/qt/UpdateCard.h"
#include "platform/Processes.h"
#include "store/EngineLink.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/qt/PanelHarness.h"
#include "update/TestFolders.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A pid that is no process any more.
pid_t endedPid() {
    // The child ends at once through _exit, which skips the exit handlers and buffered output it
    // shares with the test process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // waitpid has reaped the child by now, so the number names no zombie either.
    return child;
}

TEST(UpdateInstall, TheOfferedBuildInstallsFromTheCardIntoAThrowAwayCopy) {
    TempHome home;
    const fs::path apps = home.path() / "Apps";
    const fs::path copy = apps / "Ombrix";
    // The developer key signs both the copy and the new build. The release key signs only the new
    // build, and its public half stands in the Info of both as a trusted release key.
    const SigningKey developer = BundleSignature::generateKey();
    const SigningKey release = BundleSignature::generateKey();
    const auto info = [&](const char* build) {
        return Json{{"CFBundleIdentifier", kIdentifier},
                    {"CFBundleVersion", build},
                    {"CFBundleShortVersionString", "2.1.0"},
                    {"OMXTrustedReleaseKeys", {BundleSignature::hex(release.publicKey)}}};
    };
    makeApplicationFolder(copy, info("41"));
    ASSERT_FALSE(BundleSignature::sign(copy, developer));
    addStageHelper(copy);
    const fs::path built = home.path() / "work" / "Ombrix";
    makeApplicationFolder(built, info("42"));
    // This marker exists only in build 42, so finding it in the copy later proves the swap took
    // place. It is written before the signing and zipping, so the archive holds it.
    writeFile(built / "only-in-42", "new");
    ASSERT_FALSE(BundleSignature::sign(built, developer));
    ASSERT_FALSE(BundleSignature::addReleaseSignature(built, release));
    const fs::path zip = home.path() / "work" / "Ombrix-2.1.0.zip";
    writeZip(zip, entriesOf(built, "Ombrix"));

    EngineProcess engine(
        {"omx", "daemon"},
        {"OMX_DEV_DEMO=1", "OMX_DEV_TICK_MS=60000", "OMX_DEV_UPDATE_ARCHIVE=" + zip.string(),
         "OMX_DEV_UPDATE_BUILD=42", "OMX_DEV_UPDATE_VERSION=2.1.0",
         "OMX_DEV_UPDATE_NOTES=Faster resumes & <b>fixes</b>"});
    ASSERT_TRUE(engine.waitListening(home.socketPath())) << engine.standardError();

    // clientLink receives this empty pointer, and the test stops the client through it at the end.
    std::shared_ptr<ControlClient> client;
    PanelHarness h(PanelHarness::clientLink(home.socketPath(), client), copy);
    h.build();
    // The card is looked up anew at each use, so no pointer is held across a settle. It can be
    // null before the offer arrives, which is why the wait below tests it first.
    const auto card = [&] { return static_cast<UpdateCard*>(h.view().listWidget("updateCard")); };
    ASSERT_TRUE(h.clock.runUntil([&] {
        h.settle();
        return card() && card()->model().variant == UpdateVariant::ready;
    }));
    EXPECT_EQ(card()->model().headline, "Version 2.1.0 is ready. Update now?");
    EXPECT_EQ(card()->model().notes, "Faster resumes & <b>fixes</b>");

    card()->button("Update now")->click();
    h.settle();
    EXPECT_EQ(card()->model().variant, UpdateVariant::installing);
    // The whole installation is one background job. Until it is run here the card stays at
    // installing, and the settle after it brings in the result.
    ASSERT_EQ(h.background.runAll(), 1u);
    h.settle();
    // The stage lies beside the copy, in a hidden folder named after the build number.
    const fs::path staged = apps / ".Ombrix-update-42" / "Ombrix";
    ASSERT_EQ(h.store->updates().pendingStage, staged.string())
        << h.store->updates().note.get().value_or("");
    EXPECT_TRUE(BundleSignature::isValid(staged));
    EXPECT_EQ(h.shell->quitRequests, 1);

    // At quit the swap starts; here it runs for a copy that has already ended.
    h.store->runPendingUpdateSwap();
    // The harness only records the start, so nothing has run yet and the arguments can still be
    // changed.
    ASSERT_EQ(h.processes.starts.size(), 1u);
    auto arguments = h.processes.starts[0].arguments;
    // Only the PID= argument is exchanged, for that of an ended process. The program and the other
    // arguments run as recorded.
    for (auto& argument : arguments) {
        if (argument.starts_with("PID=")) argument = "PID=" + std::to_string(endedPid());
    }
    PosixProcesses real;
    ASSERT_TRUE(real.startDetached(h.processes.starts[0].program, arguments));
    // A detached start gives no exit to wait for, so the test polls for the marker file.
    ASSERT_TRUE(h.clock.runUntil([&] { return fs::exists(copy / "only-in-42"); }));
    EXPECT_EQ(Json::parse(readFile(copy / "Info.json"))["CFBundleVersion"], "42");
    EXPECT_TRUE(BundleSignature::isValid(copy));

    client->stop();
    engine.signal(SIGTERM);
    EXPECT_TRUE(engine.waitExit());
}

}  // namespace
}  // namespace omx::test
