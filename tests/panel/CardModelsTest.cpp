// What the text size, update and account notice cards show for a state.
#include <gtest/gtest.h>

#include "fmt/PinnedLocale.h"
#include "panel/AccountNotices.h"
#include "panel/TextSizeModel.h"
#include "panel/UpdateCardModel.h"

namespace omx {
namespace {

// A level is found when the scale equals one of the five values. The 0.0 row shows that other
// values are not rounded to the nearest level: that would give "Compact" at index 0, while
// "Normal" at index 1 is expected.
TEST(TextSizeModelTest, TheLevelAndWhichArrowsStep) {
    const struct {
        double textScale;
        std::size_t index;
        const char* name;
        // Each flag turns false at one end of the list: smaller at index 0, bigger at index 4.
        // Adding a level at either end moves that false to the new row.
        bool smaller;
        bool bigger;
    } cases[] = {
        {0.85, 0, "Compact", false, true},
        {1.0, 1, "Normal", true, true},
        {1.25, 2, "Large", true, true},
        {1.5, 3, "Larger", true, true},
        {1.75, 4, "Largest", true, false},
        // A stored value that is no level's reads as "Normal", with both arrows.
        {1.1, 1, "Normal", true, true},
        {0.0, 1, "Normal", true, true},
    };
    for (const auto& c : cases) {
        // The whole model is compared at once, so a right name with a wrong arrow still fails.
        // EXPECT lets the remaining rows run, and the printed scale tells which one broke.
        EXPECT_EQ(textSizeModel(c.textScale), (TextSizeModel{c.index, c.name, c.smaller, c.bigger}))
            << c.textScale;
    }
}

// The offer that the rows of the update table start from, each changing just what it is about. The
// notes carry a line break, a tag and an ampersand, so an expected text that repeats them
// unchanged shows that the model neither escapes nor strips them.
UpdateInfo readyUpdate() {
    UpdateInfo info;
    info.state = "ready";
    info.build = 42;
    info.version = "2.1";
    // The state alone makes no offer: rows that reset this path get none, even though the state
    // still says "ready".
    info.file = "/tmp/update.zip";
    info.notes = "Faster resumes.\n<b>Bold</b> & more";
    return info;
}

// Builds an expected model in the order of its members. Notes, explanation and problem have the
// same type, so swapping two of them still compiles and shows up as a failing row. The problem
// comes last with a default because a single row needs it.
UpdateCardModel model(UpdateVariant variant, std::string headline, std::optional<std::string> notes,
                      std::optional<std::string> explanation, std::vector<UpdateButton> buttons,
                      std::optional<std::string> problem = std::nullopt) {
    return {variant,
            std::move(headline),
            std::move(notes),
            std::move(explanation),
            std::move(buttons),
            std::move(problem)};
}

// The rows also fix which variant wins when several could show. Installing beats a check and a
// note, waiting beats a put-off offer, and an offer without its file or put off gives way to what
// comes after it. When nothing matches, the result equals a default-built model.
TEST(UpdateCardModelTest, TheFirstMatchingVariantWithItsTextsAndButtons) {
    using A = UpdateAction;
    // Every row gets its own input, so one row's change cannot reach the next. The rows count on a
    // default UpdateCardInput being quiet with its other flags off: the first row changes nothing
    // and expects the quiet wording.
    const auto with = [](auto change) {
        UpdateCardInput input;
        input.update = readyUpdate();
        change(input);
        return input;
    };
    const struct {
        const char* name;
        UpdateCardInput input;
        UpdateCardModel model;
    } cases[] = {
        {"offered while quiet", with([](UpdateCardInput&) {}),
         model(UpdateVariant::ready, "Version 2.1 is ready. Update now?",
               "Faster resumes.\n<b>Bold</b> & more", UpdateText::quiet,
               {{"Update now", true, A::updateNow}, {"Later", false, A::later}})},
        {"offered while transfers run", with([](UpdateCardInput& i) { i.quietEnough = false; }),
         model(UpdateVariant::ready, "Version 2.1 is ready. Update now?",
               "Faster resumes.\n<b>Bold</b> & more", UpdateText::busy,
               {{"Update now", true, A::updateNow},
                {"When transfers finish", false, A::installWhenQuiet},
                {"Later", false, A::later}})},
        {"offered without notes or version", with([](UpdateCardInput& i) {
             // Empty notes count as no notes: the expected model holds nullopt, which does not
             // compare equal to an optional holding an empty string.
             i.update.notes = "";
             i.update.version.reset();
         }),
         model(UpdateVariant::ready, "Version  is ready. Update now?", std::nullopt,
               UpdateText::quiet,
               {{"Update now", true, A::updateNow}, {"Later", false, A::later}})},
        {"deferred shows nothing", with([](UpdateCardInput& i) { i.deferred = true; }), {}},
        {"deferred falls through to a note", with([](UpdateCardInput& i) {
             // Putting the offer off hides it while the update is still ready, which makes room
             // for the note. The row above has no note and so expects nothing.
             i.deferred = true;
             i.note = "You're up to date.";
         }),
         model(UpdateVariant::note, "You're up to date.", std::nullopt, std::nullopt,
               {{"OK", false, A::dismissNote}})},
        {"waiting for quiet", with([](UpdateCardInput& i) {
             // Both flags are set on purpose. Waiting still shows, so a put-off offer must not
             // hide the line that tells of the coming install.
             i.whenQuiet = true;
             i.deferred = true;
         }),
         model(UpdateVariant::waiting, "Version 2.1 will install when your transfers finish.",
               std::nullopt, std::nullopt, {{"Cancel", false, A::stopWaiting}})},
        {"waiting needs a ready update",
         with([](UpdateCardInput& i) {
             // The wish to wait is not enough by itself. Without a file there is nothing to
             // install later, and the card stays away.
             i.whenQuiet = true;
             i.update.file.reset();
         }),
         {}},
        {"installing wins over a check and a note", with([](UpdateCardInput& i) {
             // The ready update from the helper is still there too, so installing has to win over
             // an offer, a check and a note at once. It has no buttons, as the empty list says.
             i.installing = true;
             i.checking = true;
             i.note = "note";
         }),
         model(UpdateVariant::installing,
               "Updating Ombrix to 2.1\u2026 it will reopen in a moment.", std::nullopt,
               std::nullopt, {})},
        {"installing without a version", with([](UpdateCardInput& i) {
             // Here the sentence itself changes: "the latest version" stands in for the missing
             // number.
             i.installing = true;
             i.update.version.reset();
         }),
         model(UpdateVariant::installing,
               "Updating Ombrix to the latest version\u2026 it will reopen in a moment.",
               std::nullopt, std::nullopt, {})},
        {"ready without a file falls through to checking", with([](UpdateCardInput& i) {
             // The state still reads "ready", so this row fails if the file is not looked at. The
             // checking variant has an empty headline and a Cancel button.
             i.update.file.reset();
             i.checking = true;
         }),
         model(UpdateVariant::checking, "", std::nullopt, std::nullopt,
               {{"Cancel", false, A::cancelCheck}})},
        {"a failed install shows on the offer that stays",
         with([](UpdateCardInput& i) { i.note = "Could not install the update: bad signature"; }),
         model(UpdateVariant::ready, "Version 2.1 is ready. Update now?",
               "Faster resumes.\n<b>Bold</b> & more", UpdateText::quiet,
               {{"Update now", true, A::updateNow}, {"Later", false, A::later}},
               "Could not install the update: bad signature")},
        {"the failure shows once the offer is put off", with([](UpdateCardInput& i) {
             // The same note as in the row above, which put it in the problem field under the
             // offer. With the offer gone it becomes the headline and gets an OK button.
             i.deferred = true;
             i.note = "Could not install the update: bad signature";
         }),
         model(UpdateVariant::note, "Could not install the update: bad signature", std::nullopt,
               std::nullopt, {{"OK", false, A::dismissNote}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updateCardModel(c.input), c.model) << c.name;
    }
}

// The unit is chosen before rounding. 35.5 hours is below 36 and rounds up to "36 hours", while 36
// hours is already counted in days: 36 / 24 = 1.5, which rounds to "2 days". In the same way 59
// hours is 2.46 days and gives 2, and 60 hours is 2.5 and gives 3.
TEST(AccountNoticesTest, DurationWording) {
    constexpr double hour = 3'600'000;
    const struct {
        // A double, so that the table can hold infinity, NaN and 1e300. Huge values end at a fixed
        // wording, and negative ones and NaN read as less than an hour.
        double ms;
        const char* text;
    } cases[] = {
        {0, "less than an hour"},
        {hour - 1, "less than an hour"},
        {-5 * hour, "less than an hour"},
        {hour, "1 hour"},
        {1.5 * hour, "2 hours"},
        {35.4 * hour, "35 hours"},
        {35.5 * hour, "36 hours"},
        {36 * hour, "2 days"},
        {59 * hour, "2 days"},
        {60 * hour, "3 days"},
        {1e300, "more than 999999 days"},
        {std::numeric_limits<double>::infinity(), "more than 999999 days"},
        {std::numeric_limits<double>::quiet_NaN(), "less than an hour"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountNotices::duration(c.ms), c.text) << c.ms;
    }
}

// 2027-01-04 12:00 in Berlin, a Monday.
constexpr double kMonday = 1'799'060'400'000;

TEST(AccountNoticesTest, RenewalHeadlineAndWarning) {
    // The expected texts hold an English weekday and month, so this object has to be made before
    // the first headline and live until the last one.
    test::PinnedLocale locale;
    SignInRenewal renewal{kMonday, 5, 0, std::nullopt};
    EXPECT_EQ(AccountNotices::renewalHeadline(renewal),
              "Your sign-in ends in 5 days (Monday, January 4).");
    // No transfer is at risk, and that gives no warning at all instead of an empty text.
    EXPECT_EQ(AccountNotices::renewalWarning(renewal), std::nullopt);
    // The relative day comes from the engine's count, whatever the date says.
    for (const auto& [days, word] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "today"}, {-3, "today"}, {1, "tomorrow"}}) {
        // The date stays the same in all three rounds while the count changes, so the day word can
        // come from daysLeft alone. A count of -3 still reads "today".
        renewal.daysLeft = days;
        EXPECT_EQ(AccountNotices::renewalHeadline(renewal),
                  "Your sign-in ends " + word + " (Monday, January 4).");
    }
    const std::string rest =
        " expected to still be running then (about 2 days to go). A transfer still running when "
        "your sign-in ends may have to wait until you sign in again.";
    // 40 hours is past the 36-hour limit of the duration wording, and 40 / 24 = 1.67 rounds to the
    // "about 2 days" in the shared text.
    renewal.longestEtaMs = 40 * 3'600'000.0;
    renewal.atRisk = 1;
    EXPECT_EQ(AccountNotices::renewalWarning(renewal), "A transfer is" + rest);
    renewal.atRisk = 3;
    EXPECT_EQ(AccountNotices::renewalWarning(renewal), "3 transfers are" + rest);
    // A missing estimate is worded like a zero duration. Three transfers are still at risk, so
    // there is a warning to look into.
    renewal.longestEtaMs.reset();
    EXPECT_NE(AccountNotices::renewalWarning(renewal)->find("(about less than an hour to go)"),
              std::string::npos);
}

TEST(AccountNoticesTest, OtherSignInTextsByPlatformAndEnd) {
    test::PinnedLocale locale;
    const std::string lead = "For your security, each device asks for a new code every 180 days. ";
    const struct {
        const char* platform;
        // Ending changes both texts: the headline drops the day and date, and the detail tells how
        // to come back instead of what will stop.
        bool ended;
        std::string headline;
        std::string detail;
    } cases[] = {
        {"ios", false, "Your sign-in on Pixel & Co ends tomorrow (Monday, January 4).",
         lead + "On Pixel & Co, sign out and sign in again with a new code. After that, it stops "
                "getting requests until someone signs in on it."},
        {"android", true, "Pixel & Co was signed out.",
         lead + "Sign in on Pixel & Co again with a new code to get requests there again."},
        {"linux", false, "Your sign-in on Pixel & Co ends tomorrow (Monday, January 4).",
         lead + "On Pixel & Co, sign out from the gear menu and sign in again with a new code. "
                "Until then it works as normal; after that it cannot send, receive or share "
                "folders until someone signs in on it."},
        // Capitals are no phone's platform word: a computer's wording.
        {"iOS", true, "Pixel & Co was signed out.",
         lead + "Nothing on Pixel & Co was lost: sign in on it again with a new code, and its "
                "shared folders and paused transfers come back."},
    };
    for (const auto& c : cases) {
        // The day count of 1 gives "tomorrow" in the rows that have not ended. The ampersand in
        // the name has to come through unescaped in both texts.
        const OtherSignIn other{"d1", "Pixel & Co", c.platform, kMonday, 1, c.ended};
        EXPECT_EQ(AccountNotices::otherSignInHeadline(other), c.headline) << c.platform;
        EXPECT_EQ(AccountNotices::otherSignInDetail(other), c.detail) << c.platform;
    }
}

// The day count goes into a fixed sentence, unlike the duration wording, which has its own "1
// hour". The address keeps its capitals.
TEST(AccountNoticesTest, ReviewTextsKeepThePluralForOneDay) {
    const StandingReview review{"Ana@Example.com", 1};
    EXPECT_EQ(AccountNotices::reviewHeadline(review),
              "You still accept everything from Ana@Example.com without asking.");
    EXPECT_EQ(AccountNotices::reviewDetail(review),
              "This has been on for 1 days. Files from them arrive on this computer without a "
              "question. Keep it that way, or ask each time again?");
}

}  // namespace
}  // namespace omx
