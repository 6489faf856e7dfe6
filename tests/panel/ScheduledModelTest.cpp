// What a row of the Scheduled tab shows for a job.
#include <gtest/gtest.h>

#include "fmt/PinnedLocale.h"
#include "kit/Fmt.h"
#include "panel/ScheduledModel.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Builds job records as JSON, decodes them and checks the row face that scheduledRowModel returns
// for them. The tests reach the model through the face helper, which joins the decoded job with a
// fixed set of contacts, the transfers a case supplies, an optional selected id and a fixed
// current time. Expected times come from Fmt::when with that same current time, so the results do
// not hang on the day the tests run. The larger tests are tables of named cases, and the name is
// printed when a case fails.
constexpr std::int64_t kNow = 1768500000000;
// One hour in milliseconds, the unit of kNow. It is a double, so the sums below go into the JSON
// records as floating-point numbers.
constexpr double kHour = 3600 * 1000.0;

// Takes its record by value, so the defaults never leak back into the caller's case. Only a
// missing id or email is filled in. A record that does not decode marks the test as failed and
// prints itself, then a default job is returned so the test can go on to its other cases.
ScheduledJob job(Json record) {
    if (!record.contains("id")) record["id"] = "job-1";
    if (!record.contains("email")) record["email"] = "ana@example.com";
    auto decoded = decode<ScheduledJob>(record);
    EXPECT_TRUE(decoded) << record.dump();
    return decoded.value_or(ScheduledJob{});
}

// Bo's label is empty on purpose: a contact that is found but has no label must be shown by
// address.
const std::vector<Contact> kContacts = [] {
    Contact ana;
    ana.email = "ana@example.com";
    ana.label = "Ana Lima";
    Contact bo;
    bo.email = "bo@example.com";
    bo.label = "";
    return std::vector<Contact>{ana, bo};
}();

// Fills in the id "t1" unless the record has its own, which the case with two runs needs to tell
// them apart. The state is left to the record, so final transfers are built here too.
TransferRef live(Json record) {
    record["id"] = record.value("id", "t1");
    auto t = decode<Transfer>(record);
    EXPECT_TRUE(t) << record.dump();
    return std::make_shared<const Transfer>(t.value_or(Transfer{}));
}

// Leaving out the last two arguments means no transfers and nothing selected.
ScheduledRowFace face(const Json& record, const TransferList& transfers = {},
                      std::optional<std::string> selected = std::nullopt) {
    return scheduledRowModel(job(record), kContacts, transfers, selected, kNow);
}

// The pinned locale is a member, so it is set up before each test body and lasts until after it.
// The model's texts and the Fmt::when calls in the expectations are thus made under the same
// locale.
class ScheduledModelTest : public ::testing::Test {
    PinnedLocale locale_;
};

// The cases that set two conditions at once pin the order: failed beats awaiting approval,
// awaiting approval beats running, and within running, attempts beat the next run. For example,
// running with attempts 2 and a run an hour ahead reads "Reconnecting…", not "Accepted. Next: …".
TEST_F(ScheduledModelTest, TheStatusTakesTheFirstRuleThatApplies) {
    const double ahead = static_cast<double>(kNow) + kHour;
    const double past = static_cast<double>(kNow) - kHour;
    struct Case {
        const char* name;
        Json record;
        std::string status;
    };
    const std::vector<Case> cases{
        {"failed with its error",
         {{"state", "failed"}, {"lastError", "It went away"}},
         "It went away"},
        {"failed without one", {{"state", "failed"}}, "Failed"},
        {"the failure wins over awaiting approval",
         {{"state", "failed"}, {"awaitingApproval", true}},
         "Failed"},
        {"awaiting approval names the contact",
         {{"awaitingApproval", true}, {"running", true}},
         "Waiting for Ana Lima to accept"},
        {"running, accepted, next ahead",
         {{"running", true}, {"nextRunAt", ahead}},
         "Accepted. Next: " + Fmt::when(ahead, kNow)},
        {"running, next past", {{"running", true}, {"nextRunAt", past}}, "Sending now"},
        {"running without a next run", {{"running", true}}, "Sending now"},
        {"running with attempts",
         {{"running", true}, {"nextRunAt", ahead}, {"attempts", 2}},
         "Reconnecting\u2026"},
        {"waiting with a next run", {{"nextRunAt", ahead}}, "Next: " + Fmt::when(ahead, kNow)},
        {"waiting without one", Json::object(), "Waiting"},
    };
    for (const auto& c : cases) {
        const auto f = face(c.record);
        EXPECT_EQ(f.status, c.status) << c.name;
        // The colour follows the state alone: a failed job is critical with or without an error
        // text, and the other cases are muted.
        EXPECT_EQ(f.statusColor,
                  c.record.value("state", "") == "failed" ? Tokens::crit : Tokens::muted)
            << c.name;
        // Only a running job loses the send-now action. A failed job and one awaiting approval
        // without running keep it.
        EXPECT_EQ(f.sendNow, !c.record.value("running", false)) << c.name;
    }
}

TEST_F(ScheduledModelTest, WhoIsTheContactsLabelMatchedByTheExactAddress) {
    struct Case {
        const char* name;
        std::string email;
        std::string to;
        std::string toDetail;
    };
    const std::vector<Case> cases{
        {"a label", "ana@example.com", "To Ana Lima", "Ana Lima (ana@example.com)"},
        {"an empty label", "bo@example.com", "To bo@example.com", "bo@example.com"},
        {"another case does not match", "Ana@example.com", "To Ana@example.com", "Ana@example.com"},
        {"no contact", "cy@example.com", "To cy@example.com", "cy@example.com"},
    };
    for (const auto& c : cases) {
        const auto f = face({{"email", c.email}});
        EXPECT_EQ(f.to, c.to) << c.name;
        // TO is the second field, after STATUS, hence index 1.
        EXPECT_EQ(f.details.at(1), (DetailFieldText{"TO", c.toDetail})) << c.name;
    }
}

TEST_F(ScheduledModelTest, TheHeadLineAndTheDetailsListWhatTheJobHas) {
    const double next = static_cast<double>(kNow) + 2 * kHour;
    // Thirty hours back falls on an earlier calendar day whatever the hour of kNow, while the next
    // run is only two hours ahead.
    const double last = static_cast<double>(kNow) - 30 * kHour;
    const auto full = face({{"runs", 3},
                            {"attempts", 2},
                            {"running", true},
                            {"files", "report.ods"},
                            {"nextRunAt", next},
                            {"lastRunAt", last},
                            {"lastError", "The connection dropped"},
                            {"schedule", {{"repeat", {{"every", "day"}, {"at", "18:00"}}}}}});
    EXPECT_EQ(full.runs, "sent 3\u00D7");
    EXPECT_EQ(full.files, "report.ods");
    EXPECT_EQ(full.summary, "Every day at 18:00");
    // The whole list is compared, so the order of the fields counts as much as their texts. NEXT
    // RUN is listed although the status speaks of reconnecting.
    EXPECT_EQ(full.details,
              (std::vector<DetailFieldText>{{"STATUS", "Reconnecting\u2026"},
                                            {"TO", "Ana Lima (ana@example.com)"},
                                            {"WHAT", "report.ods"},
                                            {"SCHEDULE", "Every day at 18:00"},
                                            {"NEXT RUN", Fmt::when(next, kNow)},
                                            {"LAST RUN", Fmt::when(last, kNow)},
                                            {"SENT", "3 times"},
                                            {"ATTEMPTS", "2 so far on this run"},
                                            {"LAST PROBLEM", "The connection dropped"},
                                            {"ID", "job-1"}}));

    // Empty strings count as absent, so WHAT and LAST PROBLEM go away. SENT stays in the details
    // even at zero, while the short runs text of the head line is left out.
    const auto bare = face({{"files", ""}, {"lastError", ""}});
    EXPECT_FALSE(bare.runs);
    EXPECT_FALSE(bare.files);
    EXPECT_FALSE(bare.summary);
    EXPECT_EQ(bare.details, (std::vector<DetailFieldText>{{"STATUS", "Waiting"},
                                                          {"TO", "Ana Lima (ana@example.com)"},
                                                          {"SENT", "0 times"},
                                                          {"ID", "job-1"}}));
    // Without files or a schedule, SENT moves up to index 2, right after STATUS and TO.
    EXPECT_EQ(face({{"runs", 1}}).details.at(2), (DetailFieldText{"SENT", "1 time"}));
}

TEST_F(ScheduledModelTest, OnlyARunStillGoingWithAChangeOrANoteBringsTheChangeCard) {
    const Json change = {{"by", "ana"}, {"kind", "now"}};
    struct Case {
        const char* name;
        TransferList transfers;
        bool live;
        bool card;
    };
    // A run counts when its jobId is that of the job and its state is not final. In the last case
    // the failed "old" run comes first and is passed over, so the card comes from "new". A note
    // brings the card without a change, but an empty note does not.
    const std::vector<Case> cases{
        {"no run", {}, false, false},
        {"another job's run", {live({{"jobId", "job-2"}, {"change", change}})}, false, false},
        {"a run without a change", {live({{"jobId", "job-1"}, {"state", "queued"}})}, true, false},
        {"a run with a change",
         {live({{"jobId", "job-1"}, {"state", "queued"}, {"change", change}})},
         true,
         true},
        {"a run with a note", {live({{"jobId", "job-1"}, {"changeNote", "Kept"}})}, true, true},
        {"an empty note", {live({{"jobId", "job-1"}, {"changeNote", ""}})}, true, false},
        {"a final run does not count",
         {live({{"jobId", "job-1"}, {"state", "complete"}, {"change", change}})},
         false,
         false},
        {"the first going run of two",
         {live({{"id", "old"}, {"jobId", "job-1"}, {"state", "failed"}}),
          live({{"id", "new"}, {"jobId", "job-1"}, {"change", change}})},
         true,
         true},
    };
    for (const auto& c : cases) {
        const auto f = face(Json::object(), c.transfers);
        EXPECT_EQ(static_cast<bool>(f.live), c.live) << c.name;
        EXPECT_EQ(f.changeCard, c.card) << c.name;
    }
}

// The helper gives the record the id "job-1", which is what the selection is compared with.
TEST_F(ScheduledModelTest, TheRowIsSelectedByItsJobsId) {
    EXPECT_TRUE(face(Json::object(), {}, "job-1").selected);
    EXPECT_FALSE(face(Json::object(), {}, "t-9").selected);
    EXPECT_FALSE(face(Json::object()).selected);
}

}  // namespace
}  // namespace omx::test
