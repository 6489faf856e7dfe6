// The development engine: stands in for the real engine on "~/.omx/control.sock", so that the
// application can be run and tried without it. Started as "omx daemon", like the real one.
//
// Environment:
//   OMX_DEV_DEMO=1              starts signed in, with transfers, a scheduled send and requests;
//   OMX_DEV_QUESTIONS=1         adds a transfer at each question a row asks, scheduled sends in
//                               every state;
//   OMX_DEV_NOTICES=1           adds the account's notices: sign-in renewals, a standing review;
//   OMX_DEV_FIXTURES=<folder>   serves the snapshot's records from the record fixtures in that
//                               folder (tests/fixtures), replacing the demo's where both give one;
//   OMX_DEV_TICK_MS=<n>         milliseconds between two steps of progress (default 1000);
//   OMX_DEV_SERVICE_LEVEL=<n>   what "ping" answers as "serviceLevel" (default 22);
//   OMX_DEV_IGNORE_SIGTERM=1    ignores SIGTERM (SIGINT still stops it);
//   OMX_DEV_UPDATE_ARCHIVE=<zip>, OMX_DEV_UPDATE_BUILD=<n>, OMX_DEV_UPDATE_VERSION=<text>,
//   OMX_DEV_UPDATE_NOTES=<text> offer that archive as that build, ready to install.
// Besides the engine's commands it answers "dev_incoming_request", "dev_remote_collision" and
// their settling elsewhere (AlertCommands.h), to try the alert queue, and "dev_probe_request"
// (SharingCommands.h), to try an incoming connection test.
// Exit status: 0 after "shutdown", SIGTERM or SIGINT; 1 when it cannot serve (another
// listener on the socket, a folder or socket it cannot make, a fixture folder or file it
// cannot read, an option it cannot read); 2 for any other command line.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "CommandTable.h"
#include "ControlSocket.h"
#include "Engine.h"
#include "EveryCommand.h"
#include "Model.h"
#include "Paths.h"
#include "Server.h"
#include "SignalPipe.h"
#include "platform/Home.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The launcher finds engines by a command line that ends in "omx daemon".
bool isDaemonCommandLine(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "daemon") != 0) return false;
    const std::string_view program = argv[0];
    return program.size() >= 3 && program.substr(program.size() - 3) == "omx";
}

int fail(const std::string& message) {
    std::fprintf(stderr, "omx: %s\n", message.c_str());
    return kExitFailure;
}

bool enabled(const char* name) {
    const char* value = std::getenv(name);
    return value && std::string_view(value) == "1";
}

// A whole number from the environment within [low, high]; fallback when the variable is unset
// or empty, none when it holds anything else.
std::optional<std::int64_t> wholeNumber(const char* name, std::int64_t fallback, std::int64_t low,
                                        std::int64_t high) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(value, &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high) return std::nullopt;
    return number;
}

// OMX_DEV_UPDATE_ARCHIVE and OMX_DEV_UPDATE_BUILD offer that archive as that build; both or
// neither. A relative archive path is made absolute here: the application that opens it runs
// in another working folder.
bool offeredUpdate(omx::devengine::Model& model, std::string& error) {
    const char* archive = std::getenv("OMX_DEV_UPDATE_ARCHIVE");
    const bool hasArchive = archive && *archive;
    const char* buildText = std::getenv("OMX_DEV_UPDATE_BUILD");
    const bool hasBuild = buildText && *buildText;
    if (!hasArchive && !hasBuild) return true;
    if (!hasArchive || !hasBuild) {
        error = "OMX_DEV_UPDATE_ARCHIVE and OMX_DEV_UPDATE_BUILD must be set together";
        return false;
    }
    const auto build = wholeNumber("OMX_DEV_UPDATE_BUILD", 0, 1, INT64_MAX);
    if (!build) {
        error = "OMX_DEV_UPDATE_BUILD must be a whole number above 0";
        return false;
    }
    std::error_code code;
    const auto path = std::filesystem::absolute(archive, code);
    if (code) {
        error = "OMX_DEV_UPDATE_ARCHIVE: " + code.message();
        return false;
    }
    omx::devengine::UpdateOffer offer{path.lexically_normal().string(), *build, std::nullopt,
                                      std::nullopt};
    if (const char* version = std::getenv("OMX_DEV_UPDATE_VERSION"); version && *version) {
        offer.version = version;
    }
    if (const char* notes = std::getenv("OMX_DEV_UPDATE_NOTES"); notes && *notes) {
        offer.notes = notes;
    }
    model.offerUpdate(std::move(offer));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace omx::devengine;
    if (!isDaemonCommandLine(argc, argv)) {
        std::fputs("usage: omx daemon\n", stderr);
        return kExitUsage;
    }
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    SignalPipe signals;
    if (!signals.install(enabled("OMX_DEV_IGNORE_SIGTERM"), error)) {
        return fail(error);
    }
    const auto tick = wholeNumber("OMX_DEV_TICK_MS", 1000, 1, 60000);
    if (!tick) return fail("OMX_DEV_TICK_MS must be a whole number of milliseconds, 1 to 60000");
    const auto level = wholeNumber("OMX_DEV_SERVICE_LEVEL", 22, INT32_MIN, INT32_MAX);
    if (!level) return fail("OMX_DEV_SERVICE_LEVEL must be a whole number");

    const auto found = omx::foundHomeFolder();
    if (!found) return fail("cannot find the home folder");
    const std::filesystem::path home = *found;
    // Seeded before the socket is claimed, so that a bad fixture folder leaves it alone.
    Model model(home, OMX_DEVENGINE_BUILD);
    if (enabled("OMX_DEV_DEMO")) model.seedDemo();
    if (enabled("OMX_DEV_NOTICES")) model.seedNotices();
    if (enabled("OMX_DEV_QUESTIONS")) model.seedQuestions();
    const char* fixtures = std::getenv("OMX_DEV_FIXTURES");
    if (fixtures && *fixtures && !model.seed(fixtures, error)) return fail(error);
    if (!offeredUpdate(model, error)) return fail(error);
    const std::filesystem::path folder = home / ".omx";
    if (!ensurePrivateFolder(folder, error)) return fail(error);
    std::optional<ControlSocket> socket = ControlSocket::claim(folder / "control.sock", error);
    if (!socket) return fail(error);

    CommandTable commands;
    addEveryCommand(commands);
    Server server(socket->fd(), signals.readFd());
    Engine engine(server, model, commands, Engine::Identity{::getpid(), ownExecutable()},
                  Engine::Options{*level, std::chrono::milliseconds{*tick}});
    server.run(engine);
    // Gone before the last replies are flushed, so that a new engine can start at once.
    socket.reset();
    server.finish(engine);
    return 0;
}
