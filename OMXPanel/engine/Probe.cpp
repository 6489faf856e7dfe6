/*
 * Reads connection test and self-diagnosis records from JSON by hand, checking the type of each
 * value before using it. textAt() and objectAt() turn a missing or mistyped value into none or an
 * empty object, so the from() functions and findings() can chain lookups. Only the few required
 * texts can reject a record.
 */
#include "engine/Probe.h"

#include <algorithm>

namespace omx {

namespace {

using Json = nlohmann::json;

std::optional<std::string> textAt(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The object under key, or an empty one when it is missing or not an object.
const Json& objectAt(const Json& object, const char* key) {
    // Static because a reference to it is returned; otherwise the result refers into the caller's
    // JSON and lives only as long as that does.
    static const Json empty = Json::object();
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

}  // namespace

std::optional<ProbeAsk> ProbeAsk::from(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto requestId = textAt(value, "requestId");
    auto fromEmail = textAt(value, "fromEmail");
    if (!requestId || !fromEmail) return std::nullopt;
    return ProbeAsk{std::move(*requestId), std::move(*fromEmail), textAt(value, "testerName")};
}

std::optional<ProbeResult> ProbeResult::from(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto requestId = textAt(value, "requestId");
    if (!requestId) return std::nullopt;
    ProbeResult report;
    report.requestId = std::move(*requestId);
    const Json& verdict = objectAt(value, "verdict");
    // Only a real boolean counts: 1 or "true" leaves ok false, as does a missing verdict.
    if (const auto ok = verdict.find("ok"); ok != verdict.end() && ok->is_boolean()) {
        report.ok = ok->get<bool>();
    }
    // Without a text summary the default kNoResult stays; an empty text does replace it.
    if (auto summary = textAt(verdict, "summary")) report.summary = std::move(*summary);
    report.nextStep = textAt(verdict, "nextStep");
    report.details = textAt(value, "details").value_or("");
    report.testerEmail = textAt(objectAt(value, "tester"), "email").value_or("");
    report.testedEmail = textAt(objectAt(value, "tested"), "email").value_or("");
    // Texts that are not valid UTF-8 cannot be written; raw is then empty.
    try {
        // dump() throws on invalid UTF-8; catching it here keeps the rest of the report usable.
        report.raw = value.dump(2);
    } catch (const Json::exception&) {
        report.raw.clear();
    }
    return report;
}

std::vector<DiagnoseItem> DiagnoseItem::findings(const Json* list) {
    std::vector<DiagnoseItem> found;
    if (!list || !list->is_array()) return found;
    // One element that is not an object empties the whole result, while an object lacking id or
    // status is only skipped below. So a good finding followed by 5 gives nothing, but followed by
    // {} it gives one.
    if (!std::all_of(list->begin(), list->end(), [](const Json& e) { return e.is_object(); })) {
        return found;
    }
    for (const auto& element : *list) {
        auto id = textAt(element, "id");
        auto status = textAt(element, "status");
        if (!id || !status) continue;
        // Falls back to a copy of the id, so it has to run before the id is moved out below.
        auto title = textAt(element, "title").value_or(*id);
        found.push_back({.id = std::move(*id),
                         .status = std::move(*status),
                         .title = std::move(title),
                         .detail = textAt(element, "detail").value_or(""),
                         .fix = textAt(element, "fix")});
    }
    return found;
}

}  // namespace omx
