#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace omx {

struct AlertRequest {
    std::string message{};
    std::string informativeText{};
    // In order; the first is the default button.
    std::vector<std::string> buttons{};
    // The button that Escape and closing the window stand for.
    std::optional<std::size_t> escapeButton{};
};

// A folder picker: folders only, one of them, creating folders allowed.
struct FolderRequest {
    std::string message{};
    std::string prompt = "Choose";
    // None leaves the platform's own start.
    std::optional<std::filesystem::path> startFolder{};
};

// Alerts, the alert sound and the folder picker. Each call brings the application to the front,
// shows its window and returns at once; the completion runs once, on the main thread and never
// inside the call, when the window closes. Everything may have changed by then: code that gets an
// answer checks its premises again.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The answer is the index of the chosen button; none when the alert went away without one.
    virtual void alert(AlertRequest request,
                       std::function<void(std::optional<std::size_t>)> completion) = 0;
    // The chosen folder; none when the picker was cancelled.
    virtual void pickFolder(
        FolderRequest request,
        std::function<void(std::optional<std::filesystem::path>)> completion) = 0;
    // Brings the open alerts and pickers to the front; nothing when none is open.
    virtual void raiseOpen() = 0;
    // The system's alert sound, the sign of a failure that shows nothing else.
    virtual void beep() = 0;
};

}  // namespace omx
