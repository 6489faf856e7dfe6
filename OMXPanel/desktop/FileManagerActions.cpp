#include "desktop/FileManagerActions.h"

#include <sys/stat.h>

#include <sstream>

#include "desktop/DesktopEntry.h"
#include "platform/Files.h"

namespace omx {
namespace {

const std::string kTitle = "Send with Ombrix";

// The one argument in single quotes, for sh.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out.push_back(c);
        }
    }
    return out + "'";
}

std::string execValue(const std::filesystem::path& helper) {
    return "Exec=" + DesktopEntry::escape(DesktopEntry::quoteExecArgument(helper.string())) + " %F";
}

bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream lines(text);
    for (std::string each; std::getline(lines, each);) {
        if (each == line) return true;
    }
    return false;
}

}  // namespace

std::filesystem::path UserFileManagerActions::dataFolder(const char* xdgDataHome,
                                                         const std::filesystem::path& home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return xdgDataHome;
    return home / ".local" / "share";
}

UserFileManagerActions::UserFileManagerActions(std::filesystem::path dataFolder,
                                               std::filesystem::path helper)
    : dataFolder_(std::move(dataFolder)) {
    // The selection arrives as arguments ("$@", %F): a name never becomes part of a command.
    const std::string scriptLine = "exec " + shellQuoted(helper.string()) + " \"$@\"";
    entries_.push_back({dataFolder_ / "nautilus" / "scripts" / kTitle,
                        "#!/bin/sh\n" + scriptLine + "\n", true, scriptLine});
    const std::string exec = execValue(helper);
    entries_.push_back({dataFolder_ / "nemo" / "actions" / "ombrix-send.nemo_action",
                        "[Nemo Action]\n"
                        "Name=" +
                            kTitle +
                            "\n"
                            "Comment=" +
                            kTitle + "\n" + exec +
                            "\n"
                            "Icon-Name=mail-send-symbolic\n"
                            "Selection=notnone\n"
                            "Extensions=any;\n",
                        false, exec});
    entries_.push_back({dataFolder_ / "kio" / "servicemenus" / "ombrix-send.desktop",
                        "[Desktop Entry]\n"
                        "Type=Service\n"
                        "MimeType=all/all;\n"
                        "Actions=send;\n"
                        "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
                        "\n"
                        "[Desktop Action send]\n"
                        "Name=" +
                            kTitle +
                            "\n"
                            "Icon=mail-send\n" +
                            exec + "\n",
                        true, exec});
}

std::optional<bool> UserFileManagerActions::enabled() {
    bool complete = true;
    for (const auto& entry : entries_) {
        const auto text = Files::read(entry.path);
        struct stat info {};
        if (!text || ::stat(entry.path.c_str(), &info) != 0 || !hasLine(*text, entry.execLine)) {
            complete = false;
            continue;
        }
        if (hasLine(*text, "Hidden=true")) return false;
        if (entry.needsRunBit && (info.st_mode & S_IXUSR) == 0) return false;
    }
    if (!complete) return std::nullopt;
    return true;
}

bool UserFileManagerActions::write() {
    bool written = true;
    for (const auto& entry : entries_) {
        std::error_code error;
        std::filesystem::create_directories(entry.path.parent_path(), error);
        if (Files::writeAtomically(entry.path, entry.text, entry.needsRunBit ? 0755 : 0644)) {
            written = false;
        }
    }
    return written;
}

std::filesystem::path UserFileManagerActions::folder() const {
    return entries_.front().path.parent_path();
}

}  // namespace omx
