// The update the development engine offers when its environment names an archive and a build.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LineClient.h"
#include "engine/Decode.h"
#include "engine/UpdateInfo.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using nlohmann::json;

// Runs a development engine as a child process in a temporary home and talks to it over its
// socket. Tests that expect a working engine go through answers(); the one that expects a refusal
// to start makes its own processes and leaves engine_ empty.
class UpdateCommandsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The pointer is null when a test did not call answers(). A live engine is asked to end
        // and waited for here, so it is gone before the temporary home is removed.
        if (engine_ && engine_->running()) {
            engine_->signal(SIGTERM);
            EXPECT_TRUE(engine_->waitExit());
        }
    }

    // The results of "update_status" and "update_check", in that order.
    std::vector<json> answers(std::vector<std::string> environment) {
        engine_ = std::make_unique<EngineProcess>(std::vector<std::string>{"omx", "daemon"},
                                                  std::move(environment));
        // EXPECT is used throughout because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(engine_->waitListening(home_.socketPath())) << engine_->standardError();
        LineClient client(home_.socketPath());
        // Has to be read before the first request, since the engine speaks first on a new
        // connection.
        EXPECT_TRUE(client.readJson());  // the greeting
        std::vector<json> results;
        int reqId = 0;
        for (const char* command : {"update_status", "update_check"}) {
            const auto reply = client.request(command, ++reqId);
            EXPECT_TRUE(reply && reply->value("ok", false)) << command;
            // A failed reply still adds a null entry, so the result holds two elements and the
            // callers may index it even after a failure.
            results.push_back(reply ? reply->value("result", json()) : json());
        }
        return results;
    }

    // Declared before engine_ so that it is destroyed after it; the process must not lose its
    // folder while its object still exists.
    TempHome home_;
    std::unique_ptr<EngineProcess> engine_;
};

TEST_F(UpdateCommandsTest, OffersTheNamedArchiveAsReady) {
    const std::string archive = (home_.path() / "update.zip").string();
    // The archive is named but not created, so the offer must not depend on the file being there.
    // The build arrives as text and has to come back as the number 42. Whole objects are compared,
    // so no key for a version or notes may appear when none was given.
    const json ready = {
        {"state", "ready"}, {"current", OMX_TEST_BUILD_NUMBER}, {"build", 42}, {"file", archive}};
    const auto results = answers({"OMX_DEV_UPDATE_ARCHIVE=" + archive, "OMX_DEV_UPDATE_BUILD=42"});
    EXPECT_EQ(results, (std::vector<json>{ready, ready}));
    const auto decoded = decode<UpdateInfo>(results[0]);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->file, archive);
    EXPECT_EQ(decoded->build, 42);
}

TEST_F(UpdateCommandsTest, TheOfferCarriesItsVersionAndReleaseNotesWhenGiven) {
    // The notes contain an ampersand and tags on purpose: they must arrive as written, neither
    // escaped nor stripped.
    const auto results = answers({"OMX_DEV_UPDATE_ARCHIVE=/tmp/update.zip",
                                  "OMX_DEV_UPDATE_BUILD=42", "OMX_DEV_UPDATE_VERSION=2.1.0",
                                  "OMX_DEV_UPDATE_NOTES=Faster resumes & <b>fixes</b>"});
    const auto decoded = decode<UpdateInfo>(results[1]);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->version, "2.1.0");
    EXPECT_EQ(decoded->notes, "Faster resumes & <b>fixes</b>");
}

TEST_F(UpdateCommandsTest, RelativeArchiveIsNamedFromTheEnginesFolder) {
    const auto results =
        answers({"OMX_DEV_UPDATE_ARCHIVE=out/update.zip", "OMX_DEV_UPDATE_BUILD=7"});
    // The child shares the working directory of the test, so "out/update.zip" must come back as
    // that directory followed by out/update.zip. A missing key gives an empty text and fails the
    // comparison instead of throwing.
    EXPECT_EQ(results[1].value("file", ""),
              (std::filesystem::current_path() / "out" / "update.zip").string());
}

TEST_F(UpdateCommandsTest, WithoutAnOfferUpdatesAreDisabled) {
    // Without an offer there is just the state and the running build; a "build" or "file" key
    // would break the equality.
    const json disabled = {{"state", "disabled"}, {"current", OMX_TEST_BUILD_NUMBER}};
    EXPECT_EQ(answers({}), (std::vector<json>{disabled, disabled}));
}

TEST_F(UpdateCommandsTest, AnOfferItCannotReadStopsItBeforeTheSocket) {
    // The archive and the build are required together, and the build must be a number above zero.
    // The rows leave out one, then the other, then give a word and a zero.
    const std::vector<std::vector<std::string>> offers{
        {"OMX_DEV_UPDATE_ARCHIVE=/tmp/update.zip"},
        {"OMX_DEV_UPDATE_BUILD=42"},
        {"OMX_DEV_UPDATE_ARCHIVE=/tmp/update.zip", "OMX_DEV_UPDATE_BUILD=forty-two"},
        {"OMX_DEV_UPDATE_ARCHIVE=/tmp/update.zip", "OMX_DEV_UPDATE_BUILD=0"},
    };
    for (const auto& offer : offers) {
        // Started directly, because answers() would wait for a socket that must not appear.
        EngineProcess engine({"omx", "daemon"}, offer);
        const auto exit = engine.waitExit();
        ASSERT_TRUE(exit) << offer.back();
        EXPECT_EQ(exit->code, 1) << offer.back();
        // The message has to name the variable at fault, at least by its common prefix, so that a
        // wrong setup can be found from the output.
        EXPECT_NE(engine.standardError().find("OMX_DEV_UPDATE_"), std::string::npos)
            << engine.standardError();
        // symlink_status does not follow links, so even a link with no target would count as
        // something left at the socket's path.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home_.socketPath())));
    }
}

}  // namespace
}  // namespace omx::test
