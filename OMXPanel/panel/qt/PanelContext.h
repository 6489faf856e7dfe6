#pragma once

#include <functional>
#include <nlohmann/json.hpp>

namespace omx {

class Defaults;
class Dialogs;
class Pasteboard;
class PanelStore;
class Scheduler;

// Opening at login, as the settings menu switches it.
struct LoginItemPort {
    // Read afresh each time the menu opens.
    std::function<bool()> isOn;
    // A failure is the port's to report.
    std::function<void(bool)> set;
};

// The file-manager menu's cards; each action may be left empty.
struct FinderExtensionPort {
    std::function<void()> restartFinder;
    std::function<void()> turnOn;
    std::function<void()> snooze;
};

// What every view of the panel is built with. Everything here outlives the views.
struct PanelContext {
    PanelStore& store;
    Scheduler& scheduler;
    Dialogs& dialogs;
    // For the view settings the panel writes itself ("omx.newestFirst").
    Defaults& defaults;
    // Launches the engine in the background; returns at once.
    std::function<void()> startService;
    LoginItemPort loginItem;
    FinderExtensionPort finderExtension = {};
    // The application folder's information keys, for About; "OMXInviteSenderAddress", when the
    // deployment names it, is the address the service's invitations come from.
    nlohmann::json info = nlohmann::json::object();
    // Off for pictures and tests: sheets, cards and scrolls take their end state at once.
    bool animate = true;
    // The diagnostics sheets' "Copy details" and "Open fix guide", the invitation's "Copy text";
    // none leaves them undone.
    Pasteboard* pasteboard = nullptr;
    std::function<void()> openFixGuide = nullptr;
};

}  // namespace omx
