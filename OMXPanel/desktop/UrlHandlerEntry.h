#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/Processes.h"
#include "platform/Scheduler.h"

namespace omx {

// The desktop entry that registers the application as the handler of "ombrix" URLs, so
// that a send URL opened anywhere reaches it.
namespace UrlHandlerEntry {

inline const std::string kFileName = "ombrix.desktop";
inline const std::string kUrlType = "x-scheme-handler/ombrix";
inline const std::string kXdgMime = "/usr/bin/xdg-mime";
inline const std::string kUpdateDatabase = "/usr/bin/update-desktop-database";

// One argument of an Exec key, quoted and escaped as the freedesktop Desktop Entry standard
// wants it. None for text that a desktop entry cannot hold (not UTF-8, control characters
// other than tab, newline and carriage return).
std::optional<std::string> execArgument(const std::string& argument);

// The entry (the application folder's template) with its Exec key running this executable
// with the URL; none when the executable's path cannot be written there.
std::optional<std::string> forExecutable(const std::string& entry,
                                         const std::filesystem::path& executable);

// "$XDG_DATA_HOME/applications", or "~/.local/share/applications" when the variable is
// unset, empty or relative.
std::filesystem::path applicationsFolder(const char* xdgDataHome,
                                         const std::filesystem::path& home);

enum class Installed { unchanged, written, failed };

// Writes the entry for this executable into the applications folder when what is there
// differs; after such a change, refreshes the desktop's handler cache and makes the entry the
// default handler of "ombrix" URLs when another one is.
Installed install(const std::filesystem::path& entryTemplate,
                  const std::filesystem::path& executable, const std::filesystem::path& folder,
                  Processes& processes);

// Runs a job on a thread that may block.
using Worker = std::function<void(std::function<void()>)>;

// install() on the worker, since the desktop's tools take a while; done is told the outcome
// on the main thread, through the scheduler.
void installInBackground(const Worker& worker, Scheduler& scheduler, Processes& processes,
                         std::filesystem::path entryTemplate, std::filesystem::path executable,
                         std::filesystem::path folder, std::function<void(Installed)> done);

}  // namespace UrlHandlerEntry
}  // namespace omx
