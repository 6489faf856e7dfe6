#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/HubStatus.h"

// The texts of the account notice cards: this computer's sign-in renewal, another device's
// sign-in, and a standing approval up for review. Dates follow ICU's default locale and time
// zone.
namespace omx::AccountNotices {

// "today", "tomorrow" or "in N days", from the engine's count of days, not from the date.
std::string relativeDay(std::int64_t daysLeft);
// The wide weekday, the day and the wide month of an instant, as the locale arranges them.
std::string dayAndMonth(double ms);

std::string renewalHeadline(const SignInRenewal& renewal);
// "less than an hour", "N hour(s)" under 36 hours, else "N days".
std::string duration(double ms);
// The warning about transfers that may outlast the sign-in; none when none is at risk.
std::optional<std::string> renewalWarning(const SignInRenewal& renewal);
inline constexpr const char* renewalExplanation =
    "For your security, Ombrix asks you to renew your sign-in on each device now and then. To "
    "renew it, sign out from the gear menu and sign in again with a new code. Pick a moment when "
    "nothing is sending.";

std::string otherSignInHeadline(const OtherSignIn& other);
std::string otherSignInDetail(const OtherSignIn& other);

std::string reviewHeadline(const StandingReview& review);
std::string reviewDetail(const StandingReview& review);
inline constexpr const char* keepAccepting = "Keep accepting";
inline constexpr const char* askEachTime = "Ask me each time";
// Between the answer and its command, so that the pressed button is seen first.
inline constexpr std::int64_t answerDelayMs = 600;
inline constexpr const char* reviewFailedPrefix = "Could not change that: ";

}  // namespace omx::AccountNotices
