#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/Probe.h"

namespace omx {

// What the connection test sheet shows under the requests that wait for an answer.
enum class ConnectionTestPage { pick, running, result };

// What the connection test sheet reads of the application state, in plain values.
struct ConnectionTestInput {
    ConnectionTestPage page = ConnectionTestPage::pick;
    // Oldest first.
    std::vector<ProbeAsk> asks;
    // Of the running test.
    std::optional<std::string> runningTo;
    std::string step;
    // The report on the result page.
    std::optional<ProbeResult> result;
    bool configured = false;
    bool online = false;
    std::optional<std::string> signedIn;
    std::vector<Contact> contacts;
    // The panel's error line.
    std::optional<std::string> error;

    bool operator==(const ConnectionTestInput&) const = default;
};

// What the connection test sheet does to the application state.
struct ConnectionTestActions {
    // The address as given; the store trims it and asks for one without an "@".
    std::function<void(const std::string& email)> start;
    std::function<void()> stop;
    std::function<void(const ProbeAsk& ask, bool allow)> answer;
    // The report's "Done".
    std::function<void()> finishReading;
    std::function<void()> close;
};

}  // namespace omx
