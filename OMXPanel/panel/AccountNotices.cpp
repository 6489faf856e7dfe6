/*
 * Builds the English sentences about sign-ins that end, on this device or another, and about a
 * standing permission to accept files. The headline and detail functions only read the record they
 * are given and keep no state, so they can be called in any order. Wording for days, dates and
 * durations comes from the shared helpers, and dates follow the default locale through ICU.
 */
#include "panel/AccountNotices.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <cmath>
#include <memory>

namespace omx::AccountNotices {
namespace {

// The cast drops any fraction and is undefined for a value outside the 64-bit range, so duration
// rounds and limits its numbers first.
std::string count(double value) {
    return std::to_string(static_cast<std::int64_t>(value));
}

}  // namespace

std::string relativeDay(std::int64_t daysLeft) {
    // Zero and negative counts both read "today".
    if (daysLeft < 1) return "today";
    if (daysLeft == 1) return "tomorrow";
    return "in " + std::to_string(daysLeft) + " days";
}

// ms counts from the start of 1970 in UTC, as ICU's UDate does; the day it falls on depends on the
// default time zone.
std::string dayAndMonth(double ms) {
    UErrorCode status = U_ZERO_ERROR;
    // The skeleton names only the fields wanted; ICU picks their order and punctuation for the
    // locale.
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createInstanceForSkeleton(
        icu::UnicodeString("EEEEdMMMM"), icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !format) return "";
    icu::UnicodeString text;
    format->format(static_cast<UDate>(ms), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string renewalHeadline(const SignInRenewal& renewal) {
    return "Your sign-in ends " + relativeDay(renewal.daysLeft) + " (" +
           dayAndMonth(renewal.renewBy) + ").";
}

std::string duration(double ms) {
    const double hours = ms / 3'600'000.0;
    // Written as a negation so that NaN, which fails every comparison, ends here too.
    if (!(hours >= 1)) return "less than an hour";
    // 1.4 hours read "1 hour" and 35.6 read "36 hours"; from 36 on, days are at least 1.5 and
    // round to 2 or more, so "days" needs no singular.
    if (hours < 36) {
        const double n = std::round(hours);
        return count(n) + (n == 1 ? " hour" : " hours");
    }
    // Beyond any transfer's reach; said so rather than as a number that does not fit.
    constexpr double kMostDays = 999'999;
    const double days = std::round(hours / 24);
    if (!(days <= kMostDays)) return "more than " + count(kMostDays) + " days";
    return count(days) + " days";
}

std::optional<std::string> renewalWarning(const SignInRenewal& renewal) {
    // No transfer at risk means no warning at all, not an empty text.
    if (renewal.atRisk < 1) return std::nullopt;
    const std::string subject = renewal.atRisk == 1
                                    ? std::string("A transfer is")
                                    : std::to_string(renewal.atRisk) + " transfers are";
    // "then" points back to the date in renewalHeadline, so the two belong together. A missing
    // estimate counts as 0 and reads "less than an hour".
    return subject + " expected to still be running then (about " +
           duration(renewal.longestEtaMs.value_or(0)) +
           " to go). A transfer still running when your sign-in ends may have to wait until you "
           "sign in again.";
}

std::string otherSignInHeadline(const OtherSignIn& other) {
    // Once ended, daysLeft and endsAt are not read.
    if (other.ended) return other.name + " was signed out.";
    return "Your sign-in on " + other.name + " ends " + relativeDay(other.daysLeft) + " (" +
           dayAndMonth(other.endsAt) + ").";
}

std::string otherSignInDetail(const OtherSignIn& other) {
    const std::string lead = "For your security, each device asks for a new code every 180 days. ";
    // The match is exact, in lower case; any other platform gets the wording with the gear menu or
    // shared folders.
    const bool mobile = other.platform == "ios" || other.platform == "android";
    if (mobile && !other.ended) {
        return lead + "On " + other.name +
               ", sign out and sign in again with a new code. After that, it stops getting "
               "requests until someone signs in on it.";
    }
    if (mobile) {
        return lead + "Sign in on " + other.name +
               " again with a new code to get requests there "
               "again.";
    }
    if (!other.ended) {
        return lead + "On " + other.name +
               ", sign out from the gear menu and sign in again with a new code. Until then it "
               "works as normal; after that it cannot send, receive or share folders until "
               "someone signs in on it.";
    }
    // Reached only for a sign-in that has ended on a platform other than the two mobile ones.
    return lead + "Nothing on " + other.name +
           " was lost: sign in on it again with a new code, and its shared folders and paused "
           "transfers come back.";
}

std::string reviewHeadline(const StandingReview& review) {
    return "You still accept everything from " + review.email + " without asking.";
}

std::string reviewDetail(const StandingReview& review) {
    return "This has been on for " + std::to_string(review.days) +
           " days. Files from them arrive on this computer without a question. Keep it that way, "
           "or ask each time again?";
}

}  // namespace omx::AccountNotices
