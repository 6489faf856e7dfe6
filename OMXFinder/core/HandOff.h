#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace omxfinder {

// Where the running application takes later starts: "<XDG_RUNTIME_DIR>/ombrix/instance", or
// "/tmp/ombrix-<uid>/instance" when the variable is unset, empty or relative.
std::filesystem::path instanceSocket(const char* runtimeDir, uid_t uid);

// The application's message for one URL, newline included: {"arguments":["<url>"]}. A send
// URL is percent-encoded ASCII, so it needs no escaping in JSON.
std::string instanceLine(const std::string& url);

enum class HandOff {
    delivered,
    // Nobody listens at the socket: the application is not running.
    notListening,
    // Something listens but did not take the message (another user, no answer in time).
    refused,
};

// One attempt to hand the line to the application listening at socket, waiting for its
// answer within timeout. Only a listener of this user is told anything.
HandOff handOff(const std::filesystem::path& socket, const std::string& line, uid_t uid,
                std::chrono::milliseconds timeout);

// Hands the URL to the running application through its socket, whatever its size (an
// argument list has a limit, the socket none). When nothing listens, start() starts the
// application and the hand-off is tried again until timeout. False when start() failed or
// the application never took the URL.
bool sendToApplication(const std::filesystem::path& socket, const std::string& url, uid_t uid,
                       const std::function<bool()>& start, std::chrono::milliseconds timeout);

}  // namespace omxfinder
