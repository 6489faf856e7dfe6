/*
 * Handles the requests that act on transfers and on scheduled sends. A handler looks up its
 * transfer or job, checks the parameters and the state, edits the JSON record in place and reports
 * the result. Simple edits end in reportChange; those that touch several entries collect
 * everything in one Events list, refresh the statistics last and hand the list over to be pushed
 * after the reply. Refusals are returned before the record's state, times or counters are edited.
 */
#include "TransferCommands.h"

#include <algorithm>

#include "Engine.h"
#include "Params.h"
#include "Schedule.h"
#include "TransferLookup.h"

namespace omx::devengine {

namespace {

using nlohmann::json;

// A day in milliseconds, 86,400,000, added to Model::now() to give a proposal's expiry.
constexpr std::int64_t kChangeLifetime = 24LL * 60 * 60 * 1000;

// Returns the pending change only if the given side made it, "me" or "them". The pointer leads
// into the record and is dead once "change" is erased.
const json* changeBy(const json& record, std::string_view by) {
    const auto change = record.find("change");
    if (change == record.end() || textField(*change, "by") != by) return nullptr;
    return &*change;
}

// Three independent flags, "local", "remote" and "drive", say who holds the transfer, while
// "state" says only that it is held. If just "remote" is set, the first toggle adds "local" and
// the next one removes it again, and the state stays "paused" throughout.
Reply togglePause(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    json& record = entry->record;
    if (!record.contains("paused") || !record["paused"].is_object()) {
        record["paused"] = json::object();
    }
    json& paused = record["paused"];
    if (Model::stateOf(record) != "paused") {
        // Saved before the state is overwritten, because continuing puts exactly this state back.
        entry->resumeState = Model::stateOf(record);
        record["state"] = "paused";
        paused["local"] = true;
        // A held transfer must not go on showing its last speed.
        record["bytesPerSecond"] = 0;
    } else if (isTrue(paused, "local") || isTrue(paused, "drive") || !isTrue(paused, "remote")) {
        // Continue: this side's pause and the one after an unexpected stop end; the other
        // side's pause holds the transfer until they continue.
        paused["local"] = false;
        paused["drive"] = false;
        // Clearing this side's flags is not enough while the other side still holds the transfer.
        if (!isTrue(paused, "remote")) {
            record["state"] = entry->resumeState;
            entry->driven = true;
        }
    } else {
        paused["local"] = true;
    }
    return reportChange(engine, *entry);
}

// Skips the file being sent: its bytes count as gone and the next file starts.
Reply skip(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    const auto index = call.request.find("fileIndex");
    if (index == call.request.end() || !index->is_number_integer()) {
        return Reply::failure("\"fileIndex\" must be a whole number");
    }
    json& record = entry->record;
    const auto files = static_cast<std::int64_t>(numberField(record, "fileCount"));
    const auto at = index->get<std::int64_t>();
    // With a file count of 0 every index is refused here, so the division below never has a zero
    // divisor.
    if (at < 0 || at >= files) return Reply::failure("no such file in that transfer");
    // Progress is estimated as if all files were equally large: skipping index 1 of 4 in a
    // transfer of 1000 bytes gives 1000 * 2 / 4 = 500. If 620 bytes were already done, the larger
    // number stays, so progress never runs backwards. For the last file there is no next one, and
    // both fields are left alone.
    if (at + 1 < files) {
        const double total = numberField(record, "totalBytes");
        const double done = total * static_cast<double>(at + 1) / static_cast<double>(files);
        record["bytesDone"] = std::max(numberField(record, "bytesDone"), done);
        record["fileIndex"] = at + 1;
    }
    record["notReceivedTotal"] =
        static_cast<std::int64_t>(numberField(record, "notReceivedTotal")) + 1;
    return reportChange(engine, *entry);
}

// The level is checked before the record is touched, so a refused request changes nothing.
Reply setPriority(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    const auto level = textParam(call.request, "priority", error);
    if (!level) return Reply::failure(error);
    const std::vector<std::string_view> levels{"high", "default", "low"};
    if (!isOneOf(*level, levels)) return Reply::failure(expectedOneOf("priority", levels));
    entry->record["priorityLevel"] = *level;
    return reportChange(engine, *entry);
}

// A change of time only makes sense while the transfer waits.
TransferEntry* waitingTransfer(Model& model, const json& request, std::string& error) {
    TransferEntry* entry = liveTransfer(model, request, error);
    // When the lookup has failed, its own message is kept and the state is not examined.
    if (entry && Model::stateOf(entry->record) != "queued") {
        error = "only a transfer that waits can change its time";
        return nullptr;
    }
    return entry;
}

// Only records the proposal; "scheduledFor" keeps its value here. A record holds one change at a
// time, so a new proposal replaces whatever was pending, from either side.
Reply proposeChange(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = waitingTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    const auto kind = textParam(call.request, "kind", error);
    if (!kind) return Reply::failure(error);
    if (!isOneOf(*kind, {"now", "reschedule"})) {
        return Reply::failure(expectedOneOf("kind", {"now", "reschedule"}));
    }
    json change = {{"by", "me"}, {"kind", *kind}, {"expiresAt", Model::now() + kChangeLifetime}};
    if (*kind == "reschedule") {
        const json* schedule = present(call.request, "schedule");
        if (!schedule) return Reply::failure("missing \"schedule\"");
        // The schedule as a whole must pass first; after that "startAt" is required too, since it
        // is the only part of the schedule that goes into the change.
        if (std::string problem = schedule::problem(*schedule); !problem.empty()) {
            return Reply::failure(problem);
        }
        if (!schedule->contains("startAt")) return Reply::failure("a new time needs \"startAt\"");
        change["at"] = (*schedule)["startAt"];
    }
    entry->record["change"] = std::move(change);
    return reportChange(engine, *entry);
}

// Takes back only this side's own proposal; one from the other side is settled by answerAsk. The
// transfer need not be waiting any more, so a proposal can still be withdrawn after it has left
// the queue.
Reply cancelChange(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    if (!changeBy(entry->record, "me")) return Reply::failure("there is no change to take back");
    entry->record.erase("change");
    return reportChange(engine, *entry);
}

// Leaves the same change as proposeChange with the kind "now", but needs no "kind" in the request.
Reply askNow(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = waitingTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    entry->record["change"] = {
        {"by", "me"}, {"kind", "now"}, {"expiresAt", Model::now() + kChangeLifetime}};
    return reportChange(engine, *entry);
}

Reply answerAsk(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    const auto accept = boolParam(call.request, "accept", error);
    if (!accept) return Reply::failure(error);
    // This points into the record, so "change" may be erased only after its kind and time have
    // been read.
    const json* asked = changeBy(entry->record, "them");
    if (!asked) return Reply::failure("nothing was asked about that transfer");
    json& record = entry->record;
    // Agreeing to "now" removes the planned time, and agreeing to a new time copies it in. A
    // refusal leaves "scheduledFor" as it was; only the note tells the two answers apart.
    if (*accept && textField(*asked, "kind") == "now") {
        record.erase("scheduledFor");
    } else if (*accept && asked->contains("at") && (*asked)["at"].is_number()) {
        record["scheduledFor"] = (*asked)["at"];
    }
    record["changeNote"] = *accept ? "You agreed to the change" : "You kept the time";
    record.erase("change");
    return reportChange(engine, *entry);
}

// Puts the same record back into the queue instead of making a new one, so its other fields carry
// over. The old error has to go, or a queued transfer would still show it.
Reply retryTransfer(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = namedTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    if (Model::stateOf(entry->record) != "failed") {
        return Reply::failure("only a failed transfer can be retried");
    }
    json& record = entry->record;
    record["state"] = "queued";
    record.erase("error");
    record["retryNumber"] = static_cast<std::int64_t>(numberField(record, "retryNumber")) + 1;
    entry->driven = true;
    return reportChange(engine, *entry);
}

// The extension is added to the present deadline and not to the current time, so repeated calls
// add up and no remaining time is lost.
Reply extendSend(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    const auto answerBy = entry->record.find("answerBy");
    if (!Model::isSend(entry->record) || answerBy == entry->record.end() ||
        !answerBy->is_number()) {
        return Reply::failure("that send has no time limit to extend");
    }
    *answerBy = answerBy->get<double>() + Model::kExtension;
    return reportChange(engine, *entry);
}

Reply cancel(Engine& engine, const Call& call) {
    std::string error;
    // A failed transfer that waits for the other side to come back can still be stopped.
    TransferEntry* entry = namedTransfer(engine.model(), call.request, error);
    // Tested before the null check below, hence the guard on entry; a failed lookup falls through
    // to its own message.
    if (entry && Model::isFinal(Model::stateOf(entry->record)) &&
        !isTrue(entry->record, "resumable")) {
        return Reply::failure("that transfer has ended");
    }
    if (!entry) return Reply::failure(error);
    const auto keepPartial = boolParam(call.request, "keepPartial", error);
    if (!keepPartial) return Reply::failure(error);
    json& record = entry->record;
    record["state"] = "cancelled";
    record["cancelledBy"] = "me";
    record["bytesPerSecond"] = 0;
    // Left in place, this flag would let the ended transfer pass the check above and be cancelled
    // again.
    record.erase("resumable");
    // Copied out first, so the id does not depend on the record while the model works on it.
    const std::string jobId = textField(record, "jobId");
    Events events;
    engine.model().changed(*entry, events);
    engine.model().endRun(jobId, "cancelled", events);
    engine.model().refreshStats(events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

Reply clearFinished(Engine& engine, const Call& call) {
    std::string error;
    std::optional<std::string> direction;
    // A missing "direction" is no error: it stays empty and the filter below then accepts both
    // directions.
    if (!optionalText(call.request, "direction", direction, error)) return Reply::failure(error);
    if (direction && !isOneOf(*direction, {"send", "receive"})) {
        return Reply::failure(expectedOneOf("direction", {"send", "receive"}));
    }
    Events events;
    engine.model().removeFinished(
        [&](const json& record) {
            // Compares two truths: for "receive" the right side is false, so exactly the records
            // that are not sends match.
            return !direction || Model::isSend(record) == (*direction == "send");
        },
        events);
    engine.model().refreshStats(events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

Reply inviteByHub(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    if (!Model::isSend(entry->record) || !isTrue(entry->record, "recipientNoAccount")) {
        return Reply::failure("that recipient already has an account");
    }
    entry->record["inviteSentByHub"] = true;
    return reportChange(engine, *entry);
}

Reply listJobs(Engine& engine, const Call&) {
    return Reply::success(engine.model().jobsJson());
}

// The pointer leads into the model's own list of jobs, so it must not be used after that list has
// changed.
JobEntry* namedJob(Model& model, const json& request, std::string& error) {
    const auto id = textParam(request, "id", error);
    if (!id) return nullptr;
    JobEntry* job = model.job(*id);
    if (!job) error = "no such scheduled send: " + *id;
    return job;
}

// The job's run that has not ended, if any.
TransferEntry* currentRun(Model& model, std::string_view jobId) {
    for (auto& entry : model.transfers()) {
        if (textField(entry.record, "jobId") == jobId &&
            !Model::isFinal(Model::stateOf(entry.record))) {
            return &entry;
        }
    }
    return nullptr;
}

// There are three cases. A run that has left the queue refuses the request, a queued run loses its
// planned time, and without a run a new one is queued for the present moment. Reusing the queued
// run keeps the job from having two at once.
Reply runJobNow(Engine& engine, const Call& call) {
    Model& model = engine.model();
    std::string error;
    JobEntry* job = namedJob(model, call.request, error);
    if (!job) return Reply::failure(error);
    Events events;
    TransferEntry* run = currentRun(model, textField(job->record, "id"));
    if (run && Model::stateOf(run->record) != "queued") {
        return Reply::failure("that scheduled send is running already");
    }
    if (run) {
        run->record.erase("scheduledFor");
        model.changed(*run, events);
    } else {
        model.queueRun(*job, Model::now(), events);
    }
    model.refreshStats(events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

Reply deleteJob(Engine& engine, const Call& call) {
    Model& model = engine.model();
    std::string error;
    JobEntry* job = namedJob(model, call.request, error);
    if (!job) return Reply::failure(error);
    // Must be copied before the erase: afterwards job no longer points at this entry, and the id
    // is still needed to find the run.
    const std::string id = textField(job->record, "id");
    // The distance from the start of the storage is the job's index, so the third job gives 2 and
    // begin() + 2 is erased.
    model.jobs().erase(model.jobs().begin() + (job - model.jobs().data()));
    Events events;
    // Only a run still in the queue is cancelled with its job; one already under way is left to
    // continue.
    if (TransferEntry* run = currentRun(model, id);
        run && Model::stateOf(run->record) == "queued") {
        run->record["state"] = "cancelled";
        run->record["cancelledBy"] = "me";
        model.changed(*run, events);
    }
    model.refreshStats(events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

}  // namespace

// The handlers have internal linkage, so a new one can be reached from elsewhere only after it is
// added here.
void addTransferCommands(CommandTable& table) {
    table.add("toggle_pause", togglePause);
    table.add("skip", skip);
    table.add("priority", setPriority);
    table.add("propose_change", proposeChange);
    table.add("cancel_change", cancelChange);
    table.add("ask_now", askNow);
    table.add("answer_ask", answerAsk);
    table.add("retry_transfer", retryTransfer);
    table.add("extend_send", extendSend);
    table.add("cancel", cancel);
    table.add("clear_finished", clearFinished);
    table.add("invite_by_hub", inviteByHub);
    table.add("list_jobs", listJobs);
    table.add("run_job_now", runJobNow);
    table.add("delete_job", deleteJob);
}

}  // namespace omx::devengine
