#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Probe.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

class NotificationCenter;
class PanelStore;

// Follows one connection test at a time, in either role, and the requests from others that
// wait for this user's answer. One per store, made with it; main thread only.
class ConnectionTestModel {
public:
    enum class Mode { pick, running, result };

    static constexpr double kProbeTimeout = 600;
    static constexpr double kProbesTimeout = 30;
    // A test with no report this long after it began is given up: a "probe" that succeeded
    // without a report, or an allowed test whose report never came, would hold the running
    // page (and the self-update) for good. Past the "probe" time-out, which comes first.
    static constexpr std::int64_t kWatchdogMs = 610'000;
    static inline const std::string kNeedsAddress =
        "Type the email address of the person to test with.";

    ConnectionTestModel(CoalescedSignal& changes, Scheduler& scheduler,
                        NotificationCenter& notifications, std::string wantsPanelOpen);
    ~ConnectionTestModel();
    ConnectionTestModel(const ConnectionTestModel&) = delete;
    ConnectionTestModel& operator=(const ConnectionTestModel&) = delete;

    void open();
    void start(const std::string& email, PanelStore& store);
    void stop(PanelStore& store);
    void answer(const ProbeAsk& ask, bool allow, PanelStore& store);
    void finishReading();
    void asked(const ProbeAsk& ask);
    void askGone(const std::string& requestId);
    void progress(const std::string& requestId, const std::string& step);
    void done(const ProbeResult& report);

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
    std::optional<ProbeResult> held;
    std::set<std::string> shown;
    // A stop asked for before the engine named the test; sent when the id arrives.
    bool stopPending = false;

private:
    // A new test is followed from now on.
    void follow(PanelStore& store);
    void giveUp(std::int64_t token);
    void sendCancel(const std::string& requestId);

    Scheduler& scheduler_;
    NotificationCenter& notifications_;
    std::string wantsPanelOpen_;
    // The link of the store that started the test being followed, for a pending stop.
    std::weak_ptr<PanelStore> store_;
    TimerHandle watchdog_;
    std::int64_t followToken_ = 0;
};

// One finding of the self-diagnosis.
struct DiagnoseItem {
    std::string id;
    std::string status;  // "ok", "warn", or anything else for a failure
    std::string title;
    std::string detail;
    std::optional<std::string> fix;

    bool operator==(const DiagnoseItem&) const = default;
};

// The engine's examination of this computer's network. One per store; main thread only.
class DiagnoseModel {
public:
    enum class Mode { running, result };
    static constexpr double kTimeout = 40;

    explicit DiagnoseModel(CoalescedSignal& changes);

    // Starts a check; the caller shows the sheet first. Only the latest check's reply counts.
    void run(PanelStore& store);

    // The findings of a reply's "items": none for anything but a list of objects; an element
    // without a text "id" and "status" is left out.
    static std::vector<DiagnoseItem> findings(const nlohmann::json* items);

    Published<bool> showing;
    Published<Mode> mode;
    Published<std::vector<DiagnoseItem>> items;
    Published<std::string> summary;
    Published<bool> ok;
    Published<std::string> details;

private:
    void answered(std::int64_t token, PanelStore& store, const std::optional<nlohmann::json>& value,
                  const std::optional<std::string>& error);

    std::int64_t runToken_ = 0;
};

}  // namespace omx
