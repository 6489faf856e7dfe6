/*
 * Checks how a Transfer is read from JSON and how it names itself. A full fixture is compared with
 * a record filled field by field, a minimal one with the defaults, and a table of small inputs
 * shows how far the damage of one bad value spreads. A wrong or missing id fails the whole decode,
 * whereas the bad values tried on other keys cost no more than their own field or the nested
 * object or list they sit in. The last table covers displayName, which chooses among several
 * decoded fields. The table tests pass literal JSON through parse and decode, and report the JSON
 * of a failing row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Transfer.h"
#include "records/Fixtures.h"

namespace omx::test {
namespace {

// With exceptions off, a malformed literal does not break out of a table loop. The discarded value
// goes on to decode, and the failure message there names the row.
nlohmann::json parse(const char* text) {
    return nlohmann::json::parse(text, nullptr, false);
}

TEST(Transfer, FullFixtureFillsEveryFieldFromItsKey) {
    // The fields are set by name because many share a type; in one long braced list, two swapped
    // values would be hard to spot. Fields not set here must keep their defaults in the fixture's
    // record as well.
    Transfer e;
    e.id = "t-3f9a2c71";
    e.direction = TransferDirection::receive;
    e.state = TransferState::running;
    e.label = "Holiday photos";
    e.group = "Family";
    e.peer = "ana@example.com";
    e.priorityLevel = "high";
    e.remotePriorityLevel = "low";
    // This flag comes from the nested "paused" object and not from a key of its own; the table
    // below shows that object's rules.
    e.pausedRemote = true;
    e.queuePosition = 2;
    e.totalBytes = 734003200;
    // Half a byte is intended: progress is kept as a floating-point number, and .5 has an exact
    // binary form, so plain equality works.
    e.bytesDone = 367001600.5;
    e.fileCount = 42;
    e.fileIndex = 21;
    e.currentFile = "/Users/ana/Pictures/Holiday/IMG_0021.jpg";
    e.destRoot = "/home/me/Downloads/Ombrix";
    e.topLevelNames = {"Holiday", "notes.txt"};
    e.notReceived = {{"Holiday/broken.jpg", "The file changed while it was sent"},
                     {"Holiday/locked.mov", "Permission denied"}};
    // Larger than the two entries listed above: the total is read from its own key and is not the
    // size of the list.
    e.notReceivedTotal = 3;
    e.hiddenCount = 1;
    e.programFiles = {"setup.sh"};
    e.programTotal = 1;
    e.pendingCollision = PendingCollision{"Holiday/IMG_0001.jpg", 2048, 4096};
    e.pendingSpace = PendingSpace{"Backup", "Holiday/big.mov", 1000000, "/media/me/Backup"};
    e.peerSpace = PeerSpace{5000, "Photos"};
    e.pendingClashes = std::vector<PendingCollision>{{"Holiday/IMG_0001.jpg", 2048, 4096},
                                                     {"Holiday/IMG_0002.jpg", 1024, 1024}};
    e.pendingClashCount = 2;
    e.bytesPerSecond = 2621440.5;
    e.allowedBytesPerSecond = 5242880;
    e.error = "Connection reset";
    e.cancelledBy = "me";
    e.createdAt = 1768470000000;
    // This and the next value come from the nested "prepare" object, which counts only when it
    // holds both.
    e.prepareDone = 100;
    e.prepareTotal = 200;
    e.reconnectAttempt = 1;
    e.retryNumber = 0;
    e.scheduledFor = 1768500000000;
    e.answerBy = 1768600000000;
    e.scheduleAccepted = true;
    e.scheduleText = "tomorrow at 09:00";
    e.recipientOnline = true;
    e.recipientNoAccount = false;
    e.inviteDraft = InviteDraft{"ana@example.com", "Files for you", "Hello Ana,\nhere they are."};
    e.inviteSentByHub = false;
    e.jobId = "job-7";
    e.change = Transfer::Change{"them", "reschedule", 1768550000000, 1768560000000};
    e.changeNote = "Moved to tomorrow";
    e.updatedAt = 1768471200000;

    const auto decoded = decode<Transfer>(fixture("Transfer", "/valid/0"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, e);
    // The label wins although a current file and a file count are there too.
    EXPECT_EQ(decoded->displayName(), "Holiday photos");
}

TEST(Transfer, OnlyAnIdGivesEveryDefault) {
    const auto decoded = decode<Transfer>(fixture("Transfer", "/defaultsOnly"));
    ASSERT_TRUE(decoded);
    Transfer expected;
    expected.id = "9c41d2e8-aa";
    EXPECT_EQ(*decoded, expected);
    EXPECT_EQ(decoded->direction, TransferDirection::send);
    EXPECT_EQ(decoded->state, TransferState::queued);
    EXPECT_EQ(decoded->priorityLevel, "default");
    // Neither createdAt nor updatedAt is given, so there is nothing to borrow and the time stays
    // 0.
    EXPECT_EQ(decoded->createdAt, 0);
    EXPECT_FALSE(decoded->scheduleAccepted);
    // With no label, file or count to go by, the name uses the first six characters of the id:
    // 9c41d2e8-aa becomes 9c41d2.
    EXPECT_EQ(decoded->displayName(), "Transfer 9c41d2");
}

TEST(Transfer, EachKeyFallsBackOnItsOwn) {
    struct Case {
        const char* json;
        // A check per row lets it look at just the fields it is about, without spelling out a
        // whole record.
        std::function<void(const Transfer&)> check;
    };
    const std::vector<Case> cases{
        {R"({"id": "", "direction": "receive"})",
         [](const Transfer& t) {
             // An empty id is accepted: the key has to be there and hold a string, nothing more.
             EXPECT_EQ(t.id, "");
             EXPECT_EQ(t.direction, TransferDirection::receive);
         }},
        {R"({"id": "t", "direction": 3, "state": "paused"})",
         [](const Transfer& t) {
             // The mistyped direction falls back to send, and the state beside it is still read.
             EXPECT_EQ(t.direction, TransferDirection::send);
             EXPECT_EQ(t.state, TransferState::paused);
         }},
        {R"({"id": "t", "paused": {"local": true}})",
         [](const Transfer& t) {
             EXPECT_TRUE(t.pausedLocal);
             // Flags missing from the object count as false.
             EXPECT_FALSE(t.pausedRemote || t.pausedSignIn || t.pausedDrive);
         }},
        {R"({"id": "t", "paused": {"local": null, "remote": true}})",
         [](const Transfer& t) {
             // A null flag is treated as a missing one and leaves its neighbours alone, unlike the
             // wrong type in the next row.
             EXPECT_FALSE(t.pausedLocal);
             EXPECT_TRUE(t.pausedRemote);
         }},
        {R"({"id": "t", "paused": {"local": "yes", "remote": true, "missingDrive": "Backup"}})",
         [](const Transfer& t) {
             // One flag of the wrong type throws away the whole object, so the valid remote flag
             // and the drive's name are lost with it.
             EXPECT_FALSE(t.pausedLocal || t.pausedRemote || t.pausedSignIn || t.pausedDrive);
             EXPECT_FALSE(t.missingDrive);
         }},
        {R"({"id": "t", "paused": {"drive": true, "missingDrive": "Backup"}})",
         [](const Transfer& t) {
             EXPECT_TRUE(t.pausedDrive);
             EXPECT_EQ(t.missingDrive, "Backup");
         }},
        {R"({"id": "t", "prepare": {"done": 5}})",
         [](const Transfer& t) {
             // Half a progress is no progress: with "total" missing, the 5 is dropped too.
             EXPECT_FALSE(t.prepareDone);
             EXPECT_FALSE(t.prepareTotal);
         }},
        {R"({"id": "t", "notReceived": [{"path": "a", "reason": "r"}, {"path": "b"}]})",
         [](const Transfer& t) {
             // One incomplete entry empties the list, the good entry included. The total then
             // falls back to the size of the decoded list, which is 0 and not 2.
             EXPECT_TRUE(t.notReceived.empty());
             EXPECT_EQ(t.notReceivedTotal, 0);
         }},
        {R"({"id": "t", "notReceived": [{"path": "b"}], "notReceivedTotal": 12})",
         [](const Transfer& t) {
             EXPECT_TRUE(t.notReceived.empty());
             // A total that was sent survives the broken list, so the panel can still tell that 12
             // files are missing.
             EXPECT_EQ(t.notReceivedTotal, 12);
         }},
        {R"({"id": "t", "notReceived": [{"path": "a", "reason": "r"}, {"path": "b", "reason": "s"}],
             "notReceivedTotal": 1})",
         [](const Transfer& t) {
             EXPECT_EQ(t.notReceived.size(), 2u);
             EXPECT_EQ(t.notReceivedTotal, 1);  // taken as sent, even below the list
         }},
        {R"({"id": "t", "programFiles": ["a.sh", "b.app"]})",
         [](const Transfer& t) { EXPECT_EQ(t.programTotal, 2); }},
        {R"({"id": "t", "programFiles": ["a.sh", 2], "programTotal": "2"})",
         [](const Transfer& t) {
             // The number in the list empties it, the text "2" is no valid total, and the fallback
             // is then the size of the emptied list.
             EXPECT_TRUE(t.programFiles.empty());
             EXPECT_EQ(t.programTotal, 0);
         }},
        {R"({"id": "t", "updatedAt": 5})",
         [](const Transfer& t) {
             // A missing createdAt borrows updatedAt; the next row shows the same for a mistyped
             // one.
             EXPECT_EQ(t.createdAt, 5);
             EXPECT_EQ(t.updatedAt, 5);
         }},
        {R"({"id": "t", "updatedAt": 5, "createdAt": "yesterday"})",
         [](const Transfer& t) { EXPECT_EQ(t.createdAt, 5); }},
        {R"({"id": "t", "updatedAt": "5", "createdAt": 3})",
         [](const Transfer& t) {
             // The borrowing does not work the other way round: a bad updatedAt becomes 0 although
             // createdAt is known.
             EXPECT_EQ(t.createdAt, 3);
             EXPECT_EQ(t.updatedAt, 0);
         }},
        {R"({"id": "t", "scheduleAccepted": "true", "recipientOnline": false})",
         [](const Transfer& t) {
             // The text "true" is not a boolean. The result is unset rather than false, which
             // would read as a refusal.
             EXPECT_EQ(t.scheduleAccepted, std::nullopt);
             EXPECT_EQ(t.recipientOnline, false);
         }},
        {R"({"id": "t", "fileCount": "3", "fileIndex": 1.5, "queuePosition": 4.0})",
         [](const Transfer& t) {
             // Three numbers, three outcomes: text is rejected, 1.5 is not a whole number and is
             // rejected too, and 4.0 is whole and accepted as 4.
             EXPECT_EQ(t.fileCount, 0);
             EXPECT_FALSE(t.fileIndex);
             EXPECT_EQ(t.queuePosition, 4);
         }},
        {R"({"id": "t", "pendingSpace": {"drive": "Backup", "relativePath": "", "destRoot": "/m"}})",
         [](const Transfer& t) { EXPECT_FALSE(t.pendingSpace); }},
        {R"({"id": "t", "pendingSpace": {"relativePath": "", "needed": 9, "destRoot": "/m"}})",
         [](const Transfer& t) {
             // This record may lack its drive and have an empty path, but the row above loses it
             // for lack of "needed". A failed ASSERT_TRUE returns from this lambda alone, not from
             // the test.
             ASSERT_TRUE(t.pendingSpace);
             EXPECT_EQ(t.pendingSpace->relativePath, "");
         }},
        {R"({"id": "t", "pendingCollision": {"relativePath": "a", "existingSize": "1",
             "incomingSize": 2}, "peerSpace": {"needed": 7}})",
         [](const Transfer& t) {
             EXPECT_FALSE(t.pendingCollision);
             EXPECT_EQ(t.peerSpace, (PeerSpace{7, std::nullopt}));
         }},
        {R"({"id": "t", "pendingClashes": [{"relativePath": "a", "existingSize": 1,
             "incomingSize": 2}, {"relativePath": "b"}], "pendingClashCount": 2})",
         [](const Transfer& t) {
             // One incomplete clash drops the whole list, while the count has its own key and
             // keeps its value.
             EXPECT_FALSE(t.pendingClashes);
             EXPECT_EQ(t.pendingClashCount, 2);
         }},
        {R"({"id": "t", "change": {"by": "me"}, "inviteDraft": {"to": "a@b.c", "subject": "s"}})",
         [](const Transfer& t) {
             EXPECT_FALSE(t.change);
             EXPECT_FALSE(t.inviteDraft);
         }},
    };
    for (const auto& c : cases) {
        // The checks run inside shared lambdas, so without this trace a failure would not tell
        // which row it belongs to.
        SCOPED_TRACE(c.json);
        const auto decoded = decode<Transfer>(parse(c.json));
        ASSERT_TRUE(decoded);
        c.check(*decoded);
    }
}

TEST(Transfer, OnlyAMissingOrMistypedIdFails) {
    // In order: an id that is a number, a null id, no id, and two documents that are not objects
    // at all.
    for (const char* json :
         {R"({"id": 5})", R"({"id": null})", R"({"state": "running"})", R"("t-1")", R"(null)"}) {
        EXPECT_FALSE(decode<Transfer>(parse(json))) << json;
    }
}

TEST(Transfer, DisplayName) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The rows follow the order of choice. A label that is not empty comes first. With a count of
    // at most one, the last part of the current path is used; a trailing slash is ignored, yet "/"
    // alone remains "/". With more files the name is their number, even if a current file is
    // known. Whatever is left falls back to the shortened id, which may be shorter than six
    // characters.
    const std::vector<Case> cases{
        {R"({"id": "abcdefgh", "label": "Report", "fileCount": 3})", "Report"},
        {R"({"id": "abcdefgh", "label": "", "fileCount": 1, "currentFile": "/a/b/c.txt"})",
         "c.txt"},
        {R"({"id": "abcdefgh", "fileCount": 0, "currentFile": "/a/b/folder/"})", "folder"},
        {R"({"id": "abcdefgh", "fileCount": -1, "currentFile": "/"})", "/"},
        {R"({"id": "abcdefgh", "fileCount": 1, "currentFile": ""})", "Transfer abcdef"},
        {R"({"id": "abcdefgh", "fileCount": 3, "currentFile": "/a/b/c.txt"})", "3 files"},
        {R"({"id": "abc"})", "Transfer abc"},
        // Six user-perceived characters: an accent and a flag count as one each.
        {"{\"id\": \"e\u0301\U0001F1E9\U0001F1EAabcdef\"}",
         "Transfer e\u0301\U0001F1E9\U0001F1EAabcd"},
    };
    for (const auto& c : cases) {
        const auto decoded = decode<Transfer>(parse(c.json));
        // This has to come before the dereference, and it prints the row because no trace is set
        // in this loop.
        ASSERT_TRUE(decoded) << c.json;
        EXPECT_EQ(decoded->displayName(), c.expected) << c.json;
    }
}

}  // namespace
}  // namespace omx::test
