#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The connection test's and the self-diagnosis' records. They are read by their own rules, not by
// the wire helpers: only the request id (and an ask's sender) is required, everything else has a
// default.
namespace omx {

// Someone asks to test a direct connection with this computer.
struct ProbeAsk {
    std::string requestId;
    std::string fromEmail;
    std::optional<std::string> testerName;  // none when absent or not text

    bool operator==(const ProbeAsk&) const = default;

    // None unless value is an object with text "requestId" and "fromEmail".
    static std::optional<ProbeAsk> from(const nlohmann::json& value);
};

// The report of one test, as both computers get it.
struct ProbeResult {
    static inline const std::string kNoResult = "The test ended without a result.";

    std::string requestId;
    bool ok = false;
    std::string summary = kNoResult;
    std::optional<std::string> nextStep;
    std::string details;
    std::string testerEmail;  // who started the test
    std::string testedEmail;  // who was asked to allow it
    // The whole report object as pretty-printed JSON with sorted keys, for copying.
    std::string raw;

    bool operator==(const ProbeResult&) const = default;

    // None unless value is an object with a text "requestId".
    static std::optional<ProbeResult> from(const nlohmann::json& value);
};

// One finding of the self-diagnosis.
struct DiagnoseItem {
    std::string id;
    std::string status;  // "ok", "warn", or anything else for a failure
    std::string title;
    std::string detail;
    std::optional<std::string> fix;

    bool operator==(const DiagnoseItem&) const = default;

    // The findings of a reply's "items": none for anything but a list of objects; an element
    // without a text "id" and "status" is left out.
    static std::vector<DiagnoseItem> findings(const nlohmann::json* items);
};

}  // namespace omx
