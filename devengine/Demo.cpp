// The demo state of OMX_DEV_DEMO: an account that is signed in, an address book, one transfer
// in each state a row tells apart (two of them running, the others held where they are), a
// scheduled send, one incoming request, and a second request that arrives a few ticks after
// the start.

#include "Model.h"
#include "Schedule.h"

namespace omx::devengine {

namespace {

using nlohmann::json;

// Milliseconds, like the times of Model::now().
constexpr std::int64_t kMinute = 60 * 1000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
// Counted in ticks, not in milliseconds.
constexpr std::int64_t kSecondArrivalTick = 15;

// Fills the fields that the demo transfers share; callers add what their state needs. The record
// was created and last updated at the same time, "at".
json demoTransfer(const std::string& id, const char* direction, const char* state, const char* peer,
                  std::vector<std::string> names, std::int64_t files, double totalBytes,
                  double bytesDone, std::int64_t at) {
    json record = {{"id", id},
                   {"direction", direction},
                   {"state", state},
                   {"peer", peer},
                   {"priorityLevel", "default"},
                   {"totalBytes", totalBytes},
                   {"bytesDone", bytesDone},
                   {"fileCount", files},
                   {"topLevelNames", names},
                   {"bytesPerSecond", 0},
                   {"recipientNoAccount", false},
                   {"createdAt", at},
                   {"updatedAt", at}};
    // Only a single name becomes the label: {"Holiday"} gets one, {"Recipes", "menu.txt"} does
    // not.
    if (names.size() == 1) record["label"] = names.front();
    return record;
}

}  // namespace

// Adds notices to the hub that is there. seedDemo assigns the hub anew, so notices seeded before
// it would be lost.
void Model::seedNotices() {
    const std::int64_t now = Model::now();
    account_.hub["signInRenewal"] = {
        {"renewBy", now + 4 * kDay}, {"daysLeft", 4}, {"atRisk", 1}, {"longestEtaMs", 5 * kHour}};
    // One sign-in that ends in two days and one that ended a day ago, so both forms can be seen.
    // "dismiss_other_sign_in" finds them by "deviceId" and "endsAt".
    account_.hub["otherSignIns"] = json::array({{{"deviceId", "dev-phone"},
                                                 {"name", "Phone"},
                                                 {"platform", "android"},
                                                 {"endsAt", now + 2 * kDay},
                                                 {"daysLeft", 2},
                                                 {"ended", false}},
                                                {{"deviceId", "dev-laptop"},
                                                 {"name", "Laptop"},
                                                 {"platform", "linux"},
                                                 {"endsAt", now - kDay},
                                                 {"daysLeft", 0},
                                                 {"ended", true}}});
    account_.hub["standingReviews"] = json::array({{{"email", "ana@example.com"}, {"days", 190}}});
}

// Writes straight into the model's members. The times are offsets from a single now, so the demo
// looks equally old at each start.
void Model::seedDemo() {
    const std::int64_t now = Model::now();
    account_.hub = {{"configured", true},
                    {"online", true},
                    {"email", "me@example.com"},
                    {"deviceName", computerName_}};
    // Covers a contact with a label, one without, and the user's own entry, whose address matches
    // the hub's.
    account_.contacts = json::array({
        {{"id", "c-ana"},
         {"email", "ana@example.com"},
         {"label", "Ana Lima"},
         {"verified", true},
         {"lastAcceptedAt", now - 2 * kHour},
         {"self", false}},
        {{"id", "c-bo"}, {"email", "bo@example.com"}, {"verified", true}, {"self", false}},
        {{"id", "c-me"}, {"email", "me@example.com"}, {"verified", true}, {"self", true}},
    });
    account_.approvals = json::array({"ana@example.com"});
    account_.otherDevices = json::array(
        {{{"deviceId", "dev-laptop"}, {"name", "Laptop"}, {"platform", "linux"}, {"self", false}}});
    // Carla and Dan have accounts but no contact entry. The addresses are in lower case, as
    // "auth_verify" stores them.
    for (const char* email : {"me@example.com", "ana@example.com", "bo@example.com",
                              "carla@example.com", "dan@example.com"}) {
        account_.accounts.insert(email);
    }

    // Differs from hold below only in the third value, true here and false there. The paused
    // records pass "running" as their resume state, the others keep "queued".
    const auto add = [&](json record, std::string resumeState = "queued") {
        transfers_.push_back(TransferEntry{std::move(record), {}, true, std::move(resumeState)});
    };
    // 220200960 of 734003200 bytes, so the row starts at 30 %.
    json photos = demoTransfer(newId("t"), "send", "running", "ana@example.com", {"Holiday"}, 42,
                               734003200, 220200960, now - 3 * kMinute);
    photos["recipientOnline"] = true;
    add(photos);
    json report = demoTransfer(newId("t"), "receive", "running", "bo@example.com", {"report.pdf"},
                               1, 4194304, 1048576, now - kMinute);
    // Says where the files go, so it is set on received transfers and not on sent ones.
    report["destRoot"] = settings_.destRoot;
    add(report);
    json videos = demoTransfer(newId("t"), "send", "paused", "bo@example.com", {"Videos"}, 7,
                               2147483648.0, 536870912, now - 20 * kMinute);
    // The member tells what paused the transfer: "local" here, "remote" and "drive" in the two
    // paused records further down.
    videos["paused"] = {{"local", true}};
    add(videos, "running");
    json failed = demoTransfer(newId("t"), "send", "failed", "carla@example.com", {"notes.txt"}, 1,
                               3200, 0, now - kHour);
    failed["error"] = "The recipient's computer went away";
    add(failed);
    json received = demoTransfer(newId("t"), "receive", "complete", "ana@example.com",
                                 {"Recipes", "menu.txt"}, 12, 5242880, 5242880, now - 2 * kHour);
    received["destRoot"] = settings_.destRoot;
    add(received);

    // Held in their states, so that each chip and detail line can be seen and acted on.
    const auto hold = [&](json record, std::string resumeState = "queued") {
        transfers_.push_back(TransferEntry{std::move(record), {}, false, std::move(resumeState)});
    };
    json preparing = demoTransfer(newId("t"), "send", "preparing", "bo@example.com", {"Archive"},
                                  320, 9663676416.0, 0, now - 2 * kMinute);
    // Preparing has its own progress, here about 13 %, while "bytesDone" is still 0 because
    // nothing has been sent.
    preparing["prepare"] = {{"done", 1288490188.0}, {"total", 9663676416.0}};
    hold(preparing);
    json later = demoTransfer(newId("t"), "send", "queued", "ana@example.com", {"Slides"}, 4,
                              52428800, 0, now - 40 * kMinute);
    // This queued transfer waits for a time, five hours from now; the next one waits for its place
    // in the queue instead.
    later["scheduledFor"] = now + 5 * kHour;
    later["scheduleAccepted"] = true;
    add(later);
    json line = demoTransfer(newId("t"), "send", "queued", "bo@example.com", {"scan.tiff"}, 1,
                             31457280, 0, now - 4 * kMinute);
    line["queuePosition"] = 2;
    hold(line);
    json theirs = demoTransfer(newId("t"), "send", "paused", "ana@example.com", {"Music"}, 120,
                               1073741824, 805306368, now - 50 * kMinute);
    theirs["paused"] = {{"remote", true}};
    hold(theirs, "running");
    json offline = demoTransfer(newId("t"), "send", "negotiating", "dan@example.com", {"plan.key"},
                                1, 7340032, 0, now - 25 * kMinute);
    offline["recipientOnline"] = false;
    // Six days ahead, so this transfer is still waiting for an answer, while the next one to the
    // same peer has failed for want of one.
    offline["answerBy"] = now + 6 * 24 * kHour;
    hold(offline);
    json expired = demoTransfer(newId("t"), "send", "failed", "dan@example.com", {"Budget.xlsx"}, 1,
                                120000, 0, now - 3 * kHour);
    expired["error"] = "dan@example.com has not answered within 7 days";
    add(expired);
    json sent = demoTransfer(newId("t"), "send", "complete", "bo@example.com", {"Invoice.pdf"}, 1,
                             245760, 245760, now - 5 * kHour);
    add(sent);
    json declined = demoTransfer(newId("t"), "send", "rejected", "carla@example.com",
                                 {"Old photos"}, 64, 157286400, 0, now - 6 * kHour);
    add(declined);
    json partly = demoTransfer(newId("t"), "receive", "complete", "bo@example.com", {"Project"}, 9,
                               10485760, 9437184, now - 3 * kHour);
    partly["destRoot"] = settings_.destRoot;
    // Explains why a complete transfer has only 9437184 of 10485760 bytes, or 90 %.
    // "notReceivedTotal" matches the one entry listed.
    partly["notReceived"] = json::array({{{"path", "Project/cache.db"}, {"reason", "in use"}}});
    partly["notReceivedTotal"] = 1;
    add(partly);
    json stopped = demoTransfer(newId("t"), "receive", "cancelled", "ana@example.com", {"Film.mov"},
                                1, 3221225472.0, 402653184, now - 4 * kHour);
    stopped["cancelledBy"] = "me";
    add(stopped);
    json drive = demoTransfer(newId("t"), "receive", "paused", "bo@example.com", {"Backup"}, 30,
                              524288000, 104857600, now - 30 * kMinute);
    drive["paused"] = {{"drive", true}};
    drive["destRoot"] = settings_.destRoot;
    hold(drive, "running");
    json unknown = demoTransfer(newId("t"), "receive", "failed", "", {"readme.md"}, 1, 2048, 512,
                                now - 35 * kMinute);
    // demoTransfer always writes a peer, so it is erased to get a record with no "peer" at all
    // instead of an empty one.
    unknown.erase("peer");
    unknown["resumable"] = true;
    hold(unknown);

    // Events made while seeding are dropped; a client gets the resulting state in the snapshot
    // that follows "subscribe".
    Events ignored;
    const json daily = {{"repeat", {{"every", "day"}, {"at", "18:00"}}}};
    // The transfer inside the job has an empty id and is not itself put into transfers_.
    JobEntry job{{{"id", newId("job")},
                  {"email", "ana@example.com"},
                  {"label", "Daily report"},
                  {"state", "active"},
                  {"runs", 3},
                  {"attempts", 0},
                  {"running", false},
                  {"schedule", daily},
                  {"awaitingApproval", false},
                  {"files", "report.ods"}},
                 TransferEntry{demoTransfer("", "send", "queued", "ana@example.com", {"report.ods"},
                                            1, 81920, 0, now),
                               {},
                               true,
                               "queued"}};
    jobs_.push_back(std::move(job));
    // Works on the stored job, as the local one has been moved from. If the schedule yields no
    // next run, the run is set for an hour from now.
    queueRun(jobs_.back(), schedule::runAfter(daily, now).value_or(now + kHour), ignored);

    // Assigned, not appended, so requests that were there before are replaced.
    incoming_ = json::array({{{"requestId", newId("req")},
                              {"fromEmail", "carla@example.com"},
                              {"entryCount", 3},
                              {"totalBytes", 15728640},
                              {"topLevelNames", {"Drafts"}}}});
    // Already has its id but stays out of incoming_ until its tick comes.
    arrivals_.push_back({kSecondArrivalTick,
                         {{"requestId", newId("req")},
                          {"fromEmail", "dan@example.com"},
                          {"entryCount", 1},
                          {"totalBytes", 2097152},
                          {"topLevelNames", {"slides.pdf"}}}});
    sharing_.seedRemoteDemo(now);
    // Comes last, when the transfers and the job's run are in place.
    refreshStats(ignored);
}

}  // namespace omx::devengine
