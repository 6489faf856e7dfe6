/*
 * Describes the account status as plain value records that are built from JSON. Each record pairs
 * its wire keys with its members in a constexpr fields() tuple, written with the helpers of
 * Decode.h. HubStatus is the outermost record and holds the other three, either singly or in
 * lists. Its optional members keep "not reported" apart from false or an empty list. The two list
 * element types also offer an id() made from their own contents, to tell entries apart.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Decode.h"

namespace omx {

// This computer's sign-in must be renewed soon.
struct SignInRenewal {
    double renewBy = 0;
    std::int64_t daysLeft = 0;
    std::int64_t atRisk = 0;
    std::optional<double> longestEtaMs;

    // Compares every member exactly, doubles included, so any change of renewBy makes two records
    // differ.
    bool operator==(const SignInRenewal&) const = default;

    // A new member needs an entry here as well: operator== picks it up by itself, but this table
    // does not.
    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("renewBy", &SignInRenewal::renewBy),
            required("daysLeft", &SignInRenewal::daysLeft),
            required("atRisk", &SignInRenewal::atRisk),
            optional("longestEtaMs", &SignInRenewal::longestEtaMs),
        };
    }
};

// The sign-in of another of the user's computers ends soon or has ended.
struct OtherSignIn {
    std::string deviceId;
    std::string name;
    std::string platform;  // "ios" and "android" mark phones
    // The fraction counts for operator== but not for id(): 1500.2 and 1500.7 both end the id in
    // ":1500".
    double endsAt = 0;
    std::int64_t daysLeft = 0;
    bool ended = false;

    // deviceId, ":" and endsAt truncated toward zero.
    std::string id() const;

    bool operator==(const OtherSignIn&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("deviceId", &OtherSignIn::deviceId), required("name", &OtherSignIn::name),
            required("platform", &OtherSignIn::platform), required("endsAt", &OtherSignIn::endsAt),
            required("daysLeft", &OtherSignIn::daysLeft), required("ended", &OtherSignIn::ended),
        };
    }
};

// A standing approval to accept everything from a person, up for review.
struct StandingReview {
    std::string email;
    std::int64_t days = 0;

    // Refers to the member, so it must not outlive the record; two reviews for the same email
    // share one id.
    const std::string& id() const { return email; }

    bool operator==(const StandingReview&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("email", &StandingReview::email),
            required("days", &StandingReview::days),
        };
    }
};

// The account on this computer.
struct HubStatus {
    bool configured = false;
    bool online = false;
    std::optional<std::string> email;
    std::optional<std::string> deviceName;
    // Has three states: testing the optional itself only says whether a value is present, not
    // whether it is true.
    std::optional<bool> signInExpired;
    std::optional<std::string> signInExpiredEmail;
    std::optional<SignInRenewal> signInRenewal;
    // An absent list and an empty one are different values, and operator== reports them as a
    // change.
    std::optional<std::vector<OtherSignIn>> otherSignIns;
    std::optional<std::vector<StandingReview>> standingReviews;

    bool operator==(const HubStatus&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using H = HubStatus;
        return std::tuple{
            required("configured", &H::configured),
            required("online", &H::online),
            optional("email", &H::email),
            optional("deviceName", &H::deviceName),
            optional("signInExpired", &H::signInExpired),
            optional("signInExpiredEmail", &H::signInExpiredEmail),
            optional("signInRenewal", &H::signInRenewal),
            optional("otherSignIns", &H::otherSignIns),
            optional("standingReviews", &H::standingReviews),
        };
    }
};

}  // namespace omx
