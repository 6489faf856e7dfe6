/*
 * Turns the three-way answer of the file-manager actions into the panel's prompt state.
 * refreshFinderExtension() is the centre: it checks the entries, sets or clears the prompt, and
 * starts or stops the poll, which calls it again. Missing entries are written once per object,
 * while switched-off ones are changed only through turnOnFinderExtension(). The restart offer
 * stands apart and compares a stored marker of the loaded Nautilus module with the current one.
 */
#include "desktop/FinderExtension.h"

#include <sys/stat.h>

#include "desktop/FileManagerActions.h"
#include "engine/PanelLog.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Processes.h"
#include "store/FinderExtensionState.h"
#include "store/PanelStore.h"

namespace omx {

FinderExtension::FinderExtension(Services services) : s_(std::move(services)) {}

FinderExtension::~FinderExtension() {
    stopPoll();
}

void FinderExtension::stopPoll() {
    pollTimer_.cancel();
    pollTimer_ = TimerHandle();
}

void FinderExtension::refreshFinderExtension() {
    // No other source can say the entries are on.
    if (enabled().value_or(false)) {
        s_.state.finderExtensionOff.set(false);
        stopPoll();
        return;
    }
    const bool snoozed = s_.state.finderPromptSnoozed;
    s_.state.finderExtensionOff.set(!snoozed);
    if (snoozed) {
        stopPoll();
        return;
    }
    // The poll itself calls this method, so a running timer is kept rather than started anew.
    if (pollTimer_.active()) return;
    // Expires with this object, so a late callback does not touch a destroyed one.
    std::weak_ptr<bool> alive = alive_;
    pollTimer_ = s_.scheduler.every(kPollInterval, [this, alive] {
        if (!alive.expired()) refreshFinderExtension();
    });
}

std::optional<bool> FinderExtension::enabled() {
    const auto state = s_.actions.enabled();
    if (state) return state;
    // Only none leads here; false is the user's choice and is left alone.
    // registerFinderExtension() sets the flag first, so the recursion goes one level deep at most.
    if (!triedRegisteringFinderExtension_ && registerFinderExtension()) return enabled();
    return std::nullopt;
}

bool FinderExtension::registerFinderExtension() {
    // Set before the helper is looked for, so a missing helper uses up the attempt too.
    triedRegisteringFinderExtension_ = true;
    if (!std::filesystem::exists(s_.helper)) return false;
    const bool written = s_.actions.write();
    if (s_.log) {
        s_.log->write(
            std::string("finder extension was not registered; registered it again (exit ") +
            (written ? "0" : "1") + ")");
    }
    return written;
}

void FinderExtension::snoozeFinderPrompt() {
    s_.state.finderPromptSnoozed = true;
    s_.state.finderExtensionOff.set(false);
    stopPoll();
}

void FinderExtension::restartFinder() {
    s_.processes.startDetached(kNautilus, {"-q"});
}

void FinderExtension::turnOnFinderExtension() {
    const bool on = s_.actions.turnOn();
    if (s_.log)
        s_.log->write(std::string("turned the file-manager entries on (exit ") + (on ? "0" : "1") +
                      ")");
    refreshFinderExtension();
}

void FinderExtension::offerFinderRestartIfUpdated() {
    // Scripts, actions and service menus are read anew each time; only the extension that
    // Nautilus has loaded stays until it restarts.
    const auto module = s_.actions.loadedNautilusModule();
    struct stat info {};
    if (!module || ::stat(module->c_str(), &info) != 0) return;
    // Version 12, modified at 100 s and 5 ns, 4096 bytes, gives "12-100.5-4096".
    const std::string marker = s_.buildVersion + "-" + std::to_string(info.st_mtim.tv_sec) + "." +
                               std::to_string(info.st_mtim.tv_nsec) + "-" +
                               std::to_string(info.st_size);
    const auto seen = s_.defaults.text(kBuildSeenKey);
    // Stored before the tests below, so one change leads to at most one offer, even when the
    // entries are off. The old marker must be read first.
    s_.defaults.setText(kBuildSeenKey, marker);
    if (!seen || *seen == marker) return;
    if (enabled().value_or(false)) {
        s_.state.suggestFinderRestart.set(true);
        s_.notifications.post(PanelStore::kWantsPanelOpen);
    }
}

}  // namespace omx
