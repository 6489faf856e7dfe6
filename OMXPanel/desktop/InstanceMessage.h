#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omx {

// What a second start of the application hands to the running one: one JSON line
// {"arguments": [...]} with its arguments after the program name; the running one answers
// with the line {"ok": true} once it has taken them.
struct InstanceMessage {
    // A send URL from the file managers carries the whole selection, thousands of paths.
    static constexpr std::size_t kMaxBytes = 16 << 20;
    static inline const std::string kAck = "{\"ok\":true}\n";
    static inline const std::string kHidden = "--hidden";

    std::vector<std::string> arguments;

    // The line, newline included. Bytes that are not UTF-8 are replaced.
    std::string encode() const;
    // None unless the line (without its newline) is such an object with text arguments.
    static std::optional<InstanceMessage> decode(std::string_view line);

    // The arguments that are URLs to open: all that are not options ("--...").
    std::vector<std::string> urls() const;
    // A plain start (no URL, no "--hidden") asks the running instance to open the panel.
    bool reopens() const;
};

}  // namespace omx
