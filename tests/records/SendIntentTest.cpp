/*
 * Reads the send-intent records and their companions from JSON fixtures and compares them with
 * values built by hand, so a key that is dropped or lands in the wrong field shows up as an
 * inequality. The other tests check the conversion between invite modes and their text in both
 * directions, and the equality operators of records put together in code, partly from decoded
 * fixtures. The tests share no state: fixtures are looked up afresh by record name and a path
 * inside that record's file.
 */
#include <gtest/gtest.h>

#include "engine/SendIntent.h"
#include "records/Fixtures.h"

namespace omx::test {
namespace {

TEST(SendIntent, FullFixtureAndOptionalsAbsent) {
    const SendIntent expected{
        "intent-1", "finder", "ana@example.com",
        SourceSummary{{{"/home/me/Holiday", "Holiday", "folder", 40, 730000000},
                       {"/home/me/notes.txt", "notes.txt", "file", 1, 3200}},
                      41,
                      730003200,
                      {{"program", "/home/me/Holiday/setup.sh", "setup.sh is a program"},
                       {"large", std::nullopt, "This is a large send"}}},
        "pending"};
    const auto decoded = decode<SendIntent>(fixture("SendIntent", "/valid/0"));
    EXPECT_EQ(decoded, expected);
    EXPECT_EQ(idOf(*decoded), "intent-1");

    const auto smallest = decode<SendIntent>(fixture("SendIntent", "/defaultsOnly"));
    // The test has to stop here on a failed decode, since the lines below dereference the
    // optional.
    ASSERT_TRUE(smallest);
    EXPECT_FALSE(smallest->preselectedRecipient);
    // The last two values of the item must come out as nullopt and not as 0, so that an unknown
    // count or size stays distinct from an empty folder.
    EXPECT_EQ(smallest->summary.items,
              (std::vector<SourceItemSummary>{
                  {"/home/me/Pictures", "Pictures", "folder", std::nullopt, std::nullopt}}));
}

TEST(SendIntent, AnswersAroundTheIntent) {
    EXPECT_EQ(decode<HiddenItems>(fixture("HiddenItems", "/valid/0")),
              (HiddenItems{12, {".git", ".DS_Store", ".env"}}));
    const auto duplicate = decode<DuplicateSend>(fixture("DuplicateSend", "/defaultsOnly"));
    ASSERT_TRUE(duplicate);
    EXPECT_FALSE(duplicate->scheduleText);
    EXPECT_EQ(idOf(*duplicate), "job-1");
    EXPECT_EQ(decode<InviteDraft>(fixture("InviteDraft", "/valid/0")),
              (InviteDraft{"ana@example.com", "Files for you + a note",
                           "Hello Ana,\nI sent you files with Ombrix.\n\u2014 Me"}));
}

TEST(InviteMode, OnlyTheExactValues) {
    EXPECT_EQ(inviteModeFromText("email"), InviteMode::email);
    EXPECT_EQ(inviteModeFromText("copy"), InviteMode::copy);
    EXPECT_EQ(inviteModeFromText("hub"), InviteMode::hub);
    // Near misses: other capitals, an empty text, a leading blank and an unknown word. The lookup
    // neither trims nor folds case.
    for (const char* text : {"Email", "HUB", "", " copy", "own"}) {
        EXPECT_FALSE(inviteModeFromText(text)) << text;
    }
    // The round trip ties the two functions together: a text changed in one of them alone fails
    // here.
    for (const auto mode : {InviteMode::email, InviteMode::copy, InviteMode::hub}) {
        EXPECT_EQ(inviteModeFromText(inviteModeText(mode)), mode);
    }
}

TEST(LocalRecords, CompareEveryField) {
    const ConfirmParams params{{"ana@example.com"}, "high", true, R"({"startAt":1})", "Hi"};
    // Both copies differ from params in the schedule alone, once by its content and once by having
    // none.
    auto otherSchedule = params;
    otherSchedule.schedule = R"({"startAt":2})";
    auto noSchedule = params;
    noSchedule.schedule.reset();
    EXPECT_NE(params, otherSchedule);
    EXPECT_NE(params, noSchedule);

    const auto intent = *decode<SendIntent>(fixture("SendIntent", "/valid/0"));
    EXPECT_NE((QueuedIntent{intent, "token-1"}), (QueuedIntent{intent, "token-2"}));
    const auto match = *decode<DuplicateSend>(fixture("DuplicateSend", "/valid/0"));
    // The equal pair comes first. Without it, an operator that never reports equality would pass
    // the inequalities below.
    EXPECT_EQ((DuplicatePrompt{{match}, params, "i1"}), (DuplicatePrompt{{match}, params, "i1"}));
    EXPECT_NE((DuplicatePrompt{{match}, params, "i1"}),
              (DuplicatePrompt{{match}, noSchedule, "i1"}));
    EXPECT_NE((DuplicatePrompt{{match}, params, "i1"}), (DuplicatePrompt{{match}, params, "i2"}));
}

}  // namespace
}  // namespace omx::test
