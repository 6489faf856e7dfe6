#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Scheduler.h"

namespace omx {

class Defaults;
class FileManagerActions;
struct FinderExtensionState;
class NotificationCenter;
class PanelLog;
class Processes;

// Keeps the file managers' "Send with Ombrix" entries registered and the panel's view of them
// current: the prompt while they are off, a poll every second while it shows, and the offer to
// restart Nautilus after the extension it loads changed. Main thread only.
class FinderExtension {
public:
    static inline const std::string kBuildSeenKey = "finderExtensionBuildSeen";
    static constexpr Millis kPollInterval{1000};
    static constexpr Millis kRestartOfferDelay{4000};
    static inline const std::string kNautilus = "/usr/bin/nautilus";

    struct Services {
        Scheduler& scheduler;
        Defaults& defaults;
        NotificationCenter& notifications;
        Processes& processes;
        FileManagerActions& actions;
        FinderExtensionState& state;
        // The helper the entries run.
        std::filesystem::path helper;
        // "CFBundleVersion"; empty when missing.
        std::string buildVersion;
        PanelLog* log = nullptr;
    };

    explicit FinderExtension(Services services);
    ~FinderExtension();
    FinderExtension(const FinderExtension&) = delete;
    FinderExtension& operator=(const FinderExtension&) = delete;

    void refreshFinderExtension();
    void snoozeFinderPrompt();
    // Asks a running Nautilus to quit; it starts again when next used. Not waited for.
    void restartFinder();
    // Writes the entries again and clears the file managers' switches that turned them off.
    void turnOnFinderExtension();
    // Once, shortly after launch: offers the restart when the Nautilus extension that
    // Nautilus loads changed since the last run.
    void offerFinderRestartIfUpdated();

    bool pollRunning() const { return pollTimer_.active(); }

private:
    std::optional<bool> enabled();
    bool registerFinderExtension();
    void stopPoll();

    Services s_;
    bool triedRegisteringFinderExtension_ = false;
    TimerHandle pollTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace omx
