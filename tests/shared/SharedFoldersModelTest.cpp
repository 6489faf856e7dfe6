/*
 * Checks the rules behind the shared folders sheet without widgets or a flow: the wording of
 * lock-outs, what a folder's row shows, when a ticker is needed, and the two forms. A row is put
 * together from the folder's own lock-outs, the lock-outs from all folders and the unlock
 * requests. Both forms follow one order: fill the entries, call submit, then hand the value it
 * returned to answer. Cancelling the add form or moving the change form makes that value stale, so
 * answer returns false and leaves the newer form untouched.
 */
#include <gtest/gtest.h>

#include "shared/SharedFoldersModel.h"
#include "support/FakeScheduler.h"

namespace omx {
namespace {

// An empty retryAfterMs or manual means the value is absent, which differs from 0 or false. An
// absent name is likewise not the same input as an empty one, though both read "Another computer".
LockedDevice device(std::string id, std::optional<std::string> name,
                    std::optional<double> retryAfterMs, std::optional<bool> manual = {}) {
    LockedDevice d;
    d.deviceId = std::move(id);
    d.name = std::move(name);
    d.retryAfterMs = retryAfterMs;
    d.manual = manual;
    return d;
}

SharedFolder folder(std::string id, std::string kind = "pin") {
    SharedFolder f;
    f.id = std::move(id);
    f.name = "Photos";
    f.root = "/home/me/Photos";
    f.mode = "read";
    f.kind = std::move(kind);
    return f;
}

TEST(SharedFoldersModelTest, LockoutLinesOnTheVirtualClock) {
    struct Case {
        const char* name;
        LockedDevice device;
        const char* scope;
        std::int64_t afterMs;
        std::string text;
    };
    // The time left is retryAfterMs minus the elapsed time, so 900000 - 1000 = 899000 ms reads
    // 14:59 in the last two fields. 2000 - 5000 would be negative and is held at zero. A single
    // millisecond shows as 00:00:00:01, so part of a second rounds up. A manual lock-out shows no
    // time even though it carries 5000.
    const Case cases[] = {
        {"one second in", device("d1", "Study Mac", 900000), SharedSheetText::thisFolder, 1000,
         "Study Mac is locked out of this folder for 00:00:14:59 after too many wrong tries."},
        {"at zero it stays at zero", device("d1", "Study Mac", 2000), SharedSheetText::thisFolder,
         5000,
         "Study Mac is locked out of this folder for 00:00:00:00 after too many wrong tries."},
        {"no name", device("d2", std::nullopt, 61000), SharedSheetText::allFolders, 0,
         "Another computer is locked out of all your shared folders for 00:00:01:01 after too "
         "many wrong tries."},
        {"an empty name", device("d3", "", 1), SharedSheetText::thisFolder, 0,
         "Another computer is locked out of this folder for 00:00:00:01 after too many wrong "
         "tries."},
        {"until reset", device("d4", "Old laptop", 5000, true), SharedSheetText::allFolders, 0,
         "Old laptop is locked out of all your shared folders until you reset it after too many "
         "wrong tries."},
    };
    for (const auto& c : cases) {
        test::FakeScheduler clock;
        // Taken before the clock moves, so the difference passed below is exactly afterMs,
        // whatever time the clock starts at.
        const std::int64_t asOf = clock.now();
        clock.advance(Millis(c.afterMs));
        EXPECT_EQ(lockoutText(c.device, c.scope, clock.now() - asOf), c.text) << c.name;
    }
}

TEST(SharedFoldersModelTest, RowStatusLockoutsAndRequests) {
    SharedFolder own = folder("f1");
    // d1 is also in the list below with a shorter time, which makes it the duplicate that the row
    // has to merge.
    own.lockedDevices = std::vector{device("d1", "Study Mac", 900000)};
    const std::vector blocked{device("d1", "Study Mac", 5000), device("d2", "Old laptop", 1000)};
    // Matched to the row by folder id: "f1" is this row's folder, while "f9" belongs to another
    // and must be left out.
    UnlockRequest here{"u1", "f1", "Photos", "Studio", 0};
    UnlockRequest elsewhere{"u2", "f9", "Other", "Studio", 0};
    const FolderRowModel row = folderRow(own, blocked, {here, elsewhere});
    // The device in both lists is shown once, as locked out of this folder.
    ASSERT_EQ(row.lockouts.size(), 2u);
    // The folder's own lock-outs come first, followed by the devices blocked from all folders that
    // are not listed yet.
    EXPECT_EQ(row.lockouts[0].device.deviceId, "d1");
    EXPECT_EQ(row.lockouts[0].scope, SharedSheetText::thisFolder);
    EXPECT_EQ(row.lockouts[1].device.deviceId, "d2");
    EXPECT_EQ(row.lockouts[1].scope, SharedSheetText::allFolders);
    EXPECT_TRUE(row.resetHint);
    EXPECT_EQ(row.requests, std::vector{here});
    EXPECT_EQ(unlockBoxText(here),
              "Studio asked for this folder to be unlocked. It still needs the PIN or password.");

    // A row without lock-outs of its own still hints at Reset while any computer is blocked.
    EXPECT_TRUE(folderRow(folder("f2"), blocked, {}).resetHint);
    // With no lock-out of either sort there is nothing to reset, so the hint is off.
    EXPECT_FALSE(folderRow(folder("f2"), {}, {}).resetHint);

    struct Case {
        const char* name;
        SharedFolder folder;
        // Empty when the row has no status to show, as for an open folder.
        std::optional<FolderRowModel::Status> status;
        std::string kindText, lockWord, changeLabel;
    };
    // Both reasons for a status hold here, so the case shows that being unavailable wins over the
    // owner's lock. Its locked flag stays false, and the lock word follows that flag: the row says
    // "Unlocked" although lockedByOwner is set.
    SharedFolder gone = folder("g");
    gone.unavailable = "The folder is gone";
    gone.lockedByOwner = true;
    // A password folder, so the kind text and the change button's label must both switch from PIN
    // to password.
    SharedFolder mine = folder("m", "password");
    mine.lockedByOwner = true;
    mine.locked = true;
    const Case cases[] = {
        {"open PIN folder", folder("a"), std::nullopt, "PIN", "Unlocked", "Change PIN\u2026"},
        {"unavailable comes first", gone,
         FolderRowModel::Status{"The folder is gone", Tokens::crit}, "PIN", "Unlocked",
         "Change PIN\u2026"},
        {"locked by the owner", mine,
         FolderRowModel::Status{SharedSheetText::lockedByYou, Tokens::warn}, "Password", "Locked",
         "Change password\u2026"},
    };
    for (const auto& c : cases) {
        const auto model = folderRow(c.folder, {}, {});
        EXPECT_EQ(model.status, c.status) << c.name;
        EXPECT_EQ(model.kindText, c.kindText) << c.name;
        EXPECT_EQ(model.lockWord, c.lockWord) << c.name;
        EXPECT_EQ(model.lockTip,
                  c.folder.locked ? SharedSheetText::lockedTip : SharedSheetText::unlockedTip)
            << c.name;
        EXPECT_EQ(model.changeLabel, c.changeLabel) << c.name;
    }
    EXPECT_EQ(stopSharingMessage("Photos"), "Stop sharing \u201cPhotos\u201d?");
}

TEST(SharedFoldersModelTest, OnlyCountingLockoutsNeedTheTicker) {
    SharedFolder own = folder("f1");
    // The 1000 ms do not count here: a manual lock-out waits for a reset, so its line never
    // changes with time.
    own.lockedDevices = std::vector{device("d1", "A", 1000, true)};
    EXPECT_FALSE(anyCountdown({own}, {}));
    EXPECT_FALSE(anyCountdown({}, {device("d2", "B", 0, true)}));
    EXPECT_TRUE(anyCountdown({}, {device("d2", "B", 1000)}));
    // One counting lock-out beside a manual one is enough to need the ticker.
    own.lockedDevices->push_back(device("d3", "C", 1000));
    EXPECT_TRUE(anyCountdown({own}, {}));
}

TEST(SharedFoldersModelTest, AddFormNameBusyFailureAndStaleReplies) {
    AddShareForm form;
    // The suggested name is the last part of the path; the trailing slash must not make it empty.
    form.start("/Users/me/Photos 2024/");
    EXPECT_TRUE(form.adding);
    EXPECT_EQ(form.name, "Photos 2024");
    EXPECT_FALSE(form.canSubmit()) << "no accepted secret yet";
    form.secret = "135790";
    // Identifies this send. answer compares later replies against it, so it has to be kept until
    // the reply comes.
    const auto sent = form.submit();
    ASSERT_TRUE(sent);
    EXPECT_TRUE(form.busy);
    EXPECT_FALSE(form.submit()) << "not twice while it runs";
    // True means that the reply belonged to the running send and was taken. A failure ends the
    // busy state but keeps the form open with its name and secret, so the user can send again
    // without retyping.
    EXPECT_TRUE(form.answer(*sent, "That folder does not exist."));
    EXPECT_EQ(form.error, "That folder does not exist.");
    EXPECT_TRUE(form.adding);
    EXPECT_EQ(form.secret, "135790");
    EXPECT_EQ(form.name, "Photos 2024");

    const auto again = form.submit();
    ASSERT_TRUE(again);
    // Sending again clears the previous failure before the new reply is known.
    EXPECT_FALSE(form.error);
    EXPECT_TRUE(form.answer(*again, std::nullopt));
    EXPECT_FALSE(form.adding);
    // Success closes the form and also drops the secret, so it does not stay in memory with a
    // closed form.
    EXPECT_EQ(form.secret, "");

    // Cancelled while it runs and started again: the old success leaves the new form alone.
    form.start("/data/Music");
    form.secret = "135790";
    const auto old = form.submit();
    form.cancel();
    EXPECT_FALSE(form.busy);
    form.start("/data/Video");
    // A different secret from the first form's, so the check below would notice if the old success
    // had wiped or replaced it.
    form.secret = "246802";
    EXPECT_FALSE(form.answer(*old, std::nullopt));
    EXPECT_TRUE(form.adding);
    EXPECT_EQ(form.secret, "246802");
}

TEST(SharedFoldersModelTest, ChangeFormToggleSaveOnceAndFailure) {
    ChangeSecretForm form;
    const SharedFolder a = folder("a", "password");
    const SharedFolder b = folder("b");
    form.toggle(a);
    EXPECT_TRUE(form.isOpenFor("a"));
    // The new secret's kind starts as the row's present kind: "password" for a, then "pin" once
    // the form moves to b.
    EXPECT_EQ(form.newKind, "password");
    // Typed here so that the move to b has something to clear.
    form.oldSecret = "old secret";
    form.toggle(b);
    EXPECT_TRUE(form.isOpenFor("b")) << "moves to the other row";
    EXPECT_EQ(form.oldSecret, "") << "with empty entries";
    EXPECT_EQ(form.newKind, "pin");
    form.toggle(b);
    EXPECT_FALSE(form.changing) << "the same row's button closes it";

    form.toggle(a);
    EXPECT_FALSE(form.canSave());
    form.oldSecret = "old secret";
    EXPECT_FALSE(form.canSave()) << "no new secret accepted";
    form.newSecret = "new secret";
    const auto sent = form.submit();
    ASSERT_TRUE(sent);
    EXPECT_FALSE(form.canSave());
    EXPECT_FALSE(form.submit()) << "Save is not sent twice while it runs";
    EXPECT_TRUE(form.answer(*sent, "The current PIN or password is not right."));
    // The failure empties the current secret and keeps the new one, so the form cannot be saved
    // again until the current secret is retyped.
    EXPECT_EQ(form.oldSecret, "");
    EXPECT_EQ(form.newSecret, "new secret");
    EXPECT_EQ(form.error, "The current PIN or password is not right.");

    // Moved to another row while it runs: the late reply closes nothing there.
    form.oldSecret = "old secret";
    const auto late = form.submit();
    form.toggle(b);
    EXPECT_FALSE(form.answer(*late, std::nullopt));
    EXPECT_TRUE(form.isOpenFor("b"));
}

}  // namespace
}  // namespace omx
