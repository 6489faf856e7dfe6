#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Probe.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

// The connection test, in either role, as the engine reports it: the one test this computer
// follows, the requests from others that wait for this user's answer, the report that waits to
// be read, and whether its sheet is up. Changed by the store's operations (ConnectionTest.cpp).
struct ConnectionTest {
    // What the sheet shows under the requests: whom to test, the test under way, or a report.
    enum class Mode { pick, running, result };

    static constexpr double kProbeTimeout = 600;
    static constexpr double kProbesTimeout = 30;
    // A test with no report this long after it began is given up: a "probe" that succeeded
    // without a report, or an allowed test whose report never came, would hold the running
    // page (and the self-update) for good. Past the "probe" time-out, which comes first.
    static constexpr std::int64_t kWatchdogMs = 610'000;
    static inline const std::string kNeedsAddress =
        "Type the email address of the person to test with.";

    explicit ConnectionTest(CoalescedSignal& changes)
        : showing(changes, false)
        , mode(changes, Mode::pick)
        , asks(changes)
        , runningTo(changes)
        , step(changes)
        , result(changes) {}
    ~ConnectionTest() { watchdog.cancel(); }
    ConnectionTest(const ConnectionTest&) = delete;
    ConnectionTest& operator=(const ConnectionTest&) = delete;

    // The self-update waits while this is true.
    bool busy() const { return showing.get() || mode.get() == Mode::running; }

    Published<bool> showing;
    Published<Mode> mode;
    // Oldest first, one per request id.
    Published<std::vector<ProbeAsk>> asks;
    Published<std::optional<std::string>> runningTo;
    Published<std::string> step;
    Published<std::optional<ProbeResult>> result;
    std::optional<std::string> runningId;
    // A report for another test that came while this one ran; shown once this one is read.
    std::optional<ProbeResult> held;
    std::set<std::string> shown;
    // A stop asked for before the engine named the test; sent when the id arrives.
    bool stopPending = false;
    TimerHandle watchdog;
    // Counts the tests followed, so that an earlier test's watchdog does nothing.
    std::int64_t followToken = 0;
};

// The engine's examination of this computer's network, and whether its sheet is up.
struct Diagnosis {
    enum class Mode { running, result };
    static constexpr double kTimeout = 40;

    explicit Diagnosis(CoalescedSignal& changes)
        : showing(changes, false)
        , mode(changes, Mode::running)
        , items(changes)
        , summary(changes)
        , ok(changes, true)
        , details(changes) {}

    Published<bool> showing;
    Published<Mode> mode;
    Published<std::vector<DiagnoseItem>> items;
    Published<std::string> summary;
    Published<bool> ok;
    Published<std::string> details;
    // Counts the checks started: only the latest one's reply counts.
    std::int64_t runToken = 0;
};

}  // namespace omx
