#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace omx {

// The [Desktop Entry] group of a desktop entry file (freedesktop Desktop Entry
// standard), and the escaping and quoting that its values need.
class DesktopEntry {
public:
    // Keys by which our desktop entries name the application folder they start.
    static inline const std::string kBundleIdentifierKey = "X-Ombrix-BundleIdentifier";
    static inline const std::string kBundlePathKey = "X-Ombrix-BundlePath";

    static std::optional<DesktopEntry> read(const std::filesystem::path& file);
    static DesktopEntry parse(const std::string& text);

    // The value with the string escapes undone; none when the key is absent.
    std::optional<std::string> value(const std::string& key) const;
    // "true" or "false"; none otherwise.
    std::optional<bool> boolean(const std::string& key) const;

    // A string value as written in a file: backslash, newline, tab and carriage return escaped,
    // and a blank at either end written as "\s".
    static std::string escape(const std::string& text);
    // One argument of an Exec value, before escape(): in double quotes, with '"', '`', '$'
    // and '\' preceded by a backslash, and '%' doubled.
    static std::string quoteExecArgument(const std::string& argument);
    // The arguments of an Exec value as value() gives it, with "%%" as "%"; none when a quote
    // is not closed.
    static std::optional<std::vector<std::string>> execArguments(const std::string& exec);

private:
    std::map<std::string, std::string> values_;  // as written
};

}  // namespace omx
