// The development engine: stands in for the real engine on "~/.omx/control.sock", so that the
// application can be run and tried without it. Started as "omx daemon", like the real one.
//
// Environment: OMX_DEV_IGNORE_SIGTERM=1 ignores SIGTERM (SIGINT still stops it);
// OMX_DEV_FIXTURES=<folder> serves the snapshot's records from the record fixtures in that
// folder (tests/fixtures) instead of empty lists.
// Exit status: 0 after "shutdown", SIGTERM or SIGINT; 1 when it cannot serve (another
// listener on the socket, a folder or socket it cannot make, a fixture folder or file it
// cannot read); 2 for any other command line.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "CommandTable.h"
#include "ControlSocket.h"
#include "CoreCommands.h"
#include "Engine.h"
#include "Model.h"
#include "Paths.h"
#include "Server.h"
#include "SignalPipe.h"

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
    const char* ignoreTerm = std::getenv("OMX_DEV_IGNORE_SIGTERM");
    if (!signals.install(ignoreTerm && std::string_view(ignoreTerm) == "1", error)) {
        return fail(error);
    }

    const std::filesystem::path home = homeFolder();
    if (home.empty()) return fail("cannot find the home folder");
    // Seeded before the socket is claimed, so that a bad fixture folder leaves it alone.
    Model model(home, OMX_DEVENGINE_BUILD);
    const char* fixtures = std::getenv("OMX_DEV_FIXTURES");
    if (fixtures && *fixtures && !model.seed(fixtures, error)) return fail(error);
    const std::filesystem::path folder = home / ".omx";
    if (!ensurePrivateFolder(folder, error)) return fail(error);
    std::optional<ControlSocket> socket = ControlSocket::claim(folder / "control.sock", error);
    if (!socket) return fail(error);

    CommandTable commands;
    addCoreCommands(commands);
    Server server(socket->fd(), signals.readFd());
    Engine engine(server, model, commands, Engine::Identity{::getpid(), ownExecutable()});
    server.run(engine);
    // Gone before the last replies are flushed, so that a new engine can start at once.
    socket.reset();
    server.finish(engine);
    return 0;
}
