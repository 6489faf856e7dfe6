/*
 * Builds the JSON for each preview scenario and plays it into a fresh store. The builders return
 * fixed account, transfer, offer, contact and send data; fixture chooses among them by scenario
 * name, delivers them as link events, sets the view flags and drains the scheduler. Answers have
 * to be complete before the world is created, since the link takes them over at construction.
 */
#include "preview/Samples.h"

#include "preview/LayoutPreview.h"

namespace omx::Samples {

using Json = nlohmann::json;

// Email and device name are present even when configured is false, so that flag alone tells the
// two account states apart.
Json hub(bool configured) {
    return {{"configured", configured},
            {"online", true},
            {"email", kUser},
            {"deviceName", kDeviceName}};
}

// Covers running in both directions, negotiating with a reconnect attempt, failed and complete.
// Creation times run from now - 5000 to now - 1500, so t1 is the oldest and t5 the newest.
// Progress follows from the byte counts: t1 has 900000000 of 2400000000, which is 37.5 percent,
// and t5 has a quarter.
Json transfers(double now) {
    return Json::array({
        {{"id", "t1"},
         {"direction", "send"},
         {"state", "running"},
         {"label", "Quarterly report final version FINAL (2) reviewed by everyone.indd"},
         {"peer", kPersonA},
         {"totalBytes", 2400000000},
         {"bytesDone", 900000000},
         {"fileCount", 1},
         {"bytesPerSecond", 3400000},
         {"createdAt", now - 5000},
         {"updatedAt", now}},
        {{"id", "t2"},
         {"direction", "send"},
         {"state", "negotiating"},
         {"label", "Holiday photos"},
         {"peer", kPersonB},
         {"totalBytes", 120000000},
         {"fileCount", 48},
         {"reconnectAttempt", 3},
         {"createdAt", now - 4000},
         {"updatedAt", now}},
        {{"id", "t3"},
         {"direction", "send"},
         {"state", "failed"},
         {"label", "taxes-2025.pdf"},
         {"peer", kPersonC},
         {"totalBytes", 4000000},
         {"fileCount", 1},
         {"error", "Receiver reported: not enough space"},
         {"createdAt", now - 3000},
         {"updatedAt", now - 1000}},
        {{"id", "t4"},
         {"direction", "send"},
         {"state", "complete"},
         {"label", "menu.png"},
         {"peer", kPersonD},
         {"totalBytes", 1209421},
         {"bytesDone", 1209421},
         {"fileCount", 1},
         {"createdAt", now - 2000},
         {"updatedAt", now - 500}},
        {{"id", "t5"},
         {"direction", "receive"},
         {"state", "running"},
         {"label", "Wedding video raw footage day two.mov"},
         {"peer", kPersonE},
         {"totalBytes", 8000000000},
         {"bytesDone", 2000000000},
         {"fileCount", 1},
         {"bytesPerSecond", 9000000},
         {"createdAt", now - 1500},
         {"updatedAt", now}},
    });
}

// The entry count matches the three names. One of them, notes.txt, is also listed as already here,
// so the offer is a partial clash and not a full one.
Json request() {
    return {
        {"requestId", "r1"},
        {"fromEmail", kPersonA},
        {"entryCount", 3},
        {"totalBytes", 52000000},
        {"topLevelNames", {"Invoices 2025 (scanned, signed, final).pdf", "Photos", "notes.txt"}},
        {"alreadyHere", {"notes.txt"}}};
}

// The entries differ on purpose in what they carry: c0 is the user's own address, marked self, c2
// is unverified and c3 has no label.
Json contacts() {
    return Json::array({
        {{"id", "c0"}, {"email", kUser}, {"label", "Self"}, {"verified", true}, {"self", true}},
        {{"id", "c1"}, {"email", kPersonA}, {"label", kPersonALabel}, {"verified", true}},
        {{"id", "c2"}, {"email", kPersonB}, {"label", kPersonBLabel}, {"verified", false}},
        {{"id", "c3"}, {"email", kPersonD}, {"verified", true}},
    });
}

Json sendIntent() {
    const std::string longName =
        "Quarterly report final version FINAL (2) reviewed by everyone.indd";
    // The totals are written out, not computed, so they must be changed together with the items: 1
    // + 48 files make 49, and 2400000000 + 120000000 bytes make 2520000000.
    return {{"id", "i1"},
            {"source", "finder"},
            {"state", "pending"},
            {"summary",
             {{"totalFiles", 49},
              {"totalBytes", 2520000000},
              {"warnings", Json::array()},
              {"items", Json::array({{{"path", "/x/" + longName},
                                      {"name", longName},
                                      {"kind", "file"},
                                      {"files", 1},
                                      {"bytes", 2400000000}},
                                     {{"path", "/x/Photos"},
                                      {"name", "Photos"},
                                      {"kind", "folder"},
                                      {"files", 48},
                                      {"bytes", 120000000}}})}}}};
}

std::unique_ptr<Sample::World> fixture(std::string_view scenario, double level,
                                       std::optional<double> screenHeight) {
    // These two scenarios get a bare hub event and an empty address book; any other name, "main"
    // included, gets the full snapshot.
    const bool lists = scenario != "signin" && scenario != "offline";
    // Milliseconds of this size fit a double exactly, so the offsets in transfers stay exact.
    const auto now = static_cast<double>(LayoutPreview::kNow);
    std::map<std::string, Json> answers{{"contacts", lists ? contacts() : Json::array()}};
    if (scenario == "send") {
        // The link leaves commands without an entry unanswered, so a claim completes in this
        // scenario alone.
        answers["claim_intent"] = {{"intent", sendIntent()}, {"claimToken", kClaimToken}};
    }
    auto world = std::make_unique<Sample::World>(LayoutPreview::kNow, level, screenHeight,
                                                 std::move(answers));
    PanelStore& store = *world->store;
    world->link->connection(scenario != "offline");
    store.setStartingService(false);
    if (!lists) {
        // Offline still reports a configured account and differs by its connection; signin is
        // connected but not configured.
        world->link->event({{"type", "hub"}, {"status", hub(scenario != "signin")}});
    } else {
        Json snapshot = {{"type", "snapshot"},
                         {"hub", hub(true)},
                         {"stats", Json::object()},
                         {"transfers", transfers(now)},
                         {"incoming", Json::array({request()})}};
        // The intent arrives as the engine reports it; the store claims it, and the sample
        // engine gives the claim token.
        if (scenario == "send") snapshot["intents"] = Json::array({sendIntent()});
        world->link->event(std::move(snapshot));
    }
    // The snapshot has already delivered the account without reviews; this second hub event
    // reports it again with one added.
    if (scenario == "standingreview") {
        Json account = hub(true);
        account["standingReviews"] = Json::array({{{"email", kPersonA}, {"days", 34}}});
        world->link->event({{"type", "hub"}, {"status", account}});
    }
    if (scenario == "modechoice") store.setModeChoicePending(true);
    if (scenario == "addressbook") store.setShowAddressBook(true);
    if (scenario == "textsize") store.setShowTextSize(true);
    // Answers the link has posted since the world was built are still queued; without this drain
    // the store would be returned before they reach it.
    world->scheduler.drain();
    return world;
}

}  // namespace omx::Samples
