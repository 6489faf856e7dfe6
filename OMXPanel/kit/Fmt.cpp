/*
 * Builds display strings from plain values and Transfer records, keeping no state between calls
 * and leaving its arguments unchanged. Instants pass through icuDate before ICU sees them. A
 * function that returns an optional gives none when there is nothing to say. scheduleSummary
 * relies on when, which falls back to dateTime; stateLabel and pausedText are ordered checks in
 * which the first match wins, so moving a line there changes what users read.
 */
#include "kit/Fmt.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/Text.h"

namespace omx::Fmt {

namespace {

// ICU's calendars cover about ±5.8 million years; keep instants well inside.
UDate icuDate(double ms) {
    // NaN has to be caught first: its comparisons are all false, so std::clamp would hand it on
    // unchanged.
    if (std::isnan(ms)) return 0;
    return std::clamp(ms, -8.64e15, 8.64e15);
}

// One calendar day, for comparing instants. The era is part of it because year numbers repeat
// across eras: 1 BC and 1 AD both have year 1.
struct Day {
    int32_t era = 0;
    int32_t year = 0;
    int32_t month = 0;
    int32_t date = 0;

    bool operator==(const Day&) const = default;
};

// ICU calls do nothing once status holds a failure, so the caller can make several calls and check
// status once at the end.
Day dayOf(const icu::Calendar& calendar, UErrorCode& status) {
    return {calendar.get(UCAL_ERA, status), calendar.get(UCAL_YEAR, status),
            calendar.get(UCAL_MONTH, status), calendar.get(UCAL_DATE, status)};
}

// Takes ownership of the format. ICU's factories return null on failure, which becomes an empty
// string here.
std::string formatted(std::unique_ptr<icu::DateFormat> format, UDate date) {
    if (!format) return {};
    icu::UnicodeString text;
    format->format(date, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string shortTime(UDate date) {
    return formatted(std::unique_ptr<icu::DateFormat>(
                         icu::DateFormat::createTimeInstance(icu::DateFormat::kShort)),
                     date);
}

// Each white-space-separated word with its first letter in upper case and the rest in
// lower case.
std::string capitalisedWords(const std::string& text) {
    const auto unicode = icu::UnicodeString::fromUTF8(text);
    icu::UnicodeString out;
    int32_t i = 0;
    // Steps by code points, not UTF-16 units, so a character outside the basic plane is never cut
    // in half.
    while (i < unicode.length()) {
        const UChar32 c = unicode.char32At(i);
        if (u_isUWhiteSpace(c)) {
            out.append(c);
            i = unicode.moveIndex32(i, 1);
            continue;
        }
        int32_t end = i;
        while (end < unicode.length() && !u_isUWhiteSpace(unicode.char32At(end))) {
            end = unicode.moveIndex32(end, 1);
        }
        icu::UnicodeString word(unicode, i, end - i);
        // The whole-string option treats the word as one unit, so "foo-bar" becomes "Foo-bar". The
        // root locale keeps the result the same for all users; Turkish rules, for one, would
        // change the letter i.
        word.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_WHOLE_STRING);
        out.append(word);
        i = end;
    }
    std::string result;
    out.toUTF8String(result);
    return result;
}

// Indexed by the day numbers of a weekly schedule, 0 being Sunday.
constexpr std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

std::string ago(double ms, std::int64_t now) {
    const double s = static_cast<double>(now) / 1000 - ms / 1000;
    // The negated test also catches NaN, and an instant later than now gives a negative s; both
    // read "just now".
    if (!(s >= 0) || s < 60) return "just now";
    if (s < 3600) return decimal(clampToInt64(s / 60)) + " min ago";
    if (s < 86400) return decimal(clampToInt64(s / 3600)) + " h ago";
    return decimal(clampToInt64(s / 86400)) + " d ago";
}

// The sign is kept apart and the magnitude is a double, because the lowest int64 has no positive
// counterpart to negate to.
std::string bytes(double x) {
    const std::int64_t n = clampToInt64(x);
    const std::string sign = n < 0 ? "-" : "";
    double magnitude = std::fabs(static_cast<double>(n));
    if (magnitude < 1000) {
        const std::int64_t count = n < 0 ? -n : n;
        return sign + decimal(count) + (count == 1 ? " byte" : " bytes");
    }
    // Whole kilobytes, one decimal for megabytes, two from gigabytes on; trailing zeros go.
    constexpr std::array<const char*, 6> kUnits{"kB", "MB", "GB", "TB", "PB", "EB"};
    constexpr std::array<int, 6> kDigits{0, 1, 2, 2, 2, 2};
    std::size_t unit = 0;
    magnitude /= 1000;
    for (;;) {
        const double scale = std::pow(10.0, kDigits[unit]);
        // Tests the rounded value, the one that will be printed. 999,999 bytes is 999.999 kB,
        // which rounds to 1000, so it moves on to 0.999999 MB and prints as "1 MB" instead of
        // "1000 kB". The second condition stops at the last unit.
        if (std::round(magnitude * scale) / scale < 1000 || unit + 1 == kUnits.size()) break;
        magnitude /= 1000;
        ++unit;
    }
    std::string number = fixed(magnitude, kDigits[unit]);
    // Only zeros after a decimal point may go: "1.50" becomes "1.5" and "2.00" becomes "2", but
    // "500" must stay.
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
    }
    return sign + number + " " + kUnits[unit];
}

std::optional<std::string> eta(const Transfer& t) {
    // Written as negated comparisons so that NaN in a rate or size also gives no estimate. A rate
    // of 1 byte per second or less counts as stalled.
    if (!(t.bytesPerSecond > 1) || !(t.totalBytes > t.bytesDone)) return std::nullopt;
    const double s = (t.totalBytes - t.bytesDone) / t.bytesPerSecond;
    if (!std::isfinite(s)) return std::nullopt;
    // Each unit runs to 90 of itself before the next takes over: 89 s stays in seconds, 90 s
    // rounds to "2 min left", and 5400 s becomes "1.5 h left".
    if (s < 90) return decimal(clampToInt64(std::round(s))) + " s left";
    if (s < 5400) return decimal(clampToInt64(std::round(s / 60))) + " min left";
    return fixed(s / 3600, 1) + " h left";
}

std::string when(double ms, std::int64_t now) {
    const UDate date = icuDate(ms);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_SUCCESS(status)) {
        calendar->setTime(date, status);
        const Day day = dayOf(*calendar, status);
        // Reuses the calendar, so both days are read in the same time zone. The day of ms must be
        // read before this overwrites it, and the added day below counts from now.
        calendar->setTime(icuDate(static_cast<double>(now)), status);
        const Day today = dayOf(*calendar, status);
        // Tomorrow by the calendar, not 24 hours on: days around a clock change differ.
        calendar->add(UCAL_DATE, 1, status);
        const Day tomorrow = dayOf(*calendar, status);
        // Covers every ICU call above. On failure, or for any other day, the full date is used.
        if (U_SUCCESS(status)) {
            if (day == today) return "Today " + shortTime(date);
            if (day == tomorrow) return "Tomorrow " + shortTime(date);
        }
    }
    return dateTime(ms);
}

std::string dateTime(double ms) {
    return formatted(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateTimeInstance(
                         icu::DateFormat::kMedium, icu::DateFormat::kShort)),
                     icuDate(ms));
}

std::optional<std::string> hiddenText(const Transfer& t) {
    const std::int64_t n = t.hiddenCount;
    if (n < 1) return std::nullopt;
    return decimal(n) + " hidden file" + (n == 1 ? " is" : "s are") +
           " included. They do not show in the file manager.";
}

// names may hold fewer entries than total counts. Wording follows total, while at most three names
// are quoted: four names with a total of 10 show three and "and 7 more".
std::optional<std::string> programsWarning(const std::vector<std::string>& names,
                                           std::int64_t total, const std::string& from,
                                           bool before) {
    if (total <= 0 || names.empty()) return std::nullopt;
    const std::size_t shownCount = std::min<std::size_t>(3, names.size());
    std::string shown;
    for (std::size_t i = 0; i < shownCount; ++i) {
        if (i > 0) shown += ", ";
        shown += "\u201C" + names[i] + "\u201D";
    }
    const auto listed = static_cast<std::int64_t>(shownCount);
    const std::string more = total > listed ? " and " + decimal(total - listed) + " more" : "";
    const std::string noun = total == 1 ? "a program" : "programs";
    std::string text =
        (before ? "This includes " : "This contains ") + noun + ": " + shown + more + ".";
    if (before) {
        text += " Programs can harm your computer. Only accept if you know " + from +
                " and expected it.";
    } else {
        const std::string pronoun = total == 1 ? "it" : "them";
        text +=
            " Only open " + pronoun + " if you trust " + from + " and expected " + pronoun + ".";
    }
    return text;
}

// The head line uses the full count, and at most five files are listed. A total of 12 with eight
// entries gives five lines and "and 7 more".
std::optional<std::string> notReceivedText(const Transfer& t) {
    const std::int64_t total = t.notReceivedTotal;
    if (total < 1) return std::nullopt;
    std::string text = total == 1 ? "1 file not received" : decimal(total) + " files not received";
    const std::size_t listed = std::min<std::size_t>(5, t.notReceived.size());
    for (std::size_t i = 0; i < listed; ++i) {
        const auto& file = t.notReceived[i];
        text += "\n" + lastPathComponent(file.path) + ": " + file.reason;
    }
    if (static_cast<std::int64_t>(listed) < total) {
        text += "\nand " + decimal(total - static_cast<std::int64_t>(listed)) + " more";
    }
    return text;
}

// Several flags can be set at once. A missing drive hides a pause by the user, and the check for
// both sides must precede the single ones or the other person would never be mentioned.
std::string pausedText(const Transfer& t, const std::string& otherName) {
    if (t.pausedSignIn) return "paused until you sign in again";
    if (t.missingDrive) return "drive unplugged";
    if (t.pausedDrive) return "paused after an unexpected stop. Press Continue";
    if (t.pausedLocal && t.pausedRemote) return "paused by you and by " + otherName;
    if (t.pausedLocal) return "paused by you";
    if (t.pausedRemote) return "paused by " + otherName;
    return "paused";
}

std::string stateLabel(const Transfer& t) {
    using S = TransferState;
    const bool send = t.isSend();
    const bool isTerminal = t.isFinal();
    // Comes before everything else, so it wins even over a final state.
    if (t.resumable) return "Waiting for sender";
    if (t.state == S::queued && t.scheduledFor) {
        if (t.scheduleAccepted != true) return "Scheduled";
        return send ? "Accepted (scheduled)" : "Receive (Scheduled)";
    }
    // A pause flag outranks the states below, so a running transfer with pausedLocal set reads
    // "Paused"; a final one keeps its outcome.
    if ((t.pausedLocal || t.pausedRemote || t.pausedSignIn || t.state == S::paused) &&
        !isTerminal) {
        return "Paused";
    }
    // These reasons are more specific than "Pending acceptance" and must be tested before it.
    if (send && t.state == S::negotiating) {
        if (t.recipientNoAccount == true) return "Waiting for sign-up";
        if (t.recipientOnline == false) return "Receiver offline";
    }
    if (t.reconnectAttempt && !isTerminal) return "Reconnecting";
    if (t.state == S::queued) return t.queuedOnPeer ? "Queued at recipient" : "Queued";
    if (t.state == S::preparing) return "Preparing";
    if (t.state == S::negotiating) return send ? "Pending acceptance" : "Connecting";
    if (t.state == S::running) return send ? "Sending" : "Receiving";
    if (t.state == S::verifying) return "Verifying";
    if (t.state == S::complete) {
        // A complete transfer can still lack files, so the count decides between full and partial.
        if (t.notReceivedTotal < 1) return "Done";
        return send ? "Partly sent" : "Partly received";
    }
    if (t.state == S::cancelled) return "Cancelled";
    if (t.state == S::failed) {
        if (send && t.retryNumber && *t.retryNumber > 0) {
            return "Failed (retry " + decimal(*t.retryNumber) + ")";
        }
        return "Failed";
    }
    if (t.state == S::rejected) return "Declined";
    // Any state not matched above shows its own text, so "on hold" would read "On Hold".
    return capitalisedWords(t.state.text());
}

// A repeat takes precedence over startAt, and the window is added to either or stands alone.
// Monday and Wednesday with a window could give "Every week on Mon, Wed at 09:00, only
// 22:00–06:00". With none of the three the result is empty.
std::string scheduleSummary(const ScheduleInfo& schedule, std::int64_t now) {
    std::vector<std::string> parts;
    if (schedule.repeat) {
        if (schedule.repeat->every == "day") {
            parts.push_back("Every day at " + schedule.repeat->at);
        } else {
            std::vector<std::string> names;
            for (const auto day : schedule.repeat->days.value_or(std::vector<std::int64_t>{})) {
                // Clamping keeps a day number outside 0 to 6 within the table: 9 reads as "Sat".
                names.emplace_back(
                    kWeekdays[static_cast<std::size_t>(std::clamp<std::int64_t>(day, 0, 6))]);
            }
            std::string part = "Every week";
            if (!names.empty()) part += " on " + joined(names, ", ");
            parts.push_back(part + " at " + schedule.repeat->at);
        }
    } else if (schedule.startAt) {
        parts.push_back(when(*schedule.startAt, now));
    }
    if (schedule.window)
        parts.push_back("only " + schedule.window->start + "\u2013" + schedule.window->end);
    return joined(parts, ", ");
}

}  // namespace omx::Fmt
