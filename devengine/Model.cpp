/*
 * Keeps the engine's state in memory, mostly as JSON records, and reads and changes it. Seeding
 * fills the lists from fixture files, the lookups return pointers into those lists, and the
 * methods that take an Events list append a report beside their change, so a subscriber can follow
 * on from its snapshot. Fields are mostly read through helpers that tolerate a missing key or
 * another type, since seeding checks only the outer shape of a fixture. A pointer from a lookup
 * holds only until its list grows or shrinks.
 */
#include "Model.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Params.h"
#include "Paths.h"
#include "platform/JsonParse.h"

namespace omx::devengine {

namespace {

using nlohmann::json;

// The constructor and refreshStats both start from this object, which keeps the two shapes equal
// for the comparison that decides on a "stats" event.
json idleCount() {
    return {{"running", 0}, {"queued", 0}};
}

// A fixture file: an object with a non-empty list "valid" and an object "defaultsOnly".
// None when the file is missing; false with a message when it is there but unusable.
bool readFixture(const std::filesystem::path& file, std::optional<json>& fixture,
                 std::string& error) {
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined gives false and
    // counts as missing.
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // When parsing gives no value, a JSON null takes its place and fails the object check below,
    // so bad syntax and a wrong outer type share one message.
    auto parsed = parseJson(text.str()).value_or(json());
    if (!in || !parsed.is_object()) {
        error = "cannot read the fixture " + file.string() + ": not a JSON object";
        return false;
    }
    const auto valid = parsed.find("valid");
    const auto defaultsOnly = parsed.find("defaultsOnly");
    // The list must not be empty because seed takes element 0 of it for the single records.
    if (valid == parsed.end() || !valid->is_array() || valid->empty() ||
        defaultsOnly == parsed.end() || !defaultsOnly->is_object()) {
        error =
            "the fixture " + file.string() + " has no \"valid\" list or \"defaultsOnly\" object";
        return false;
    }
    // The iterators above point into parsed, so nothing may use them after this move.
    fixture = std::move(parsed);
    return true;
}

// The records of a fixture in the order of its file.
json fixtureRecords(const json& fixture) {
    // Works on a copy, so the fixture stays as read. Two "valid" records give three here, the
    // "defaultsOnly" one last. Both keys must exist, which readFixture has checked.
    json records = fixture["valid"];
    records.push_back(fixture["defaultsOnly"]);
    return records;
}

// True for negotiating, running and verifying, and also for a state name the engine does not know;
// refreshStats counts all of these as running.
bool movesAlone(std::string_view state) {
    return state != "queued" && state != "paused" && !Model::isFinal(state);
}

}  // namespace

// A record without a state reads as an empty text and is therefore closed, which keeps it out of
// the snapshot.
bool IntentEntry::open() const {
    const std::string state = textField(record, "state");
    return state == "pending" || state == "claimed";
}

// The set holds lower-cased addresses, so the question is lower-cased as well; whoever inserts
// must do the same.
bool Account::hasAccount(std::string_view email) const {
    return accounts.count(lowerCase(email)) > 0;
}

// The pointer leads into the contacts array, so adding or removing a contact ends its use. The
// first match wins.
json* Account::contact(std::string_view id) {
    for (auto& entry : contacts) {
        if (textField(entry, "id") == id) return &entry;
    }
    return nullptr;
}

json* Account::contactByEmail(std::string_view email) {
    for (auto& entry : contacts) {
        if (sameAddress(textField(entry, "email"), email)) return &entry;
    }
    return nullptr;
}

// The statistics start as refreshStats would count an empty list, so a first recount with no
// transfers reports nothing.
Model::Model(const std::filesystem::path& home, std::int64_t buildNumber)
    : buildNumber_(buildNumber)
    , computerName_(hostName())
    , stats_({{"sending", idleCount()}, {"receiving", idleCount()}, {"bytesPerSecond", 0}}) {
    settings_.defaultDestRoot = (home / "Downloads" / "Ombrix").string();
    settings_.destRoot = settings_.defaultDestRoot;
}

// Each file replaces its part as soon as it is read, and no events are made. The first unusable
// file ends the work with false, and the parts taken from earlier files stay.
bool Model::seed(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the fixture folder " + folder.string() + " is not a folder";
        return false;
    }
    std::optional<json> fixture;
    if (!readFixture(folder / "Transfer.json", fixture, error)) return false;
    if (fixture) {
        transfers_.clear();
        for (auto& record : fixtureRecords(*fixture))
            transfers_.push_back(TransferEntry{std::move(record), {}, false, "queued"});
    }
    const std::pair<const char*, json*> lists[] = {{"IncomingRequest.json", &incoming_},
                                                   {"RemoteCollision.json", &remoteCollisions_}};
    for (const auto& [name, list] : lists) {
        // readFixture leaves the variable alone when a file is missing; without the reset the
        // previous file's records would land in this list.
        fixture.reset();
        if (!readFixture(folder / name, fixture, error)) return false;
        if (fixture) *list = fixtureRecords(*fixture);
    }
    fixture.reset();
    if (!readFixture(folder / "SendIntent.json", fixture, error)) return false;
    if (fixture) {
        intents_.clear();
        for (auto& record : fixtureRecords(*fixture)) {
            IntentEntry entry{std::move(record), {}, {}};
            const json& summary = entry.record.value("summary", json::object());
            if (summary.is_object() && summary.contains("items") &&
                summary.at("items").is_array()) {
                // The record has already been moved into the entry, so its items are read from
                // there. An item without a path adds an empty text, which keeps paths in step with
                // the items.
                for (const auto& item : summary.at("items"))
                    entry.paths.push_back(textField(item, "path"));
            }
            intents_.push_back(std::move(entry));
        }
    }
    const std::pair<const char*, json*> records[] = {{"HubStatus.json", &account_.hub},
                                                     {"ManagerStats.json", &stats_}};
    for (const auto& [name, record] : records) {
        fixture.reset();
        if (!readFixture(folder / name, fixture, error)) return false;
        // These parts are one record, not a list, so the other "valid" records and "defaultsOnly"
        // go unused, though the file must still have them.
        if (fixture) *record = (*fixture)["valid"][0];
    }
    if (const std::string email = textField(account_.hub, "email"); !email.empty()) {
        account_.accounts.insert(lowerCase(email));
    }
    // Whoever sent a request counts as having an account, as in addIncoming, so hasAccount is true
    // for the sender.
    for (const auto& request : incoming_)
        account_.accounts.insert(lowerCase(textField(request, "fromEmail")));
    return true;
}

json Model::settingsJson() const {
    return {{"destRoot", settings_.destRoot},
            {"defaultDestRoot", settings_.defaultDestRoot},
            {"destRootConfigured", settings_.destRootConfigured}};
}

json Model::updateStatus() const {
    if (!updateOffer_) return {{"state", "disabled"}, {"current", buildNumber_}};
    json status = {{"state", "ready"},
                   {"current", buildNumber_},
                   {"build", updateOffer_->build},
                   {"file", updateOffer_->archive}};
    // An offer without a version or notes leaves the key out instead of sending null.
    if (updateOffer_->version) status["version"] = *updateOffer_->version;
    if (updateOffer_->notes) status["notes"] = *updateOffer_->notes;
    return status;
}

json Model::sharedStatus() const {
    return sharing_.status(now());
}

// Copies only the records: claim tokens, item paths and the other fields kept beside them do not
// reach the connection. Intents that are no longer open are left out.
json Model::snapshot() const {
    json transfers = json::array();
    for (const auto& entry : transfers_)
        transfers.push_back(entry.record);
    json intents = json::array();
    for (const auto& entry : intents_) {
        if (entry.open()) intents.push_back(entry.record);
    }
    return {{"type", "snapshot"},
            {"transfers", std::move(transfers)},
            {"stats", stats_},
            {"incoming", incoming_},
            {"remoteCollisions", remoteCollisions_},
            {"hub", account_.hub},
            {"intents", std::move(intents)}};
}

json Model::thisComputer() const {
    const std::string name = textField(account_.hub, "deviceName");
    // The device name from the account's hub record goes before the host name read at
    // construction.
    return {{"deviceId", "this-computer"},
            {"name", name.empty() ? computerName_ : name},
            {"platform", "linux"},
            {"self", true}};
}

// Takes out every clash with the key, and the change in size tells whether there was one. It makes
// no event.
bool Model::removeRemoteCollision(const std::string& key) {
    const auto sameKey = [&](const nlohmann::json& clash) {
        return textField(clash, "key") == key;
    };
    const auto before = remoteCollisions_.size();
    remoteCollisions_.erase(
        std::remove_if(remoteCollisions_.begin(), remoteCollisions_.end(), sameKey),
        remoteCollisions_.end());
    return remoteCollisions_.size() != before;
}

std::int64_t Model::now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// One counter serves all prefixes and advances on every try. With the counter at 1 and "t-1"
// seeded, "t" gives "t-2", and a following "c" gives "c-3". Two calls thus differ even before the
// first id is stored in a record.
std::string Model::newId(std::string_view prefix) {
    // Seeded records may use the same pattern.
    const auto taken = [&](const std::string& id) {
        return transfer(id) || intent(id) || job(id) || request(id) || account_.contact(id);
    };
    std::string id;
    do {
        id = std::string(prefix) + "-" + std::to_string(nextId_++);
    } while (taken(id));
    return id;
}

bool Model::isFinal(std::string_view state) {
    return state == "complete" || state == "cancelled" || state == "failed" || state == "rejected";
}

std::string Model::stateOf(const json& record) {
    if (record.is_object()) {
        const auto found = record.find("state");
        // The type is checked first because get throws on a value that is not a text.
        if (found != record.end() && found->is_string()) return found->get<std::string>();
    }
    return "queued";
}

// A direction that is not a text also counts as a send; only a different text makes it a receive.
bool Model::isSend(const json& record) {
    if (!record.is_object()) return true;
    const auto found = record.find("direction");
    return found == record.end() || !found->is_string() || *found == "send";
}

// Points into the vector, so addTransfer, queueRun or removeFinished may leave the pointer
// dangling.
TransferEntry* Model::transfer(std::string_view id) {
    for (auto& entry : transfers_) {
        if (textField(entry.record, "id") == id) return &entry;
    }
    return nullptr;
}

void Model::addTransfer(TransferEntry entry, Events& events) {
    // The event takes its copy first, because the next line moves the record away.
    events.push_back({{"type", "added"}, {"transfer", entry.record}});
    transfers_.push_back(std::move(entry));
}

// The time is set before the event is built, so the report carries it. The event holds the whole
// record, not just the changed fields. Statistics are left to refreshStats.
void Model::changed(TransferEntry& entry, Events& events) {
    entry.record["updatedAt"] = now();
    events.push_back({{"type", "updated"}, {"transfer", entry.record}});
}

// Counts from scratch instead of adjusting. One queued send and one receive running at 5000 bytes
// a second give sending 0 running and 1 queued, receiving 1 running and 0 queued, and a rate of
// 5000. Paused and finished transfers appear in neither count.
void Model::refreshStats(Events& events) {
    json sending = idleCount();
    json receiving = idleCount();
    double bytesPerSecond = 0;
    for (const auto& entry : transfers_) {
        const std::string state = stateOf(entry.record);
        json& count = isSend(entry.record) ? sending : receiving;
        if (state == "queued") {
            count["queued"] = count["queued"].get<std::int64_t>() + 1;
        } else if (movesAlone(state)) {
            count["running"] = count["running"].get<std::int64_t>() + 1;
        }
        const auto rate = entry.record.find("bytesPerSecond");
        // Only the running state adds its rate, so a figure left in a record in another state does
        // not inflate the sum.
        if (state == "running" && rate != entry.record.end() && rate->is_number()) {
            bytesPerSecond += rate->get<double>();
        }
    }
    json stats = {
        {"sending", sending}, {"receiving", receiving}, {"bytesPerSecond", bytesPerSecond}};
    // JSON numbers compare by value, so the whole 0 set at construction equals the 0.0 counted
    // here.
    if (stats == stats_) return;
    stats_ = stats;
    events.push_back({{"type", "stats"}, {"stats", stats_}});
}

IntentEntry* Model::intent(std::string_view id) {
    for (auto& entry : intents_) {
        if (textField(entry.record, "id") == id) return &entry;
    }
    return nullptr;
}

json* Model::request(std::string_view requestId) {
    for (auto& entry : incoming_) {
        if (textField(entry, "requestId") == requestId) return &entry;
    }
    return nullptr;
}

void Model::addIncoming(json request, Events& events) {
    account_.accounts.insert(lowerCase(textField(request, "fromEmail")));
    // Reported before the move below empties the request.
    events.push_back({{"type", "incoming_request"}, {"request", request}});
    incoming_.push_back(std::move(request));
}

// The event is sent even when no request had this id, and the decision is passed on as given.
void Model::resolveRequest(std::string_view requestId, std::string_view decision, Events& events) {
    auto& list = incoming_;
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [&](const json& entry) { return textField(entry, "requestId") == requestId; }),
               list.end());
    events.push_back(
        {{"type", "incoming_resolved"}, {"requestId", requestId}, {"decision", decision}});
}

// endRun works out the job's index from this pointer, so it must lead into jobs_ itself and not to
// a copy.
JobEntry* Model::job(std::string_view id) {
    for (auto& entry : jobs_) {
        if (textField(entry.record, "id") == id) return &entry;
    }
    return nullptr;
}

json Model::jobsJson() const {
    json list = json::array();
    for (const auto& entry : jobs_)
        list.push_back(entry.record);
    return list;
}

TransferEntry& Model::queueRun(JobEntry& job, std::int64_t at, Events& events) {
    // A copy, so the job's own pattern stays without id and times for the runs after this one.
    TransferEntry run = job.run;
    const std::int64_t stamp = now();
    run.record["id"] = newId("t");
    run.record["jobId"] = job.record["id"];
    run.record["createdAt"] = stamp;
    run.record["updatedAt"] = stamp;
    // A time that is now or past is not stored: advance reads the missing field as 0 and lets the
    // run start at once.
    if (at > stamp) {
        run.record["scheduledFor"] = at;
    } else {
        run.record.erase("scheduledFor");
    }
    job.record["nextRunAt"] = at;
    addTransfer(std::move(run), events);
    // The reference holds only until the transfer list changes again.
    return transfers_.back();
}

}  // namespace omx::devengine
