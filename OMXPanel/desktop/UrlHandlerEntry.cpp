/*
 * Registers this copy as the URL handler by filling a template and installing the result as a
 * desktop entry. install() compares the filled text with the file in place, and only a difference
 * leads to writing and to running the desktop's tools. installInBackground() does the same on a
 * worker and posts the outcome back through the scheduler.
 */
#include "desktop/UrlHandlerEntry.h"

#include <sstream>
#include <string_view>
#include <system_error>

#include "desktop/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/Utf8.h"

namespace omx::UrlHandlerEntry {
namespace {

// The result of making the folder is not looked at; the write after it decides the outcome.
bool writeEntry(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return !Files::writeAtomically(path, text, 0644);
}

}  // namespace

std::optional<std::string> execArgument(const std::string& argument) {
    if (!isValidUtf8(argument)) return std::nullopt;
    for (const char c : argument) {
        // Compared as unsigned, since char may be signed: the first byte of "é", 0xC3, would then
        // be -61, fall below 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F) {
            return std::nullopt;
        }
    }
    return DesktopEntry::escape(DesktopEntry::quoteExecArgument(argument));
}

std::optional<std::string> forExecutable(const std::string& entry,
                                         const std::filesystem::path& executable) {
    const auto program = execArgument(executable.string());
    if (!program) return std::nullopt;
    std::istringstream lines(entry);
    std::string result;
    bool replaced = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Exec=")) {
            // Applies to each Exec line, whatever group it stands in. "%u" is the standard's field
            // code for a single URL and stays outside the quoted program, because field codes are
            // not expanded inside quotes.
            line = "Exec=" + *program + " %u";
            replaced = true;
        }
        // Other copies of the application find this one by the folder it names.
        if (line.starts_with(DesktopEntry::kBundlePathKey + "=")) {
            line = DesktopEntry::kBundlePathKey + "=" +
                   DesktopEntry::escape(executable.parent_path().string());
        }
        // getline() takes the newline off, so it is put back; the result ends with one even if the
        // template does not.
        result += line + "\n";
    }
    // Without an Exec line there is nothing that would start the program, so such a template is
    // refused.
    if (!replaced) return std::nullopt;
    return result;
}

std::filesystem::path applicationsFolder(const char* xdgDataHome,
                                         const std::filesystem::path& home) {
    if (xdgDataHome && xdgDataHome[0] == '/') {
        return std::filesystem::path(xdgDataHome) / "applications";
    }
    return home / ".local" / "share" / "applications";
}

Installed install(const std::filesystem::path& entryTemplate,
                  const std::filesystem::path& executable, const std::filesystem::path& folder,
                  Processes& processes) {
    const auto source = Files::read(entryTemplate);
    if (!source) return Installed::failed;
    const auto entry = forExecutable(*source, executable);
    if (!entry) return Installed::failed;
    const auto target = folder / kFileName;
    // A missing file compares unequal to the text, so a first start goes on to write it.
    if (Files::read(target) == entry) return Installed::unchanged;
    if (!writeEntry(target, *entry)) return Installed::failed;
    processes.run(kUpdateDatabase, {folder.string()});
    // Only when the entry is new or moved, so that a handler the user chose later stays.
    const auto current = processes.run(kXdgMime, {"query", "default", kUrlType});
    // Only the first line of the output is compared, without its newline; when there is none,
    // find() gives npos and substr() takes the whole text. A query that ran but exited with an
    // error counts as another handler. If it could not be run at all, no default is set, and the
    // outcome is still "written".
    const bool ours =
        current && current->exitStatus == 0 &&
        current->standardOutput.substr(0, current->standardOutput.find('\n')) == kFileName;
    if (current && !ours) processes.run(kXdgMime, {"default", kFileName, kUrlType});
    return Installed::written;
}

void installInBackground(const Worker& worker, Scheduler& scheduler, Processes& processes,
                         std::filesystem::path entryTemplate, std::filesystem::path executable,
                         std::filesystem::path folder, std::function<void(Installed)> done) {
    // The scheduler and the processes are captured by reference and must outlive the job; the
    // paths and the callback are moved in. The lambda is mutable so that done can be moved on into
    // the posted one.
    worker([&scheduler, &processes, entryTemplate = std::move(entryTemplate),
            executable = std::move(executable), folder = std::move(folder),
            done = std::move(done)]() mutable {
        const Installed outcome = install(entryTemplate, executable, folder, processes);
        scheduler.post([outcome, done = std::move(done)] {
            if (done) done(outcome);
        });
    });
}

}  // namespace omx::UrlHandlerEntry
