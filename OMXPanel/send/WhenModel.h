#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The texts of the send sheet's WHEN section and the message that blocks a later send.
namespace omx::WhenModel {

namespace Text {
inline constexpr const char* now = "Now";
inline constexpr const char* later = "Later";
inline constexpr const char* timePlaceholder = "HH:MM";
inline constexpr const char* timeHelp = "Time of day, like 14:30";
inline constexpr const char* unreadable = "Enter a time like 14:30.";
inline constexpr const char* past = "Can't send to past";
inline constexpr const char* useWindow = "Only between certain hours (for example overnight)";
inline constexpr const char* to = "to";
inline constexpr const char* windowNote =
    "Outside these hours it waits, and pauses if they end mid-send.";
inline constexpr const char* awakeNote =
    "Your computer must be on and awake at the time. It can't be woken for you.";
inline constexpr const char* chooseDay = "Day";
inline constexpr const char* windowStart = "From";
inline constexpr const char* windowEnd = "Until";
}  // namespace Text

// None unless later is chosen; then the unreadable-time message, or the past message for an
// instant at or before now.
std::optional<std::string> laterProblem(bool later, std::optional<double> laterDate,
                                        std::int64_t now);

}  // namespace omx::WhenModel
