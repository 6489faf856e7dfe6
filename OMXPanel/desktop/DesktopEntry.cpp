/*
 * Reads the [Desktop Entry] group of a desktop file into a key map and converts values between
 * their written and plain forms. The map holds values as written, and they are unescaped only when
 * value() or boolean() asks for them. An Exec argument passes through two layers: a writer calls
 * quoteExecArgument() and then escape(), a reader calls value() and then execArguments(). Swapping
 * either order breaks arguments that hold quotes, dollar signs or backslashes.
 */
#include "desktop/DesktopEntry.h"

#include <sstream>

#include "engine/Text.h"
#include "platform/Files.h"

namespace omx {
namespace {

constexpr std::uintmax_t kFileLimit = 1024 * 1024;

// Works in one pass from left to right, so what an escape produced is not looked at again: two
// backslashes and an s become one backslash and an s, not a blank. A lone backslash at the very
// end stays.
std::string unescaped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        switch (text[i + 1]) {
            case 's':
                result += ' ';
                break;
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case 'r':
                result += '\r';
                break;
            case '\\':
                result += '\\';
                break;
            // Not a string escape: left for the Exec quoting rules.
            default:
                result += text.substr(i, 2);
                break;
        }
        ++i;
    }
    return result;
}

// Each pair collapses once: "%%%%" gives "%%", while the single "%" of "%F" stays.
std::string percentsUndoubled(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return result;
}

}  // namespace

std::optional<DesktopEntry> DesktopEntry::read(const std::filesystem::path& file) {
    const auto text = Files::read(file, {.limit = kFileLimit});
    if (!text) return std::nullopt;
    // Text without the group still gives an entry, though an empty one; none comes only from a
    // failed read.
    return parse(*text);
}

DesktopEntry DesktopEntry::parse(const std::string& text) {
    DesktopEntry entry;
    std::istringstream lines(text);
    bool inGroup = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Any other header ends the group, so the keys of a "[Desktop Action ...]" section do
            // not mix in.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string::npos) continue;
        // emplace keeps the first of duplicate keys. Trimming happens on the written form, before
        // unescaping, so a "\s" at the end of a value survives as a blank.
        entry.values_.emplace(trimmed(line.substr(0, equals), Blanks::SpacesAndTabs),
                              trimmed(line.substr(equals + 1), Blanks::SpacesAndTabs));
    }
    return entry;
}

std::optional<std::string> DesktopEntry::value(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return unescaped(it->second);
}

std::optional<bool> DesktopEntry::boolean(const std::string& key) const {
    const auto text = value(key);
    // An absent key equals neither word, and the comparison is case-sensitive, so "True" gives
    // none.
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::string DesktopEntry::escape(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            // A reader trims blanks around the value; only an escaped one survives there.
            case ' ':
                // Blanks inside stay plain: " a b " becomes "\sa b\s".
                result += i == 0 || i + 1 == text.size() ? "\\s" : " ";
                break;
            case '\\':
                result += "\\\\";
                break;
            case '\n':
                result += "\\n";
                break;
            case '\t':
                result += "\\t";
                break;
            case '\r':
                result += "\\r";
                break;
            default:
                result += c;
                break;
        }
    }
    return result;
}

std::string DesktopEntry::quoteExecArgument(const std::string& argument) {
    std::string result = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') result += '\\';
        result += c;
        if (c == '%') result += '%';
    }
    return result + "\"";
}

std::optional<std::vector<std::string>> DesktopEntry::execArguments(const std::string& exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) arguments.push_back(percentsUndoubled(current));
            current.clear();
            inArgument = false;
            continue;
        }
        // Set before the quote is handled, so that "" yields an empty argument instead of
        // vanishing.
        inArgument = true;
        if (c != '"') {
            current += c;
            continue;
        }
        bool closed = false;
        // Quoted text joins whatever touches it: a"b c"d is the one argument ab cd. A backslash is
        // dropped only before the four characters that quoteExecArgument() escapes; before another
        // character it is kept.
        for (++i; i < exec.size(); ++i) {
            const char inner = exec[i];
            if (inner == '"') {
                closed = true;
                break;
            }
            if (inner == '\\' && i + 1 < exec.size()) {
                const char next = exec[i + 1];
                if (next == '"' || next == '`' || next == '$' || next == '\\') {
                    current += next;
                    ++i;
                    continue;
                }
            }
            current += inner;
        }
        if (!closed) return std::nullopt;
    }
    // The last argument may have no blank after it, so the loop has not stored it yet.
    if (inArgument) arguments.push_back(percentsUndoubled(current));
    return arguments;
}

}  // namespace omx
