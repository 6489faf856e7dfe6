// The questions of OMX_DEV_QUESTIONS: one transfer held at each question a row asks (a name
// clash among many files, too little space three ways, a missing drive, a change asked by
// either side, a recipient who has no account yet) and scheduled sends in every state.

#include "Model.h"

namespace omx::devengine {

namespace {

using nlohmann::json;

// Milliseconds throughout, so these add directly to the instants Model::now() gives.
constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// Builds the fields shared by the transfers seeded below; what makes a row ask its question is
// added by the caller afterwards. The label doubles as the single top-level name, and createdAt
// and updatedAt start equal.
json question(const std::string& id, const char* direction, const char* state, const char* peer,
              const char* label, std::int64_t files, double totalBytes, double bytesDone,
              std::int64_t at) {
    return {{"id", id},
            {"direction", direction},
            {"state", state},
            {"peer", peer},
            {"label", label},
            {"priorityLevel", "default"},
            {"totalBytes", totalBytes},
            {"bytesDone", bytesDone},
            {"fileCount", files},
            {"topLevelNames", json::array({label})},
            {"bytesPerSecond", 0},
            {"createdAt", at},
            {"updatedAt", at}};
}

// Starts as an active job that has not run: no runs, no attempts, nothing in progress. nextRunAt,
// lastRunAt and lastError are left out rather than set to null, so a job has them only where the
// caller adds them.
json jobRecord(const std::string& id, const char* email, const char* files, json schedule) {
    return {{"id", id},
            {"email", email},
            {"state", "active"},
            {"runs", 0},
            {"attempts", 0},
            {"running", false},
            {"awaitingApproval", false},
            {"files", files},
            {"schedule", std::move(schedule)}};
}

}  // namespace

void Model::seedQuestions() {
    const std::int64_t now = Model::now();
    // An account that is already configured stays as it is; otherwise the whole hub object is
    // replaced, not merged, so that the rows have a signed-in sender.
    if (!account_.hub.value("configured", false)) {
        account_.hub = {{"configured", true}, {"online", true}, {"email", "me@example.com"}};
    }
    // Held where they are: each waits for its answer.
    const auto hold = [&](json record) {
        // The record is taken by value, so a caller can go on reading its own json after the call.
        // The last member is "running" for all of these, whatever the record's own "state" says.
        transfers_.push_back(TransferEntry{std::move(record), {}, false, "running"});
    };
    const std::string destRoot = settings_.destRoot;

    // Half received: 0.6 of 1.2 GiB. The ages of the held transfers run from 6 to 15 minutes in
    // steps of one, so no two share a createdAt and sorting by it gives a fixed order.
    json clash = question(newId("t"), "receive", "running", "ana@example.com", "Photos 2024", 57,
                          1288490188, 644245094, now - 6 * kMinute);
    clash["destRoot"] = destRoot;
    json clashes = json::array();
    // Twenty distinct clashes, IMG_4001.jpg to IMG_4020.jpg. The first has 2101000 bytes here and
    // 2401000 incoming; the incoming file is 300000 bytes larger in each.
    for (int i = 1; i <= 20; ++i) {
        clashes.push_back(
            {{"relativePath", "Photos 2024/June/IMG_" + std::to_string(4000 + i) + ".jpg"},
             {"existingSize", 2100000 + i * 1000},
             {"incomingSize", 2400000 + i * 1000}});
    }
    // Must equal an element of the list: resolveCollision finds the answered clash by comparing
    // whole objects, and a differing copy would stay in the list and be asked again.
    clash["pendingCollision"] = clashes[0];
    clash["pendingClashes"] = clashes;
    // Deliberately above the 20 listed, so the count cannot be taken from the list's length. After
    // one single answer it is 56, with 19 still listed.
    clash["pendingClashCount"] = 57;
    hold(clash);

    // Room ran out midway: 4 of 8 GiB are done and the named file needs 1.2 GiB more.
    json full = question(newId("t"), "receive", "paused", "bo@example.com", "Movies", 3,
                         8589934592.0, 4294967296.0, now - 7 * kMinute);
    full["destRoot"] = destRoot;
    full["pendingSpace"] = {
        {"relativePath", "Movies/big.mov"}, {"needed", 1288490188}, {"destRoot", destRoot}};
    hold(full);
    // Short of room before the first byte: still queued with nothing done, and 20 GiB needed for a
    // transfer of 60 GiB.
    json small = question(newId("t"), "receive", "queued", "bo@example.com", "Game library", 812,
                          64424509440.0, 0, now - 8 * kMinute);
    small["destRoot"] = destRoot;
    small["pendingSpace"] = {
        {"relativePath", ""}, {"needed", 21474836480.0}, {"destRoot", destRoot}};
    hold(small);
    json target = question(newId("t"), "receive", "paused", "ana@example.com", "Raw footage", 40,
                           32212254720.0, 3221225472.0, now - 9 * kMinute);
    // The receive goes to another drive than the configured folder, so the record and its
    // pendingSpace must both name that path, and "drive" gives the drive's name for the question.
    target["destRoot"] = "/media/me/Backup Disk";
    target["pendingSpace"] = {{"drive", "Backup Disk"},
                              {"relativePath", "Raw footage/day1.mxf"},
                              {"needed", 3221225472.0},
                              {"destRoot", "/media/me/Backup Disk"}};
    hold(target);

    json unplugged = question(newId("t"), "send", "paused", "carla@example.com", "Album", 18,
                              943718400, 314572800, now - 10 * kMinute);
    // The drive's name stands both on the record and inside "paused"; keep the two the same when
    // changing either.
    unplugged["missingDrive"] = "Photos SSD";
    unplugged["paused"] = {{"missingDrive", "Photos SSD"}};
    hold(unplugged);

    json moving = question(newId("t"), "send", "queued", "ana@example.com", "Quarterly.pdf", 1,
                           2097152, 0, now - 11 * kMinute);
    // scheduledFor keeps the time already agreed, while the proposed one sits apart in change.at
    // until the other side answers.
    moving["scheduledFor"] = now + 3 * kHour;
    moving["scheduleAccepted"] = true;
    moving["change"] = {{"by", "me"}, {"kind", "reschedule"}, {"at", now + kDay}};
    moving["changeNote"] = "You asked for tomorrow at the same time";
    hold(moving);
    json asked = question(newId("t"), "send", "queued", "bo@example.com", "Minutes.docx", 1, 81920,
                          0, now - 12 * kMinute);
    asked["scheduledFor"] = now + 9 * kHour;
    asked["scheduleAccepted"] = true;
    // Here the other side asks. A change of kind "now" carries no "at", unlike a reschedule.
    asked["change"] = {{"by", "them"}, {"kind", "now"}};
    hold(asked);
    json mine = question(newId("t"), "receive", "queued", "ana@example.com", "Invoices", 6, 3145728,
                         0, now - 13 * kMinute);
    mine["destRoot"] = destRoot;
    mine["scheduledFor"] = now + 5 * kHour;
    mine["scheduleAccepted"] = true;
    // The same wish from the receiving end: this computer is the recipient and asks for an agreed
    // send to start early.
    mine["change"] = {{"by", "me"}, {"kind", "now"}};
    hold(mine);

    json uninvited = question(newId("t"), "send", "negotiating", "Erin.Hale@example.com",
                              "Wedding photos", 240, 2147483648.0, 0, now - 14 * kMinute);
    uninvited["recipientNoAccount"] = true;
    uninvited["recipientOnline"] = false;
    // 5 days, 4 hours and 30 minutes ahead, or 448200000 ms, so a remaining time has days, hours
    // and minutes to show.
    uninvited["answerBy"] = now + 5 * kDay + 4 * kHour + 30 * kMinute;
    // The draft is fixed text: the address repeats the peer, and "2.1 GB" is 2147483648 bytes in
    // decimal units. Changing the transfer above means changing it here too.
    uninvited["inviteDraft"] = {
        {"to", "Erin.Hale@example.com"},
        {"subject", "me@example.com wants to send you files with Ombrix"},
        {"body",
         "Hi Erin,\n\nI'd like to send you \"Wedding photos\" (2.1 GB) with Ombrix. Sign up with "
         "this address and the files are offered to you right away.\n\nhttps://ombrix.example/"
         "join"}};
    hold(uninvited);

    // Scheduled sends in every state the tab tells apart.
    const json daily = {{"repeat", {{"every", "day"}, {"at", "18:00"}}}};
    // Days count from Sunday as 0, so 1 and 4 are Monday and Thursday. The window crosses midnight
    // and does not contain 09:30, which is valid because schedule::problem checks only the form of
    // its times.
    const json weekly = {
        {"repeat", {{"every", "week"}, {"at", "09:30"}, {"days", json::array({1, 4})}}},
        {"window", {{"start", "22:00"}, {"end", "06:00"}}}};
    const auto addJob = [&](json record) {
        // Pairs the job with the transfer that stands for its run. The record is moved into the
        // entry first, so the lines below must read from entry.record, not from the emptied
        // parameter.
        JobEntry entry{std::move(record),
                       TransferEntry{question("", "send", "queued", "ana@example.com", "run", 1,
                                              81920, 0, now),
                                     {},
                                     true,
                                     "queued"}};
        entry.run.record["peer"] = entry.record["email"];
        entry.run.record["label"] = entry.record["files"];
        entry.run.record["topLevelNames"] = json::array({entry.record["files"]});
        jobs_.push_back(std::move(entry));
    };
    // Failed after four runs and still awaiting approval; it has a last run but no next one.
    json failed = jobRecord(newId("job"), "carla@example.com", "Timesheets.xlsx", daily);
    failed["state"] = "failed";
    failed["runs"] = 4;
    failed["lastRunAt"] = now - 20 * kHour;
    failed["lastError"] = "carla@example.com's computer did not answer";
    failed["awaitingApproval"] = true;
    addJob(failed);
    json approval = jobRecord(newId("job"), "dan@example.com", "Newsletter.pdf", daily);
    approval["running"] = true;
    approval["awaitingApproval"] = true;
    // Next and last run times are plain offsets from now, not worked out from the schedule, so
    // they need not fall on its 18:00.
    approval["nextRunAt"] = now + 2 * kHour;
    addJob(approval);
    json accepted = jobRecord(newId("job"), "ana@example.com", "Backups", weekly);
    accepted["running"] = true;
    accepted["runs"] = 12;
    accepted["nextRunAt"] = now + kHour;
    accepted["lastRunAt"] = now - 3 * kDay;
    addJob(accepted);
    // Its current run: the recipient asks for it now, which the row's change card answers.
    json run = question(newId("t"), "send", "queued", "ana@example.com", "Backups", 30, 73400320, 0,
                        now - 15 * kMinute);
    // Ties this transfer to the job just added, which works because addJob received a copy and
    // accepted still holds its id. scheduledFor must match the job's nextRunAt, one hour from now.
    run["jobId"] = accepted["id"];
    run["scheduledFor"] = now + kHour;
    run["scheduleAccepted"] = true;
    run["change"] = {{"by", "them"}, {"kind", "now"}};
    hold(run);
    json reconnecting = jobRecord(newId("job"), "bo@example.com", "Site export.zip", daily);
    reconnecting["running"] = true;
    reconnecting["attempts"] = 2;
    reconnecting["runs"] = 1;
    // In the past on purpose: the run came due ten minutes ago and is on its second attempt.
    reconnecting["nextRunAt"] = now - 10 * kMinute;
    reconnecting["lastError"] = "The connection dropped";
    addJob(reconnecting);
    // Keeps the defaults of jobRecord, so this one shows a job with no run times at all.
    json waiting = jobRecord(newId("job"), "bo@example.com", "Photos/Archive/2019", weekly);
    addJob(waiting);

    // refreshStats reports through an event list, which is dropped here. It comes last so that it
    // takes in the transfers and jobs added above.
    Events ignored;
    refreshStats(ignored);
}

}  // namespace omx::devengine
