/*
 * Builds the file-manager entries once in the constructor, then checks, writes or switches them on
 * against the user's disk and settings. The entry list is the shared state: its text is what
 * write() stores, and its execLine is what enabled() looks for in the file found on disk. wanted()
 * decides on each call whether the Nautilus script applies, and off() reads the switches that
 * turnOn() later clears. Nemo's list is reached through gsettings, Dolphin's switches through a
 * file in the configuration folder.
 */
#include "desktop/FileManagerActions.h"

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "desktop/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/Processes.h"

namespace omx {
namespace {

// Also the file name of the Nautilus script, so changing it makes enabled() and write() look at
// another path and leaves the old script behind.
const std::string kTitle = "Send with Ombrix";

// The one argument in single quotes, for sh.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and opens them again, since sh has no
            // escape inside single quotes: it's becomes 'it'\''s'.
            out += "'\\''";
        } else {
            out.push_back(c);
        }
    }
    return out + "'";
}

std::string execValue(const std::filesystem::path& helper) {
    // Quoting comes first and escaping second, because a reader undoes them in the reverse order.
    // A "$" in the path is written as two backslashes and "$". %F stays outside the quotes, so
    // that it is still a field code.
    return "Exec=" + DesktopEntry::escape(DesktopEntry::quoteExecArgument(helper.string())) + " %F";
}

bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream lines(text);
    for (std::string each; std::getline(lines, each);) {
        if (each == line) return true;
    }
    return false;
}

std::string lowered(std::string text) {
    for (char& c : text) {
        // Changes ASCII letters only, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The value of key in [group] of a desktop-style file, spaces around "=" allowed.
std::optional<std::string> valueIn(const std::string& text, const std::string& group,
                                   const std::string& key) {
    // The first match in the group wins. For the key Active, the line "Active = false" with a
    // carriage return at its end gives "false"; a key without a value gives an empty string, not
    // none.
    std::istringstream lines(text);
    bool inGroup = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('[')) {
            inGroup = line == "[" + group + "]";
            continue;
        }
        if (!inGroup) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        auto name = line.substr(0, equals);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name != key) continue;
        auto value = line.substr(equals + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(0, 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
            value.pop_back();
        return value;
    }
    return std::nullopt;
}

bool falseValue(const std::optional<std::string>& value) {
    // A missing key means that nobody switched the entry off.
    if (!value) return false;
    const auto v = lowered(*value);
    return v == "false" || v == "0" || v == "no" || v == "off";
}

// The names in a GVariant array of strings as gsettings prints it: ['a', 'b'] or @as [].
std::vector<std::string> stringsOf(const std::string& printed) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const char quote = printed[i];
        // GVariant prints a string that contains a single quote in double quotes, so both kinds
        // open a name and only the same kind closes it. "@as []" has no quotes and gives an empty
        // list.
        if (quote != '\'' && quote != '"') continue;
        std::string name;
        for (++i; i < printed.size() && printed[i] != quote; ++i) {
            if (printed[i] == '\\' && i + 1 < printed.size()) ++i;
            name.push_back(printed[i]);
        }
        names.push_back(std::move(name));
    }
    return names;
}

std::string printedStrings(const std::vector<std::string>& names) {
    // An empty array shows no element type, so GVariant text needs the "@as" annotation here.
    if (names.empty()) return "@as []";
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += "'";
        for (const char c : names[i]) {
            if (c == '\'' || c == '\\') out.push_back('\\');
            out.push_back(c);
        }
        out += "'";
    }
    return out + "]";
}

const std::string kGsettings = "/usr/bin/gsettings";
const std::string kNemoSchema = "org.nemo.plugins";
const std::string kNemoKey = "disabled-actions";

}  // namespace

std::filesystem::path UserFileManagerActions::dataFolder(const char* xdgDataHome,
                                                         const std::filesystem::path& home) {
    // An empty string fails this test too, as its first character is the terminator.
    if (xdgDataHome && xdgDataHome[0] == '/') return xdgDataHome;
    return home / ".local" / "share";
}

std::filesystem::path UserFileManagerActions::configFolder(const char* xdgConfigHome,
                                                           const std::filesystem::path& home) {
    if (xdgConfigHome && xdgConfigHome[0] == '/') return xdgConfigHome;
    return home / ".config";
}

UserFileManagerActions::UserFileManagerActions(Places places) : places_(std::move(places)) {
    const auto& data = places_.dataFolder;
    // Nautilus hands a script the selection in its variables; its arguments are not the
    // selected names, so the helper reads the variables ("--nautilus-script").
    const std::string scriptLine =
        "exec " + shellQuoted(places_.helper.string()) + " --nautilus-script \"$@\"";
    // The text contains scriptLine as a whole line. enabled() compares whole lines, so both must
    // come from the same string.
    entries_.push_back({Kind::nautilusScript, data / "nautilus" / "scripts" / kTitle,
                        "#!/bin/sh\n" + scriptLine + "\n", true, scriptLine});
    // The selection arrives as arguments (%F): a name never becomes part of a command.
    const std::string exec = execValue(places_.helper);
    // The file name is also the name that Nemo's disabled list holds; off() and turnOn() search
    // for the same constant.
    entries_.push_back({Kind::nemoAction, data / "nemo" / "actions" / kNemoActionName,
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
    // The name in "Actions=" and the one in the "[Desktop Action ...]" header must agree, and it
    // is also the key looked up in Dolphin's "Show" group.
    entries_.push_back({Kind::dolphinServiceMenu,
                        data / "kio" / "servicemenus" / "ombrix-send.desktop",
                        "[Desktop Entry]\n"
                        "Type=Service\n"
                        "MimeType=all/all;\n"
                        "Actions=" +
                            kDolphinActionName +
                            ";\n"
                            "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
                            "\n"
                            "[Desktop Action " +
                            kDolphinActionName +
                            "]\n"
                            "Name=" +
                            kTitle +
                            "\n"
                            "Icon=mail-send\n" +
                            exec + "\n",
                        true, exec});
}

std::optional<std::filesystem::path> UserFileManagerActions::loadedNautilusModule() {
    std::error_code error;
    if (places_.nautilusModule.empty() || places_.installedNautilusModule.empty()) {
        return std::nullopt;
    }
    // Compares the files themselves, not their paths, so a symbolic link to our module counts
    // while another copy of it does not. A missing file sets the error and counts as not loaded.
    if (!std::filesystem::equivalent(places_.nautilusModule, places_.installedNautilusModule,
                                     error) ||
        error) {
        return std::nullopt;
    }
    return places_.nautilusModule;
}

bool UserFileManagerActions::wanted(const Entry& entry) {
    // The other kinds are settled by the first test, without touching the disk.
    return entry.kind != Kind::nautilusScript || !loadedNautilusModule();
}

std::vector<std::string> UserFileManagerActions::nemoDisabledActions() {
    if (!places_.processes) return {};
    const auto output = places_.processes->run(kGsettings, {"get", kNemoSchema, kNemoKey});
    // A failed call looks like an empty list. turnOn() then finds nothing to remove and does not
    // write the list, so the names already in it are not lost.
    if (!output || output->exitStatus != 0) return {};
    return stringsOf(output->standardOutput);
}

std::filesystem::path UserFileManagerActions::dolphinSwitches() const {
    return places_.configFolder / "kservicemenurc";
}

// Here text is the file as found on disk, not entry.text, because the user's switch may have been
// written into it.
bool UserFileManagerActions::off(const Entry& entry, const std::string& text) {
    switch (entry.kind) {
        case Kind::nautilusScript:
            // A script has no switch of its own to read; enabled() tests its run bit instead.
            return false;
        case Kind::nemoAction: {
            // The file is asked first, which spares a gsettings process when it already gives the
            // answer.
            if (falseValue(valueIn(text, "Nemo Action", "Active"))) return true;
            const auto disabled = nemoDisabledActions();
            return std::find(disabled.begin(), disabled.end(), kNemoActionName) != disabled.end();
        }
        case Kind::dolphinServiceMenu: {
            if (hasLine(text, "Hidden=true")) return true;
            const auto switches = Files::read(dolphinSwitches());
            return switches && falseValue(valueIn(*switches, "Show", kDolphinActionName));
        }
    }
    return false;
}

std::optional<bool> UserFileManagerActions::enabled() {
    bool complete = true;
    for (const auto& entry : entries_) {
        const auto text = Files::read(entry.path);
        if (!wanted(entry)) {
            // A script left from before the extension was installed shows a second item.
            if (text && text->find(shellQuoted(places_.helper.string())) != std::string::npos) {
                complete = false;
            }
            continue;
        }
        struct stat info {};
        // An entry that is missing or runs another program is not asked for its switches, since
        // they would say nothing about this helper.
        if (!text || ::stat(entry.path.c_str(), &info) != 0 || !hasLine(*text, entry.execLine)) {
            complete = false;
            continue;
        }
        // Returns at once, so a switched-off entry outweighs a missing one: with no Nautilus
        // script and "Active=false" in the Nemo action the result is false, not none.
        if (off(entry, *text)) return false;
        if (entry.needsRunBit && (info.st_mode & S_IXUSR) == 0) return false;
    }
    if (!complete) return std::nullopt;
    return true;
}

bool UserFileManagerActions::write() {
    bool written = true;
    for (const auto& entry : entries_) {
        std::error_code error;
        if (!wanted(entry)) {
            const auto text = Files::read(entry.path);
            // Removes the script only if it names this helper, so a user's own script under the
            // same title stays.
            if (text && text->find(shellQuoted(places_.helper.string())) != std::string::npos &&
                !std::filesystem::remove(entry.path, error)) {
                written = false;
            }
            continue;
        }
        // The error is not examined here; the result depends on the write that follows.
        std::filesystem::create_directories(entry.path.parent_path(), error);
        // A true result means failure. The whole text is replaced, so an "Active=false" or
        // "Hidden=true" added to the file disappears, which turnOn() relies on.
        if (Files::writeAtomically(entry.path, entry.text, entry.needsRunBit ? 0755 : 0644)) {
            written = false;
        }
    }
    return written;
}

bool UserFileManagerActions::turnOn() {
    bool on = write();
    auto disabled = nemoDisabledActions();
    // Moves the names to keep to the front and returns their new end, which equals end() when ours
    // was not in the list.
    const auto ours = std::remove(disabled.begin(), disabled.end(), kNemoActionName);
    if (ours != disabled.end()) {
        disabled.erase(ours, disabled.end());
        // The list was not empty, which proves that processes is set. gsettings replaces the whole
        // value, so the remaining names are passed back: 'a' and ours become ['a'].
        const auto set = places_.processes->run(
            kGsettings, {"set", kNemoSchema, kNemoKey, printedStrings(disabled)});
        if (!set || set->exitStatus != 0) on = false;
    }
    // Rewritten only when the switch is really off, so an absent file is not created.
    if (const auto switches = Files::read(dolphinSwitches());
        switches && falseValue(valueIn(*switches, "Show", kDolphinActionName))) {
        std::istringstream lines(*switches);
        std::string rewritten;
        bool inShow = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with('[')) inShow = line == "[Show]";
            // The prefix test alone would also catch a longer key such as "ombrixSendLater=false";
            // valueIn() then compares the whole name. It needs a group, hence the header put
            // before the single line.
            if (inShow && line.starts_with(kDolphinActionName) &&
                valueIn("[Show]\n" + line + "\n", "Show", kDolphinActionName)) {
                line = kDolphinActionName + "=true";
            }
            rewritten += line + "\n";
        }
        if (Files::writeAtomically(dolphinSwitches(), rewritten, 0600)) on = false;
    }
    return on;
}

}  // namespace omx
