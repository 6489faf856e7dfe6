#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/IncomingRequest.h"
#include "platform/Published.h"

namespace omx {

// What others ask of this computer: incoming requests, clashes on the user's other
// computers, the notices of those settled elsewhere, and the receive folder the engine keeps.
struct Requests {
    static constexpr std::size_t kMaxSettled = 4;
    static inline const std::string kPickReceiveFolder =
        "Where should Ombrix save the files you receive?";

    explicit Requests(CoalescedSignal& changes)
        : incoming(changes)
        , remoteCollisions(changes)
        , settled(changes)
        , saveTo(changes)
        , addSender(changes)
        , destFolder(changes)
        , defaultDestFolder(changes)
        , destRootConfigured(changes, false) {}

    // In arrival order.
    Published<std::vector<IncomingRequest>> incoming;
    Published<std::vector<RemoteCollision>> remoteCollisions;
    // Newest first, at most four.
    Published<std::vector<SettledAlert>> settled;
    // The arrival number of a request ("r:" and its id) or clash ("c:" and its key).
    std::map<std::string, std::int64_t> arrival;
    std::int64_t arrivalCounter = 0;

    // Set by the views: the folder chosen for an incoming request, by request id, and
    // whether to add a new sender to the address book, by request id (absent means yes).
    Published<std::map<std::string, std::string>> saveTo;
    Published<std::map<std::string, bool>> addSender;

    // The engine's "destRoot", "defaultDestRoot" and "destRootConfigured".
    Published<std::string> destFolder;
    Published<std::string> defaultDestFolder;
    Published<bool> destRootConfigured;
    // One folder picker at a time.
    bool pickerOpen = false;
};

}  // namespace omx
