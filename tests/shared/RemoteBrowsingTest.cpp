// What the remote browser shows for each state, the lock-out texts it reads, the names it
// refuses and the copy jobs' rows: plain functions of the state.
#include <gtest/gtest.h>

#include <limits>

#include "shared/CopyJobs.h"
#include "shared/RemoteBrowsing.h"

namespace omx::test {
namespace {

// One row of the wait table: the text the host sent and the seconds to be read from it. An empty
// `seconds` means that no wait was found, which is a different answer from a wait of 0.
struct WaitCase {
    const char* name;
    std::string text;
    std::optional<std::int64_t> seconds;
};

// The suite holds no state, so each row is checked on its own and fails under its own name.
class LockoutWait : public ::testing::TestWithParam<WaitCase> {};

// Both sides are optionals, so a row expecting no value fails if the function answers 0 instead.
TEST_P(LockoutWait, ReadsTheAnnouncedWait) {
    EXPECT_EQ(lockoutWaitSeconds(GetParam().text), GetParam().seconds);
}

// The count is turned into seconds by its unit, so 2 hours gives 2 * 3600 = 7200. The phrase must
// open the text, or a count after it is ignored, and the first count wins: 3 minutes gives 180
// although 2 hours follows. Seconds are not a known unit. The 20-digit count does not fit in 64
// bits and must give no value rather than a wrapped number. The lambda names each test after its
// row, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, LockoutWait,
    ::testing::Values(
        WaitCase{"TwoHours", "Too many wrong tries. It opens again in 2 hours.", 7200},
        WaitCase{"FiveMinutes", "Too many wrong tries. Try again in 5 minutes.", 300},
        WaitCase{"OneHour", "Too many wrong tries: 1 hour to go", 3600},
        WaitCase{"FirstCountWins", "Too many wrong tries: 3 minutes, not 2 hours", 180},
        WaitCase{"NoCount", "Too many wrong tries. Ask for it to be unlocked.", std::nullopt},
        WaitCase{"PhraseNotAtTheStart", "That PIN is wrong. Too many wrong tries in 5 minutes.",
                 std::nullopt},
        WaitCase{"OtherUnit", "Too many wrong tries. Wait 30 seconds.", std::nullopt},
        WaitCase{"HugeCountIsHeld", "Too many wrong tries. 99999999999999999999 hours",
                 std::nullopt},
        WaitCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// One listed entry with both expected answers. The entry is filled by position, name first and
// then kind, so the order of the fields in SharedEntry matters here.
struct NameCase {
    const char* name;
    SharedEntry entry;
    bool pickable;
    bool openable;
};

class EntryNames : public ::testing::TestWithParam<NameCase> {};

// The two answers are checked separately because they differ for a file: it can be picked for
// copying but not opened as a folder.
TEST_P(EntryNames, OnlyOnePlainComponentCanBeOpenedOrPicked) {
    EXPECT_EQ(pickable(GetParam().entry), GetParam().pickable);
    EXPECT_EQ(openable(GetParam().entry), GetParam().openable);
}

// Names with a slash, a backslash or a NUL, the empty name and the two dot names are refused for
// both uses, whatever the kind. The NUL row gives the length 3 explicitly: without it the string
// would end at the NUL and become the ordinary name "a", which is accepted. The last two rows
// guard against too strict a check, since a leading dot or three dots is still a plain name.
INSTANTIATE_TEST_SUITE_P(
    Names, EntryNames,
    ::testing::Values(NameCase{"PlainFolder", {"Drafts", "folder"}, true, true},
                      NameCase{"PlainFile", {"a.txt", "file"}, true, false},
                      NameCase{"Link", {"latest", "link"}, false, false},
                      NameCase{"Empty", {"", "folder"}, false, false},
                      NameCase{"Dot", {".", "folder"}, false, false},
                      NameCase{"DotDot", {"..", "folder"}, false, false},
                      NameCase{"DotDotFile", {"..", "file"}, false, false},
                      NameCase{"Slash", {"a/b", "folder"}, false, false},
                      NameCase{"Absolute", {"/etc", "folder"}, false, false},
                      NameCase{"Backslash", {"a\\b", "file"}, false, false},
                      NameCase{"Nul", {std::string("a\0b", 3), "file"}, false, false},
                      NameCase{"HiddenIsFine", {".config", "folder"}, true, true},
                      NameCase{"ThreeDotsIsFine", {"...", "file"}, true, false}),
    [](const auto& info) { return info.param.name; });

// The decision rests on the wording of a message alone, so these texts fix which wordings count.
TEST(ClosesFolder, EndedAsAWordOrThePinPhraseInAnyCase) {
    EXPECT_TRUE(closesFolder("The session ended"));
    EXPECT_TRUE(closesFolder("SESSION ENDED."));
    EXPECT_TRUE(closesFolder("Ended: enter it again"));
    EXPECT_TRUE(closesFolder("Enter the PIN again"));
    EXPECT_TRUE(closesFolder("please enter the pin"));
    // "suspended" and "recommended" both end in the letters "ended", so a plain substring search
    // would wrongly close the folder for this text and the next.
    EXPECT_FALSE(closesFolder("The host suspended sharing"));
    EXPECT_FALSE(closesFolder("An update is recommended"));
    EXPECT_FALSE(closesFolder("The folder could not be read"));
}

// The host used by the view tests. Its name is what shows up in the expected texts, as in
// "Connecting to Desk…".
SharedPeer desk() {
    SharedPeer host;
    host.id = "h1";
    host.name = "Desk";
    return host;
}

// Id "p" gets a display name that differs from its id, so a text that showed the id by mistake
// would fail. Any other id doubles as the name, which is why the password form below is titled
// with “w”.
RemoteShare share(const std::string& id, const std::string& kind, bool locked, bool open) {
    RemoteShare s;
    s.id = id;
    s.name = id == "p" ? "Photos" : id;
    s.mode = "read";
    s.kind = kind;
    s.locked = locked;
    s.open = open;
    return s;
}

// A state whose list has arrived. `connecting` has to be cleared because a fresh state starts out
// connecting and would show that area instead. No share is chosen yet; tests that want a form,
// notice or browser set `shareId` afterwards.
RemoteBrowserState listed(std::vector<RemoteShare> shares) {
    RemoteBrowserState state;
    state.connecting = false;
    state.shares = std::move(shares);
    return state;
}

// The state is left at its defaults on purpose: this pins that a new browser starts in the
// connecting area.
TEST(RemoteView, ConnectingNamesTheHost) {
    RemoteBrowserState state;
    const auto view = remoteView(state, desk(), 0);
    EXPECT_EQ(view.area, RemoteArea::connecting);
    EXPECT_EQ(view.connectingText, "Connecting to Desk…");
}

// A problem with no shares listed gives the failure area. The same state is then carried through
// the check: not started, running, finished.
TEST(RemoteView, FailureWithTheNetworkCheck) {
    auto state = listed({});
    state.problem = "Desk has OM-Share switched off.";
    auto view = remoteView(state, desk(), 0);
    ASSERT_EQ(view.area, RemoteArea::failure);
    EXPECT_EQ(view.failure.problem, "Desk has OM-Share switched off.");
    EXPECT_EQ(view.failure.checkLabel, "Check this network");
    EXPECT_TRUE(view.failure.checkEnabled);
    EXPECT_FALSE(view.failure.network);

    // While the check runs its button is disabled, so it cannot be started a second time.
    state.checking = true;
    view = remoteView(state, desk(), 0);
    EXPECT_EQ(view.failure.checkLabel, "Checking…");
    EXPECT_FALSE(view.failure.checkEnabled);

    // Only the first element spells out its type; the list takes its element type from it and the
    // other braces follow. Of the three kinds only "open" counts as good, and an empty kind counts
    // as not good.
    for (const auto& [kind, good] : {std::pair{"open", true}, {"relay", false}, {"", false}}) {
        // The step above left `checking` set, so it is cleared before a result is put in.
        state.checking = false;
        state.network = NetCheckResult{kind, "said " + std::string(kind)};
        view = remoteView(state, desk(), 0);
        EXPECT_EQ(view.failure.network, "said " + std::string(kind));
        EXPECT_EQ(view.failure.networkGood, good) << kind;
    }
}

// Each share differs in the flags that decide its row, and the rows are expected in the same order
// as the shares, so the indexes below follow the list passed to listed().
TEST(RemoteView, FolderRowsTellEveryLockApart) {
    auto open = share("open", "pin", false, true);
    auto closed = share("closed", "pin", false, false);
    auto countdown = share("wait", "pin", true, false);
    countdown.retryAfterMs = 90000;
    auto manual = share("manual", "pin", true, false);
    manual.retryAfterMs = 90000;
    // A manual lock outranks the countdown: this share has the same 90000 ms as the one before,
    // yet its row must say only "Locked".
    manual.lockedManually = true;
    auto noWait = share("nowait", "pin", true, false);
    auto gone = share("gone", "pin", false, false);
    gone.unavailable = true;
    auto lockedGone = share("lockedgone", "pin", true, false);
    // Both flags are set to fix their order: the lock decides the text, while being unavailable
    // still disables the row.
    lockedGone.unavailable = true;
    auto state = listed({open, closed, countdown, manual, noWait, gone, lockedGone});
    // `retryAfterMs` counts from this moment, not from the time of drawing. At 1'030'000 there are
    // 90000 - 30000 = 60000 ms left, shown as 00:00:01:00. At 1'200'000 the wait is overdue by 110
    // s and is held at zero instead of going negative.
    state.listAsOf = 1'000'000;
    // Listed 30 s ago.
    const auto rows = remoteView(state, desk(), 1'030'000).folders;
    // An assertion that stops the test, because the lines below index into the rows.
    ASSERT_EQ(rows.size(), 7u);
    using T = FolderRow::Trailing;
    EXPECT_TRUE(rows[0].openIcon);
    EXPECT_EQ(rows[0].trailing, T::chevron);
    EXPECT_FALSE(rows[1].openIcon);
    EXPECT_EQ(rows[1].trailing, T::chevron);
    EXPECT_EQ(rows[2].trailingText, "Locked · 00:00:01:00");
    EXPECT_EQ(rows[3].trailingText, "Locked");
    EXPECT_EQ(rows[4].trailingText, "Locked");
    EXPECT_EQ(rows[5].trailing, T::notAvailable);
    EXPECT_EQ(rows[5].trailingText, "Not available");
    EXPECT_FALSE(rows[5].enabled);
    EXPECT_EQ(rows[6].trailingText, "Locked");
    EXPECT_FALSE(rows[6].enabled);
    // At zero it stays at zero until the refresh brings the new state.
    EXPECT_EQ(remoteView(state, desk(), 1'200'000).folders[2].trailingText, "Locked · 00:00:00:00");
    // One share with a running wait is enough for this to be true.
    EXPECT_TRUE(showsCountdown(state));
}

// A chosen share that is neither locked nor open leads to the unlock form. The kind of the share
// switches the word used in the title and hint.
TEST(RemoteView, UnlockFormForAPinAndForAPassword) {
    auto state = listed({share("p", "pin", false, false), share("w", "password", false, false)});
    state.shareId = "p";
    auto form = remoteView(state, desk(), 0).unlock;
    EXPECT_EQ(remoteArea(state), RemoteArea::unlockForm);
    EXPECT_EQ(form.title, "Enter the PIN for “Photos”");
    EXPECT_TRUE(form.pin);
    EXPECT_FALSE(form.invalid);
    EXPECT_EQ(form.hint, "The PIN is checked on Desk. It stays open for 15 minutes without use.");
    // A problem does not leave the form; it marks the field invalid and is shown with it.
    state.problem = "That PIN is not right.";
    form = remoteView(state, desk(), 0).unlock;
    EXPECT_TRUE(form.invalid);
    EXPECT_EQ(form.problem, "That PIN is not right.");

    state.shareId = "w";
    // Cleared because the state is reused and the PIN's problem would otherwise show on the
    // password form.
    state.problem.reset();
    form = remoteView(state, desk(), 0).unlock;
    EXPECT_EQ(form.title, "Enter the password for “w”");
    EXPECT_FALSE(form.pin);
    EXPECT_EQ(form.openLabel, "Open");
    EXPECT_FALSE(form.openEnabled);
    EXPECT_EQ(form.hint,
              "The password is checked on Desk. It stays open for 15 minutes without use.");
    // One character is enough to enable the button; with an empty secret it stays disabled.
    state.secret = "x";
    EXPECT_TRUE(remoteView(state, desk(), 0).unlock.openEnabled);
    // The secret is still filled in, so this shows that an attempt under way disables the button
    // by itself.
    state.opening = true;
    form = remoteView(state, desk(), 0).unlock;
    EXPECT_EQ(form.openLabel, "Opening…");
    EXPECT_FALSE(form.openEnabled);
}

// `lock` sets the extra flags on a share that is already locked, so each row states only what
// makes its lock special.
struct NoticeCase {
    const char* name;
    std::function<void(RemoteShare&)> lock;
    std::string heading;
    std::string explanation;
};

class LockedNotice : public ::testing::TestWithParam<NoticeCase> {};

// The list time is 0 and the view is drawn at 30'000, so a wait of 90000 ms has 60000 ms left, the
// 00:00:01:00 in the countdown row. The button label and the footer are the same for all rows.
TEST_P(LockedNotice, ExplainsTheLock) {
    auto locked = share("p", "pin", true, false);
    GetParam().lock(locked);
    auto state = listed({locked});
    state.shareId = "p";
    state.listAsOf = 0;
    ASSERT_EQ(remoteArea(state), RemoteArea::lockedNotice);
    const auto notice = remoteView(state, desk(), 30'000).locked;
    EXPECT_EQ(notice.heading, GetParam().heading);
    EXPECT_EQ(notice.explanation, GetParam().explanation);
    EXPECT_EQ(notice.askLabel, "Request access");
    EXPECT_EQ(notice.footer,
              "Asking only lets Desk’s owner know. The PIN or password is still needed once it "
              "is unlocked.");
}

// The heading depends on whether one folder or all are locked, the explanation on the cause, so
// the last row pairs the wider heading with the owner's text. ByHand also carries a wait, which
// must not be mentioned because time alone does not lift a manual lock.
INSTANTIATE_TEST_SUITE_P(
    Locks, LockedNotice,
    ::testing::Values(
        NoticeCase{"ByOwner", [](RemoteShare& s) { s.lockedByOwner = true; },
                   "Desk has locked “Photos”",
                   "It was locked on purpose. It stays locked until someone unlocks it on Desk."},
        NoticeCase{"ByHand",
                   [](RemoteShare& s) {
                       s.lockedManually = true;
                       s.retryAfterMs = 90000;
                   },
                   "Desk has locked “Photos”",
                   "Too many wrong tries were made. It stays locked until someone unlocks it on "
                   "Desk."},
        NoticeCase{"WithACountdown", [](RemoteShare& s) { s.retryAfterMs = 90000; },
                   "Desk has locked “Photos”",
                   "Too many wrong tries were made. It opens again in 00:00:01:00, or sooner if "
                   "someone unlocks it on Desk."},
        NoticeCase{"AllFolders",
                   [](RemoteShare& s) {
                       s.lockedAll = true;
                       s.lockedByOwner = true;
                   },
                   "Desk has locked this computer out of all its shared folders",
                   "It was locked on purpose. It stays locked until someone unlocks it on Desk."}),
    [](const auto& info) { return info.param.name; });

// The notice already explains wrong tries, so a problem that says the same is dropped; any other
// problem, such as an unreachable host, must still be seen.
TEST(RemoteView, LockedNoticeLeavesOutAWrongTriesProblemOnly) {
    auto state = listed({share("p", "pin", true, false)});
    state.shareId = "p";
    state.problem = "Too many wrong tries. Try again in 2 minutes.";
    EXPECT_FALSE(remoteView(state, desk(), 0).locked.problem);
    state.problem = "Desk cannot be reached";
    EXPECT_EQ(remoteView(state, desk(), 0).locked.problem, "Desk cannot be reached");
    state.asking = true;
    auto notice = remoteView(state, desk(), 0).locked;
    EXPECT_EQ(notice.askLabel, "Asking…");
    EXPECT_FALSE(notice.askEnabled);
    // `asking` is still set here, so the note is shown even while a request is under way.
    state.askNote = "You already asked a moment ago. It has not been unlocked yet.";
    EXPECT_EQ(remoteView(state, desk(), 0).locked.askNote, state.askNote);
}

// An open share leads to the browser. The first half checks the top folder while it loads, the
// second a folder two levels down with a listing in it.
TEST(RemoteView, BrowserRowsPathPartialListingAndSelection) {
    auto state = listed({share("p", "pin", false, true)});
    state.shareId = "p";
    state.loading = true;
    auto b = remoteView(state, desk(), 0).browser;
    EXPECT_EQ(remoteArea(state), RemoteArea::browser);
    EXPECT_EQ(b.status, "Loading…");
    EXPECT_FALSE(b.up);
    EXPECT_EQ(b.pathText, "Photos");
    EXPECT_EQ(b.selection, "Tick files or folders to bring over.");
    EXPECT_FALSE(b.showClear);
    EXPECT_FALSE(b.bringEnabled);
    EXPECT_EQ(b.footer,
              "Read-only: you can look and copy, not change anything here. Copies go into your "
              "Ombrix folder, under “From Desk”. Nothing is opened or run.");

    state.loading = false;
    state.path = {"a", "b"};
    // One entry for each way a row can look. The folder carries a size of 99 only to show that it
    // is ignored, and ".." claims to be a folder but must be drawn and handled like a link.
    state.entries = {{"x.txt", "file", 2048}, {"c", "folder", 99}, {"l", "link"}, {"..", "folder"}};
    // Larger than the four entries held, which is what brings up the "first 4 of 1250" line.
    state.total = 1250;
    // Choices are kept as paths from the top of the share, without its name. The row's path is
    // built from "a", "b" and "x.txt", and it counts as picked because the two are equal.
    state.chosen = {{"a/b/x.txt", "file"}};
    b = remoteView(state, desk(), 0).browser;
    EXPECT_TRUE(b.up);
    EXPECT_EQ(b.pathText, "Photos / a / b");
    EXPECT_FALSE(b.status);
    EXPECT_EQ(b.partial, "Showing the first 4 of 1250.");
    EXPECT_EQ(b.selection, "1 selected");
    EXPECT_TRUE(b.showClear);
    EXPECT_TRUE(b.bringEnabled);
    ASSERT_EQ(b.rows.size(), 4u);
    EXPECT_EQ(b.rows[0].rel, "a/b/x.txt");
    EXPECT_TRUE(b.rows[0].picked);
    EXPECT_EQ(b.rows[0].size, "2 kB");
    EXPECT_EQ(b.rows[1].icon, EntryIcon::folder);
    EXPECT_FALSE(b.rows[1].size) << "folders show no size";
    EXPECT_TRUE(b.rows[1].chevron);
    EXPECT_EQ(b.rows[2].icon, EntryIcon::link);
    EXPECT_TRUE(b.rows[2].muted);
    EXPECT_FALSE(b.rows[2].pickable);
    // An unusable name looks like an item of another kind.
    EXPECT_EQ(b.rows[3].icon, EntryIcon::link);
    EXPECT_FALSE(b.rows[3].openable);
    EXPECT_FALSE(b.rows[3].pickable);
    EXPECT_FALSE(b.rows[3].chevron);

    state.entries.clear();
    state.total = 0;
    EXPECT_EQ(remoteView(state, desk(), 0).browser.status, "This folder is empty.");
    // With a problem set, an empty list must not be reported as an empty folder.
    state.problem = "x";
    EXPECT_FALSE(remoteView(state, desk(), 0).browser.status);
}

// The base of all jobs here; the helpers below use id "j", which row() repeats so that the
// expected rows match.
DownloadJobInfo job(const std::string& id, const std::string& host, const std::string& state) {
    DownloadJobInfo j;
    j.id = id;
    j.hostName = host;
    j.state = state;
    return j;
}

// `row` is the complete expected row, so a case also fixes the fields that must stay empty.
struct JobCase {
    const char* name;
    DownloadJobInfo job;
    CopyJobRow row;
};

class CopyJobRows : public ::testing::TestWithParam<JobCase> {};

TEST_P(CopyJobRows, ShowTheJobsState) {
    EXPECT_EQ(copyJobRow(GetParam().job), GetParam().row);
}

// An empty `progress` stands for a job that is running but has not reported anything yet.
DownloadJobInfo running(std::optional<DownloadProgress> progress) {
    auto j = job("j", "Desk", "running");
    j.progress = std::move(progress);
    return j;
}

// The counts are given for every finished job; the folder is optional and is expected in the row
// unchanged.
DownloadJobInfo done(std::int64_t saved, std::int64_t skipped, std::optional<std::string> folder) {
    auto j = job("j", "Desk", "done");
    j.savedCount = saved;
    j.skippedCount = skipped;
    j.folder = std::move(folder);
    return j;
}

// The state can be passed in because "error" must give the same kind of row as "failed".
DownloadJobInfo failedWith(std::optional<std::string> error, const std::string& state = "failed") {
    auto j = job("j", "Desk", state);
    j.error = std::move(error);
    return j;
}

using K = CopyJobRow::Kind;

CopyJobRow row(K kind, double progress, std::string text) {
    CopyJobRow r;
    r.id = "j";
    r.kind = kind;
    r.progress = progress;
    r.text = std::move(text);
    return r;
}

// A finished row has an empty `text` and no progress; its words are in `saved` and `skipped`
// instead.
CopyJobRow doneRow(std::string saved, std::optional<std::string> skipped = std::nullopt,
                   std::optional<std::string> folder = std::nullopt) {
    CopyJobRow r = row(K::done, 0, "");
    r.saved = std::move(saved);
    r.skipped = std::move(skipped);
    r.folder = std::move(folder);
    return r;
}
// The progress fields are name, bytes done, total bytes, files done and total files. 250 of 1000
// gives 0.25, and 2 files done shows as 3 of 10, since the third is in hand. One is added only if
// a file is named and files remain, so 5 stays 5 between files and 10 of 10 does not become 11.
// The largest count would overflow if one were added. A zero total, or infinity divided by
// infinity, which is not a number, must give a progress of 0.
INSTANTIATE_TEST_SUITE_P(
    Jobs, CopyJobRows,
    ::testing::Values(
        JobCase{"StartingWithoutProgress", running(std::nullopt), row(K::running, 0, "Starting…")},
        JobCase{"ThirdOfTen", running(DownloadProgress{"c.txt", 250, 1000, 2, 10}),
                row(K::running, 0.25, "3 of 10 · c.txt")},
        JobCase{"BetweenFiles", running(DownloadProgress{"", 500, 1000, 5, 10}),
                row(K::running, 0.5, "5 of 10 · ")},
        JobCase{"LastFileNeverPastTheTotal", running(DownloadProgress{"z", 1000, 1000, 10, 10}),
                row(K::running, 1, "10 of 10 · z")},
        JobCase{"NoTotalBytes", running(DownloadProgress{"a", 5, 0, 0, 1}),
                row(K::running, 0, "1 of 1 · a")},
        // Any numbers the engine sends, at the ends of their range.
        JobCase{"LargestFileCount",
                running(DownloadProgress{"a", 0, 1, std::numeric_limits<std::int64_t>::max(), 0}),
                row(K::running, 0, "9223372036854775807 of 0 · a")},
        JobCase{"InfiniteBytes",
                running(DownloadProgress{"a", std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::infinity(), 0, 1}),
                row(K::running, 0, "1 of 1 · a")},
        JobCase{"DoneSkippedNothing", done(4, 0, std::nullopt), doneRow("4 saved")},
        JobCase{"DoneWithSkipsAndAFolder", done(4, 2, "/home/ann/Ombrix/From Desk"),
                doneRow("4 saved", "· 2 skipped (links or unusual items)",
                        "/home/ann/Ombrix/From Desk")},
        JobCase{"Cancelled", job("j", "Desk", "cancelled"), row(K::cancelled, 0, "Stopped.")},
        JobCase{"FailedWithItsError", failedWith("Disk full"), row(K::failed, 0, "Disk full")},
        JobCase{"FailedWithout", failedWith(std::nullopt, "error"),
                row(K::failed, 0, "That could not be copied.")}),
    [](const auto& info) { return info.param.name; });

// The host filter comes before the limit: the Laptop job stands first in the list but takes none
// of the five places. Of the six Desk jobs j1 to j5 remain, in their given order.
TEST(CopyJobsView, FirstFiveOfThisHostOnly) {
    std::vector<DownloadJobInfo> jobs;
    jobs.push_back(job("other", "Laptop", "running"));
    for (int i = 1; i <= 6; ++i)
        jobs.push_back(job("j" + std::to_string(i), "Desk", "done"));
    const auto view = copyJobsView(jobs, "Desk");
    EXPECT_EQ(view.title, "Copies from Desk");
    // Must stop the test on failure, since front() and back() are undefined on an empty vector.
    ASSERT_EQ(view.rows.size(), 5u);
    EXPECT_EQ(view.rows.front().id, "j1");
    EXPECT_EQ(view.rows.back().id, "j5");
    EXPECT_TRUE(copyJobsView(jobs, "Nobody").rows.empty());
    // With no rows the title is empty too, so no heading is left standing over nothing.
    EXPECT_TRUE(copyJobsView(jobs, "Nobody").title.empty());
    // This looks at the jobs of every host: the only running one belongs to Laptop, and once it is
    // erased just finished jobs remain.
    EXPECT_TRUE(anyJobRunning(jobs));
    jobs.erase(jobs.begin());
    EXPECT_FALSE(anyJobRunning(jobs));
}

}  // namespace
}  // namespace omx::test
