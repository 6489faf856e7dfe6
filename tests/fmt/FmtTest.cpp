/*
 * Checks the texts that Fmt makes from numbers, times and transfer records. Most tests walk a
 * table of inputs and exact expected texts, with rows placed on both sides of each rounding or
 * unit limit. Records come from transfer(), which lets a row set just the fields it is about.
 * Tests whose result depends on language or time zone pin ICU's defaults first, and one also
 * switches the C and C++ locales and puts them back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <locale>

#include "fmt/PinnedLocale.h"
#include "kit/Fmt.h"
#include "platform/Processes.h"

namespace omx::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// 2026-01-15 10:00 in Berlin.
constexpr std::int64_t kNow = 1768467600000;

// The callback runs on a default-constructed record, so fields a row does not mention keep their
// defaults, and several expected labels rely on those.
Transfer transfer(const std::function<void(Transfer&)>& set) {
    Transfer t;
    t.id = "t";
    set(t);
    return t;
}

TEST(Fmt, Ago) {
    struct Case {
        double secondsAgo;
        const char* text;
    };
    // Ages are cut down to whole units, never rounded up: 3599 s is 59.98 minutes and reads 59,
    // and 45.5 days reads 45. A negative age, a time in the future, reads as "just now".
    const std::vector<Case> cases{
        {0, "just now"},      {59.9, "just now"},         {60, "1 min ago"},
        {3599, "59 min ago"}, {3600, "1 h ago"},          {86399, "23 h ago"},
        {86400, "1 d ago"},   {86400 * 45.5, "45 d ago"}, {-600, "just now"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fmt::ago(static_cast<double>(kNow) - c.secondsAgo * 1000, kNow), c.text)
            << c.secondsAgo;
    }
    EXPECT_EQ(Fmt::ago(kNaN, kNow), "just now");
    // The day count would not fit a 64-bit integer, so it stops at the largest one, 2^63 - 1,
    // instead of overflowing.
    EXPECT_EQ(Fmt::ago(-1e300, kNow), "9223372036854775807 d ago");
}

TEST(Fmt, Bytes) {
    struct Case {
        double bytes;
        const char* text;
    };
    // Below 1000 the fraction is dropped, so 999.9 is 999 bytes. Above that the value is rounded,
    // to no decimals for kB, one for MB and two for GB, and trailing zeros are left out. Rounding
    // can carry into the next unit: 999500 would be 1000 kB and becomes 1 MB, and 999960000 would
    // be 1000.0 MB and becomes 1 GB. Infinite and huge values are held at the 64-bit limit, about
    // 9.22 EB.
    const std::vector<Case> cases{
        {0, "0 bytes"},      {1, "1 byte"},       {1.9, "1 byte"},       {999.9, "999 bytes"},
        {1000, "1 kB"},      {1499, "1 kB"},      {999499, "999 kB"},    {999500, "1 MB"},
        {1234567, "1.2 MB"}, {5000000, "5 MB"},   {999960000, "1 GB"},   {1234567890, "1.23 GB"},
        {1.5e12, "1.5 TB"},  {-1, "-1 byte"},     {-2500000, "-2.5 MB"}, {kNaN, "0 bytes"},
        {kInf, "9.22 EB"},   {-kInf, "-9.22 EB"}, {1e300, "9.22 EB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::bytes(c.bytes), c.text) << c.bytes;
}

TEST(Fmt, Eta) {
    const auto eta = [](double total, double done, double rate) {
        return Fmt::eta(transfer([&](Transfer& t) {
            t.totalBytes = total;
            t.bytesDone = done;
            t.bytesPerSecond = rate;
        }));
    };
    // 100 bytes at 1 byte per second would take 100 s, yet no text is given: this rate is too low
    // for an estimate, while the rate of 2 used further down is enough.
    EXPECT_EQ(eta(100, 0, 1), std::nullopt);
    EXPECT_EQ(eta(100, 0, kNaN), std::nullopt);
    // Nothing is left to send here, and in the next row more is done than the total; neither gives
    // a time.
    EXPECT_EQ(eta(100, 100, 10), std::nullopt);
    EXPECT_EQ(eta(100, 200, 10), std::nullopt);
    // The difference of 3.4e308 is beyond the range of a double and becomes infinity.
    EXPECT_EQ(eta(1.7e308, -1.7e308, 2), std::nullopt);  // no finite estimate
    // 0.4 s rounds to 0, but bytes are still left, so there is a text.
    EXPECT_EQ(eta(4, 0, 10), "0 s left");
    // The unit is chosen before rounding: 89.6 s is under 90 and stays in seconds although it
    // prints as 90, while exactly 90 s switches to minutes.
    EXPECT_EQ(eta(896, 0, 10), "90 s left");   // 89.6 s
    EXPECT_EQ(eta(900, 0, 10), "2 min left");  // 1.5 min, away from zero
    // The same rule one unit up: 5399 s is 89.98 minutes and stays in minutes, while 5400 s is 90
    // minutes and switches to hours.
    EXPECT_EQ(eta(53990, 0, 10), "90 min left");
    EXPECT_EQ(eta(54000, 0, 10), "1.5 h left");
    EXPECT_EQ(eta(1e12, 0, 2), "138888888.9 h left");
    const auto huge = eta(1e300, 0, 2);
    ASSERT_TRUE(huge);
    // About 1.4e296 hours has to be written out in full. The first character that is not a digit
    // must be the point of ".0 h left", which rules out an exponent or a cut-off number.
    EXPECT_EQ(huge->find_first_not_of("0123456789"), huge->find(".0 h left")) << *huge;
}

// The C library, iostreams and ICU all set to a locale that writes "1,5": the text keeps
// its point.
TEST(Fmt, EtaKeepsThePointUnderACommaLocale) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale object takes ownership of the facet, so the bare new needs no delete. A locale
    // with an added facet has no name, so the C library's locale is set on its own below.
    const std::locale previousGlobal = std::locale::global(std::locale(std::locale(), new Comma));
    const PinnedLocale german("de_DE", "Europe/Berlin");
    // setlocale returns null and changes nothing when the locale is not installed.
    bool cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::filesystem::path generated;
    if (!cLocale) {
        // The machine has no German C locale built; build one in a folder of its own.
        char folder[] = "/tmp/omx-locale-XXXXXX";
        if (::mkdtemp(folder)) {
            // A path that is not empty also marks that there is a folder to remove at the end.
            generated = folder;
            PosixProcesses processes;
            const auto built =
                processes.run("/usr/bin/localedef",
                              {"-i", "de_DE", "-f", "UTF-8", (generated / "de_DE.UTF-8").string()});
            if (built) {
                ::setenv("LOCPATH", folder, 1);
                // LOCPATH has to be set before this second attempt, because glibc looks there for
                // the compiled locale.
                cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
            }
        }
    }
    // Proves that the C library really writes a comma now. Without this check, the expectations
    // below could pass under a locale that uses a point.
    if (cLocale) {
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 1.5);
        EXPECT_STREQ(printed, "1,5") << "the C locale is not the comma one";
    } else {
        // Without a comma locale the test fails, so that it cannot pass without having tested its
        // subject.
        ADD_FAILURE() << "no comma-decimal C locale could be made";
    }
    const auto t = transfer([](Transfer& x) {
        x.totalBytes = 54000;
        x.bytesPerSecond = 10;
    });
    // 54000 bytes at 10 per second is 5400 s, or 1.5 hours, a value whose text needs a decimal
    // separator.
    EXPECT_EQ(Fmt::eta(t), "1.5 h left");
    EXPECT_EQ(Fmt::bytes(1234567890), "1.23 GB");
    // Both locales belong to the whole process and would change later tests. The expectations
    // above do not return on failure, so this clean-up still runs, and the generated folder goes
    // last, once its locale is no longer in use.
    std::setlocale(LC_ALL, "C");
    std::locale::global(previousGlobal);
    if (!generated.empty()) std::filesystem::remove_all(generated);
}

TEST(Fmt, WhenInTheUsersLocaleAndZone) {
    const PinnedLocale pinned("en_US", "Europe/Berlin");
    struct Case {
        double ms;
        const char* text;
    };
    // U+202F is a narrow no-break space, so an ordinary space before AM or PM would not match.
    // 23:59 and the midnight one minute later fall on either side of the change from "Today" to
    // "Tomorrow". Yesterday has no word of its own and gets the full date.
    const std::vector<Case> cases{
        {1768489200000, "Today 4:00\u202FPM"},
        {1768517940000, "Today 11:59\u202FPM"},
        {1768518000000, "Tomorrow 12:00\u202FAM"},
        {1768431540000, "Jan 14, 2026, 11:59\u202FPM"},  // yesterday
        {1768637100000, "Jan 17, 2026, 9:05\u202FAM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::when(c.ms, kNow), c.text) << c.ms;

    // Nested inside the first pin: this object saved en_US and is destroyed first, so the defaults
    // are restored in the right order. The word "Today" stays English while time and date follow
    // the German pattern.
    const PinnedLocale german("de_DE", "Europe/Berlin");
    EXPECT_EQ(Fmt::when(1768489200000, kNow), "Today 16:00");
    EXPECT_EQ(Fmt::when(1768637100000, kNow), "17.01.2026, 09:05");
}

TEST(Fmt, WhenCountsDaysByTheCalendarAcrossClockChanges) {
    const PinnedLocale pinned("en_US", "America/New_York");
    struct Case {
        std::int64_t now;
        double ms;
        const char* text;
    };
    // Counting a day as 24 hours from midnight would fail here. On 1 November such a day would end
    // at 23:00, making 23:30 "Tomorrow"; on 8 March it would end at 01:00 the next day, making
    // 00:30 still "Today". In the fourth row 25 hours pass, from 23:30 on 31 October to 23:30 on 1
    // November, yet that is one calendar day.
    const std::vector<Case> cases{
        // 1 November 2026 has 25 hours: 23:30 is still today.
        {1793538000000, 1793593800000, "Today 11:30\u202FPM"},
        {1793538000000, 1793597400000, "Tomorrow 12:30\u202FAM"},
        {1793538000000, 1793714400000, "Nov 3, 2026, 9:00\u202FAM"},
        {1793503800000, 1793593800000, "Tomorrow 11:30\u202FPM"},
        // 8 March 2026 has 23 hours: 00:30 the next day is tomorrow.
        {1772978400000, 1773027000000, "Today 11:30\u202FPM"},
        {1772978400000, 1773030600000, "Tomorrow 12:30\u202FAM"},
        {1772947800000, 1772978400000, "Today 10:00\u202FAM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::when(c.ms, c.now), c.text) << c.ms;
    // A time that is no date must still give some text; its wording is left open.
    EXPECT_FALSE(Fmt::when(kNaN, kNow).empty());
    EXPECT_FALSE(Fmt::when(1e300, kNow).empty());
}

TEST(Fmt, HiddenText) {
    const auto hidden = [](std::int64_t n) {
        return Fmt::hiddenText(transfer([&](Transfer& t) { t.hiddenCount = n; }));
    };
    EXPECT_EQ(hidden(0), std::nullopt);
    EXPECT_EQ(hidden(-3), std::nullopt);
    EXPECT_EQ(hidden(1), "1 hidden file is included. They do not show in the file manager.");
    EXPECT_EQ(hidden(3), "3 hidden files are included. They do not show in the file manager.");
}

TEST(Fmt, ProgramsWarning) {
    struct Case {
        std::vector<std::string> names;
        std::int64_t total;
        bool before;
        std::optional<std::string> text;
    };
    // At most three names are listed, and "more" is the total minus the names shown: 5 - 3 = 2,
    // and 4 - 2 = 2 when only two names are known. Singular or plural follows the total, not the
    // list, so two names with a total of 1 still read "a program" and get no "more". The before
    // flag picks the wording for accepting instead of opening. A total of 0 or an empty list gives
    // no warning.
    const std::vector<Case> cases{
        {{"setup.sh"},
         1,
         true,
         "This includes a program: \u201Csetup.sh\u201D. Programs can harm your computer. Only "
         "accept if you know Ana and expected it."},
        {{"a", "b", "c", "d", "e"},
         5,
         false,
         "This contains programs: \u201Ca\u201D, \u201Cb\u201D, \u201Cc\u201D and 2 more. Only "
         "open them if you trust Ana and expected them."},
        {{"a", "b"},
         4,
         false,
         "This contains programs: \u201Ca\u201D, \u201Cb\u201D and 2 more. Only open them if "
         "you trust Ana and expected them."},
        {{"a", "b", "c"},
         3,
         true,
         "This includes programs: \u201Ca\u201D, \u201Cb\u201D, \u201Cc\u201D. Programs can harm "
         "your computer. Only accept if you know Ana and expected it."},
        {{"a"},
         1,
         false,
         "This contains a program: \u201Ca\u201D. Only open it if you trust Ana and expected it."},
        {{"a", "b"},
         1,
         false,
         "This contains a program: \u201Ca\u201D, \u201Cb\u201D. Only open it if you trust Ana "
         "and expected it."},
        {{"a"}, 0, true, std::nullopt},
        {{}, 3, true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fmt::programsWarning(c.names, c.total, "Ana", c.before), c.text) << c.total;
    }
}

TEST(Fmt, NotReceivedText) {
    const auto text = [](std::int64_t total, std::size_t entries) {
        return Fmt::notReceivedText(transfer([&](Transfer& t) {
            t.notReceivedTotal = total;
            for (std::size_t i = 0; i < entries; ++i) {
                // The folders in the path are there to be dropped: the expected texts show just
                // the last part.
                t.notReceived.push_back(
                    {"dir/sub/file" + std::to_string(i) + ".txt", "reason " + std::to_string(i)});
            }
        }));
    };
    // The total decides whether there is a text, even when entries are present.
    EXPECT_EQ(text(0, 2), std::nullopt);
    EXPECT_EQ(text(1, 1), "1 file not received\nfile0.txt: reason 0");
    EXPECT_EQ(text(2, 0), "2 files not received\nand 2 more");
    // Five entries at most are listed, and the rest is counted from the total: 8 - 5 = 3, although
    // only 7 entries exist.
    EXPECT_EQ(text(8, 7),
              "8 files not received\nfile0.txt: reason 0\nfile1.txt: reason 1\n"
              "file2.txt: reason 2\nfile3.txt: reason 3\nfile4.txt: reason 4\nand 3 more");
    // With more entries than the total, all three are listed and there is no "more" line, where 2
    // - 3 would be negative.
    EXPECT_EQ(text(2, 3),
              "2 files not received\nfile0.txt: reason 0\nfile1.txt: reason 1\n"
              "file2.txt: reason 2");
}

TEST(Fmt, PausedText) {
    struct Case {
        std::function<void(Transfer&)> set;
        const char* text;
    };
    // Several flags can be set at once, and the rows fix which one wins: sign-in before the rest,
    // then the drive, then the two people. Only pausedLocal and pausedRemote are combined into one
    // text.
    const std::vector<Case> cases{
        {[](Transfer& t) { t.pausedLocal = t.pausedSignIn = true; },
         "paused until you sign in again"},
        {[](Transfer& t) {
             t.missingDrive = "";
             t.pausedDrive = t.pausedLocal = true;
         },
         "drive unplugged"},
        {[](Transfer& t) { t.pausedDrive = t.pausedRemote = true; },
         "paused after an unexpected stop. Press Continue"},
        {[](Transfer& t) { t.pausedLocal = t.pausedRemote = true; }, "paused by you and by Ana"},
        {[](Transfer& t) { t.pausedLocal = true; }, "paused by you"},
        {[](Transfer& t) { t.pausedRemote = true; }, "paused by Ana"},
        {[](Transfer&) {}, "paused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::pausedText(transfer(c.set), "Ana"), c.text);
}

TEST(Fmt, StateLabelTakesTheFirstRuleThatApplies) {
    struct Case {
        std::function<void(Transfer&)> set;
        const char* label;
    };
    // The state as the engine names it, read as the decoder reads it.
    const auto named = [](const char* state) { return WireEnum<TransferState>::fromText(state); };
    // The inner lambda outlives this call, so it captures by copy. The pointer it copies stays
    // valid because the callers pass string literals.
    const auto send = [=](const char* state) {
        return [=](Transfer& t) { t.state = named(state); };
    };
    const auto receive = [=](const char* state) {
        return [=](Transfer& t) {
            t.direction = TransferDirection::receive;
            t.state = named(state);
        };
    };
    // The order of the rules is what counts here, so many rows set fields that compete and name
    // the winner. Texts that match no known state are shown with each word's first letter raised
    // and the others lowered, spaces and tabs kept. Matching is exact: "Running" with a capital is
    // such an unknown text and is not shown as "Sending".
    const std::vector<Case> cases{
        {[](Transfer& t) {
             // A resumable transfer gets this label although it has failed and is paused as well.
             t.resumable = true;
             t.state = TransferState::failed;
             t.pausedLocal = true;
         },
         "Waiting for sender"},
        {[](Transfer& t) { t.scheduledFor = 1; }, "Scheduled"},
        {[](Transfer& t) {
             t.scheduledFor = 1;
             t.scheduleAccepted = false;
             t.queuedOnPeer = true;
         },
         "Scheduled"},
        {[](Transfer& t) {
             t.scheduledFor = 1;
             t.scheduleAccepted = true;
         },
         "Accepted (scheduled)"},
        {[](Transfer& t) {
             t.direction = TransferDirection::receive;
             t.scheduledFor = 1;
             t.scheduleAccepted = true;
         },
         "Receive (Scheduled)"},
        {[](Transfer& t) {
             // A schedule no longer matters once the transfer is running.
             t.state = TransferState::running;
             t.scheduledFor = 1;
         },
         "Sending"},
        {[](Transfer& t) {
             t.state = TransferState::running;
             t.pausedSignIn = true;
         },
         "Paused"},
        {send("paused"), "Paused"},
        {[](Transfer& t) {
             // Unlike the sign-in pause above, a drive pause with a missing drive leaves the
             // running label in place.
             t.state = TransferState::running;
             t.pausedDrive = true;
             t.missingDrive = "Backup";
         },
         "Sending"},
        {[](Transfer& t) {
             t.state = TransferState::cancelled;
             t.pausedLocal = true;
         },
         "Cancelled"},
        {[](Transfer& t) {
             // A missing account outranks being offline.
             t.state = TransferState::negotiating;
             t.recipientNoAccount = true;
             t.recipientOnline = false;
         },
         "Waiting for sign-up"},
        {[](Transfer& t) {
             t.state = TransferState::negotiating;
             t.recipientOnline = false;
         },
         "Receiver offline"},
        {[](Transfer& t) {
             // On the receiving side recipientOnline has no effect.
             t.direction = TransferDirection::receive;
             t.state = TransferState::negotiating;
             t.recipientOnline = false;
         },
         "Connecting"},
        {[](Transfer& t) {
             // Attempt 0 already counts as reconnecting; in the failed row below, the attempt
             // number is ignored.
             t.state = TransferState::running;
             t.reconnectAttempt = 0;
         },
         "Reconnecting"},
        {[](Transfer& t) {
             t.state = TransferState::failed;
             t.reconnectAttempt = 2;
         },
         "Failed"},
        {[](Transfer& t) { t.queuedOnPeer = true; }, "Queued at recipient"},
        {send("queued"), "Queued"},
        {send("preparing"), "Preparing"},
        {send("negotiating"), "Pending acceptance"},
        {receive("negotiating"), "Connecting"},
        {send("running"), "Sending"},
        {receive("running"), "Receiving"},
        {[](Transfer& t) {
             // A direction that is not recognised is labelled like receiving.
             t.direction = WireEnum<TransferDirection>::fromText("upload");
             t.state = TransferState::running;
         },
         "Receiving"},
        {send("verifying"), "Verifying"},
        {send("complete"), "Done"},
        {[](Transfer& t) {
             t.state = TransferState::complete;
             t.notReceivedTotal = 1;
         },
         "Partly sent"},
        {[](Transfer& t) {
             t.direction = TransferDirection::receive;
             t.state = TransferState::complete;
             t.notReceivedTotal = 1;
         },
         "Partly received"},
        {[](Transfer& t) {
             // The retry number appears only for a failed send and only above 0, as the next two
             // rows show.
             t.state = TransferState::failed;
             t.retryNumber = 2;
         },
         "Failed (retry 2)"},
        {[](Transfer& t) {
             t.state = TransferState::failed;
             t.retryNumber = 0;
         },
         "Failed"},
        {[](Transfer& t) {
             t.direction = TransferDirection::receive;
             t.state = TransferState::failed;
             t.retryNumber = 2;
         },
         "Failed"},
        {send("rejected"), "Declined"},
        {send("Running"), "Running"},
        {send("on hold"), "On Hold"},
        {send("wAITING  for\tDISK"), "Waiting  For\tDisk"},
        {send("\u00e9tat bloqu\u00c9"), "\u00c9tat Bloqu\u00e9"},
        {send(""), ""},
    };
    for (const auto& c : cases) {
        const auto t = transfer(c.set);
        // Many rows share a label, so the direction and state are printed to tell which one
        // failed.
        EXPECT_EQ(Fmt::stateLabel(t), c.label) << t.direction.text() << " " << t.state.text();
    }
}

}  // namespace
}  // namespace omx::test
