// How the model moves its transfers on each tick: queued, negotiating, running (a twentieth
// of the bytes per tick), verifying and complete, one step per tick. The other side is
// always there and always agrees, except a recipient without an account, who never
// answers.

#include <algorithm>
#include <cmath>

#include "Model.h"
#include "Params.h"
#include "Schedule.h"

namespace omx::devengine {

using nlohmann::json;

namespace {

// At least one byte per tick, so small transfers still advance: 1000 bytes move 50 at a time, 5
// bytes move 1 at a time and need 5 ticks.
double progressStep(const json& record) {
    return std::max(numberField(record, "totalBytes") / Model::kProgressTicks, 1.0);
}

// The other side answers a change this user asked for: it agrees.
bool settleChange(json& record) {
    const auto change = record.find("change");
    // A change that someone else asked for stays in the record, waiting for this user.
    if (change == record.end() || textField(*change, "by") != "me") return false;
    // Copied first, because erasing the key ends the iterator. A request with neither "now" nor a
    // usable time is dropped without a note, yet still counts as a change to report.
    const json asked = *change;
    record.erase("change");
    if (textField(asked, "kind") == "now") {
        record.erase("scheduledFor");
        record["changeNote"] = "They agreed to do it now";
    } else if (asked.contains("at") && asked["at"].is_number()) {
        record["scheduledFor"] = asked["at"];
        record["changeNote"] = "They agreed to the new time";
    }
    return true;
}

}  // namespace

bool Model::waitsForAnswer(const json& record) {
    const auto set = [&](const char* key) {
        // A null counts as no question. The contains check must come first, as a const record may
        // not be indexed with a missing key.
        return record.contains(key) && !record[key].is_null();
    };
    return set("pendingCollision") || set("pendingSpace");
}

// A queued send with a later start still counts, since only a tick can notice that its time has
// come.
bool Model::needsTicks() const {
    if (!arrivals_.empty()) return true;
    return std::any_of(transfers_.begin(), transfers_.end(), [](const TransferEntry& entry) {
        const std::string state = stateOf(entry.record);
        if (!entry.driven || isFinal(state) || state == "paused") return false;
        if (waitsForAnswer(entry.record)) return false;
        return !(state == "queued" && isTrue(entry.record, "recipientNoAccount"));
    });
}

// Moves the record at most one state on and returns whether it changed, which tells tick to stamp
// and report it.
bool Model::advance(TransferEntry& entry, std::int64_t now, std::int64_t tickMs) {
    json& record = entry.record;
    const std::string state = stateOf(record);
    if (isFinal(state) || state == "paused" || waitsForAnswer(record)) return false;
    // Settled before the state is handled, so an agreed "now" or new time already decides this
    // tick's start.
    const bool settled = settleChange(record);
    const double step = progressStep(record);
    if (state == "queued") {
        const double at = numberField(record, "scheduledFor");
        // The transfer stays queued, but a change settled just above must still be reported.
        if (at > static_cast<double>(now) || isTrue(record, "recipientNoAccount")) return settled;
        record.erase("scheduledFor");
        record.erase("queuePosition");
        record["state"] = "negotiating";
    } else if (state == "running") {
        const double total = numberField(record, "totalBytes");
        // Capped at the total, so the last step cannot overshoot; with a total of 0 the first
        // running tick is already done.
        const double done = std::min(numberField(record, "bytesDone") + step, total);
        record["bytesDone"] = done;
        const std::int64_t files = static_cast<std::int64_t>(numberField(record, "fileCount"));
        // The index counts from 0, as the rows' "on file n" adds one.
        if (files > 0 && total > 0) {
            // Assumes files of equal size: 500 of 1000 bytes with 4 files gives index 2. At the
            // end the sum gives 4, which the clamp brings back to 3, the last file.
            const auto index = static_cast<std::int64_t>(std::floor(done / total * files));
            record["fileIndex"] = std::clamp<std::int64_t>(index, 0, files - 1);
        }
        if (done >= total) {
            record["state"] = "verifying";
            record["bytesPerSecond"] = 0;
        } else {
            // Scales the bytes of one tick to a second: 50 bytes every 250 ms are 200 a second.
            record["bytesPerSecond"] = step * 1000.0 / static_cast<double>(tickMs);
        }
    } else if (state == "verifying") {
        record["state"] = "complete";
        record["bytesPerSecond"] = 0;
    } else {
        // Reached from negotiating, and from any state name not handled above.
        record["state"] = "running";
        record.erase("answerBy");
        if (isSend(record)) record["recipientOnline"] = true;
        record["bytesPerSecond"] = step * 1000.0 / static_cast<double>(tickMs);
    }
    return true;
}

void Model::tick(std::int64_t tickMs, Events& events) {
    // Counted up first, so an arrival set for tick 1 comes with the first tick.
    ++ticks_;
    for (auto it = arrivals_.begin(); it != arrivals_.end();) {
        if (it->tick > ticks_) {
            ++it;
            continue;
        }
        addIncoming(std::move(it->request), events);
        it = arrivals_.erase(it);
    }
    // One time for the whole pass, so all scheduled starts are judged against the same moment.
    const std::int64_t stamp = now();
    // By index: a run that ends may queue the next one at the end.
    for (std::size_t i = 0; i < transfers_.size(); ++i) {
        // The size is read again each round, so a run appended by endRun is visited in this same
        // tick.
        if (!transfers_[i].driven || !advance(transfers_[i], stamp, tickMs)) continue;
        changed(transfers_[i], events);
        // Id and state are copied out because endRun may grow the list and move the records.
        const std::string jobId = textField(transfers_[i].record, "jobId");
        const std::string state = stateOf(transfers_[i].record);
        if (jobId.empty()) continue;
        if (isFinal(state)) {
            endRun(jobId, state, events);
        } else if (JobEntry* run = job(jobId)) {
            run->record["running"] = state != "queued";
        }
    }
    // Comes after the loop, so a tick reports its statistics at most once.
    refreshStats(events);
}

void Model::endRun(const std::string& jobId, std::string_view state, Events& events) {
    JobEntry* entry = job(jobId);
    // A run can outlast its job; then there is nothing to book.
    if (!entry) return;
    json& record = entry->record;
    const std::int64_t stamp = now();
    record["running"] = false;
    // Only a completed run is counted; a failed, cancelled or rejected one still leads to the next
    // run.
    if (state == "complete") {
        record["runs"] = static_cast<std::int64_t>(numberField(record, "runs")) + 1;
        record["lastRunAt"] = stamp;
    }
    if (const auto next = schedule::runAfter(record.value("schedule", json()), stamp)) {
        queueRun(*entry, *next, events);
    } else {
        // The pointer's distance from the start gives the index to erase. Both entry and record
        // are invalid afterwards.
        jobs_.erase(jobs_.begin() + (entry - jobs_.data()));
    }
}

}  // namespace omx::devengine
