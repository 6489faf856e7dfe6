/*
 * Builds the plain values that a row for a scheduled job displays. scheduledRowModel settles the
 * recipient's name first, because the status line and the TO detail are both made from it. It then
 * searches the transfers for a run of the job that is still going, and last turns the finished
 * face into the detail list, so the row and its details agree. Nothing is kept between calls; the
 * time comes in as an argument.
 */
#include "panel/ScheduledModel.h"

#include "kit/Fmt.h"

namespace omx {

// The first contact with the job's address decides. If its label is missing or empty, the address
// is returned and later duplicates are not tried.
std::string scheduledWho(const ScheduledJob& job, const std::vector<Contact>& contacts) {
    for (const auto& contact : contacts) {
        if (contact.email != job.email) continue;
        return contact.label && !contact.label->empty() ? *contact.label : contact.email;
    }
    return job.email;
}

// The tests run from strongest to weakest: a failed job shows its error even if it is also marked
// as running or awaiting approval.
std::string scheduledStatus(const ScheduledJob& job, const std::string& who, std::int64_t now) {
    if (job.state == "failed") return job.lastError.value_or("Failed");
    if (job.awaitingApproval) return "Waiting for " + who + " to accept";
    if (job.running) {
        // A next run still ahead counts as accepted only while no attempt was made; with one
        // attempt the same job reads "Reconnecting…".
        if (job.nextRunAt && static_cast<double>(now) < *job.nextRunAt && job.attempts == 0) {
            return "Accepted. Next: " + Fmt::when(*job.nextRunAt, now);
        }
        return job.attempts > 0 ? "Reconnecting\u2026" : "Sending now";
    }
    return job.nextRunAt ? "Next: " + Fmt::when(*job.nextRunAt, now) : "Waiting";
}

ScheduledRowFace scheduledRowModel(const ScheduledJob& job, const std::vector<Contact>& contacts,
                                   const TransferList& transfers,
                                   const std::optional<std::string>& selectedId, std::int64_t now) {
    ScheduledRowFace face;
    face.who = scheduledWho(job, contacts);
    face.to = "To " + face.who;
    if (job.runs >= 1) face.runs = "sent " + std::to_string(job.runs) + "\u00D7";
    if (job.files && !job.files->empty()) face.files = *job.files;
    if (job.schedule) {
        std::string summary = Fmt::scheduleSummary(*job.schedule, now);
        if (!summary.empty()) face.summary = std::move(summary);
    }
    face.status = scheduledStatus(job, face.who, now);
    face.statusColor = job.state == "failed" ? Tokens::crit : Tokens::muted;
    face.sendNow = !job.running;
    face.selected = selectedId && *selectedId == job.id;
    // Finished runs of the same job are passed over, so a repeating job links to the run in
    // progress.
    for (const auto& t : transfers) {
        if (t->jobId && *t->jobId == job.id && !t->isFinal()) {
            face.live = t;
            break;
        }
    }
    face.changeCard = face.live && (face.live->change ||
                                    (face.live->changeNote && !face.live->changeNote->empty()));

    auto& d = face.details;
    d.push_back({"STATUS", face.status});
    d.push_back({"TO", face.who == job.email ? face.who : face.who + " (" + job.email + ")"});
    if (face.files) d.push_back({"WHAT", *face.files});
    if (face.summary) d.push_back({"SCHEDULE", *face.summary});
    if (job.nextRunAt) d.push_back({"NEXT RUN", Fmt::when(*job.nextRunAt, now)});
    if (job.lastRunAt) d.push_back({"LAST RUN", Fmt::when(*job.lastRunAt, now)});
    // Zero takes the plural: "0 times".
    d.push_back({"SENT", job.runs == 1 ? "1 time" : std::to_string(job.runs) + " times"});
    if (job.attempts >= 1) {
        d.push_back({"ATTEMPTS", std::to_string(job.attempts) + " so far on this run"});
    }
    if (job.lastError && !job.lastError->empty()) d.push_back({"LAST PROBLEM", *job.lastError});
    d.push_back({"ID", job.id});
    return face;
}

}  // namespace omx
