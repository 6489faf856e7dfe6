// The shared folders sheet's flow over recorded actions: what the two forms send, and what a
// reply does after the user cancelled, moved on or closed the sheet.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/SharedFoldersFlow.h"

namespace omx {
namespace {

// Gives an unlocked PIN folder unless told otherwise. Name, root and mode are the same for each
// id, so the tests tell folders apart by id alone.
SharedFolder folder(std::string id, std::string kind = "pin", bool locked = false) {
    SharedFolder f;
    f.id = std::move(id);
    f.name = "Photos";
    f.root = "/home/me/Photos";
    f.mode = "read";
    f.kind = std::move(kind);
    f.locked = locked;
    return f;
}

// Records each action and keeps the last pick's and the last send's answer for the test.
struct Recorded {
    // One line per action with its arguments joined by spaces, so a single comparison checks
    // order, count and contents. Values may hold spaces themselves: old secret "old secret" and
    // new one "new secret" give "change a old secret password new secret".
    std::vector<std::string> sent;
    std::function<void(std::optional<std::string>)> pick;
    // Shared by addFolder and changeSecret, so a later send overwrites an earlier answer. A test
    // that wants to reply late takes its own copy first.
    SharedFoldersActions::Done done;

    // The lambdas capture this, so the object has to stay in place and outlive the flow that holds
    // the returned actions.
    SharedFoldersActions actions() {
        SharedFoldersActions out;
        out.pickFolder = [this](std::function<void(std::optional<std::string>)> answer) {
            sent.push_back("pick");
            pick = std::move(answer);
        };
        out.addFolder = [this](const std::string& path, const std::string& kind,
                               const std::string& secret, const std::string& mode,
                               const std::string& name, SharedFoldersActions::Done answer) {
            sent.push_back("add " + path + " " + kind + " " + secret + " " + mode + " " + name);
            done = std::move(answer);
        };
        out.changeSecret = [this](const std::string& id, const std::string& oldSecret,
                                  const std::string& kind, const std::string& secret,
                                  SharedFoldersActions::Done answer) {
            sent.push_back("change " + id + " " + oldSecret + " " + kind + " " + secret);
            done = std::move(answer);
        };
        // Locking and unlocking take no answer callback, so there is nothing to keep beyond the
        // line.
        out.lock = [this](const SharedFolder& f) { sent.push_back("lock " + f.id); };
        out.unlock = [this](const SharedFolder& f) { sent.push_back("unlock " + f.id); };
        return out;
    }
};

// An empty message stands for success and gives no error. Otherwise the error carries the message
// and leaves its other fields at their defaults.
std::optional<CommandError> failure(const std::optional<std::string>& message) {
    if (!message) return std::nullopt;
    CommandError error;
    error.message = *message;
    return error;
}

class SharedFoldersFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh flow, and both counters below start at zero because gtest builds
        // a new fixture object per test.
        flow = std::make_unique<SharedFoldersFlow>(recorded.actions());
        flow->changed = [this] { ++told; };
        flow->addStarted = [this] { ++started; };
    }
    // Picks path and enters an accepted PIN.
    void adding(const std::string& path) {
        // startAdd has to run first, since that is what stores the picker's answer in
        // recorded.pick. Calling the answer straight away then plays the user choosing a folder.
        flow->startAdd();
        recorded.pick(path);
        flow->setAddSecret("pin", "135790");
    }
    // Opens the change form on f with both entries filled.
    void changing(const SharedFolder& f) {
        // The form is opened before the entries are filled, because opening it on a row starts
        // with empty entries.
        flow->toggleChange(f);
        flow->setOldSecret("old secret");
        flow->setNewSecret("password", "new secret");
    }

    // Declared before flow and so destroyed after it: the flow's actions point into this object.
    Recorded recorded;
    std::unique_ptr<SharedFoldersFlow> flow;
    // Counts calls of changed. The tests expect it to stay at zero through picking, typing,
    // submitting and cancelling, so a rise shows that a reply was taken.
    int told = 0;
    // Counts picks that opened the add form; a cancelled pick leaves it alone.
    int started = 0;
};

TEST_F(SharedFoldersFlowTest, ThePickOpensTheAddFormAndSubmitSendsItOnce) {
    flow->startAdd();
    recorded.pick(std::nullopt);
    EXPECT_FALSE(flow->addForm().adding) << "a cancelled pick opens nothing";
    EXPECT_EQ(started, 0);

    adding("/data/Photos 2024/");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(flow->addForm().path, "/data/Photos 2024/");
    flow->setAddName("Holidays");
    flow->submitAdd();
    // No reply has come in between, so the form is still busy and this second submit must send
    // nothing.
    flow->submitAdd();
    // Two "pick" lines because the cancelled pick was asked for as well. The path goes out as
    // picked, with its trailing slash, and the mode is "read" although nothing here set it.
    EXPECT_EQ(recorded.sent, (std::vector<std::string>{"pick", "pick",
                                                       "add /data/Photos 2024/ pin 135790 read "
                                                       "Holidays"}))
        << "sent once while it runs, read-only, under the typed name";
    EXPECT_TRUE(flow->addForm().busy);
}

TEST_F(SharedFoldersFlowTest, SaveSendsTheChangeOfTheOpenRowOnce) {
    // The folder has a PIN while the new secret is a password, so the recorded line shows that the
    // new kind is sent and not the folder's present one.
    changing(folder("a", "pin"));
    flow->submitChange();
    flow->submitChange();
    EXPECT_EQ(recorded.sent, (std::vector<std::string>{"change a old secret password new secret"}));
}

TEST_F(SharedFoldersFlowTest, TheLockButtonUnlocksALockedFolderAndLocksAnOpenOne) {
    // The choice rests on the locked flag of the folder handed in; the flow was not told about
    // either folder before.
    flow->toggleLock(folder("a", "pin", true));
    flow->toggleLock(folder("b", "pin", false));
    EXPECT_EQ(recorded.sent, (std::vector<std::string>{"unlock a", "lock b"}));
}

TEST_F(SharedFoldersFlowTest, RepliesAfterTheFlowIsGoneDoNothing) {
    adding("/data/Photos");
    flow->submitAdd();
    // Two answers are left waiting, the running add's and a second pick's. Both are copied so they
    // can be called once the flow is destroyed.
    auto addDone = recorded.done;
    flow->startAdd();
    auto pick = recorded.pick;
    flow.reset();
    // These callbacks now outlive the flow they came from, so they have to notice that it is gone
    // before touching it. Otherwise they would use freed memory or raise the counters.
    pick("/data/Music");
    addDone(std::nullopt);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(started, 1) << "only the pick made before";
}

// What one reply to a form's send does, after what the user did while it ran.
struct ReplyCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    std::string name;
    bool addForm = true;  // else the change form
    enum class Meanwhile { nothing, cancel, again } meanwhile = Meanwhile::nothing;
    // The message the reply brings; empty means the send succeeded.
    std::optional<std::string> failure;
    bool told = false;
    // Whether a form is open at the end, which after a new pick or a move to another row means the
    // newer form.
    bool open = false;
    std::optional<std::string> error;
};

class SharedFoldersFlowReply : public SharedFoldersFlowTest,
                               public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(SharedFoldersFlowReply, IsTakenOnlyForTheFormThatSentIt) {
    const ReplyCase& c = GetParam();
    if (c.addForm) {
        adding("/data/Photos");
        flow->submitAdd();
    } else {
        changing(folder("a"));
        flow->submitChange();
    }
    // Held back until the user's next step is done, so that the reply arrives late in the cancel
    // and again cases.
    const auto reply = recorded.done;
    if (c.meanwhile == ReplyCase::Meanwhile::cancel) {
        c.addForm ? flow->cancelAdd() : flow->cancelChange();
    } else if (c.meanwhile == ReplyCase::Meanwhile::again) {
        // A new pick for the add form; another row for the change form.
        c.addForm ? adding("/data/Music") : flow->toggleChange(folder("b"));
    }
    reply(failure(c.failure));
    // Counted from the start of the test, so an expected false also shows that cancelling, picking
    // again or moving to another row raised nothing.
    EXPECT_EQ(told > 0, c.told);
    if (c.addForm) {
        EXPECT_EQ(flow->addForm().adding, c.open);
        EXPECT_EQ(flow->addForm().error, c.error);
    } else {
        EXPECT_EQ(flow->changeForm().changing.has_value(), c.open);
        EXPECT_EQ(flow->changeForm().error, c.error);
    }
}

using M = ReplyCase::Meanwhile;
// A reply nobody interrupted closes the form on success, or keeps it open with the message on
// failure. A late one changes nothing: after AddPickedAgainThenFails the Music form is still open
// and "x" is not shown in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedFoldersFlowReply,
    ::testing::Values(
        ReplyCase{"AddSucceeds", true, M::nothing, std::nullopt, true, false, std::nullopt},
        ReplyCase{"AddFails", true, M::nothing, "That folder does not exist.", true, true,
                  "That folder does not exist."},
        ReplyCase{"AddCancelledThenSucceeds", true, M::cancel, std::nullopt, false, false,
                  std::nullopt},
        ReplyCase{"AddPickedAgainThenFails", true, M::again, "x", false, true, std::nullopt},
        ReplyCase{"ChangeSucceeds", false, M::nothing, std::nullopt, true, false, std::nullopt},
        ReplyCase{"ChangeFails", false, M::nothing, "The current PIN or password is not right.",
                  true, true, "The current PIN or password is not right."},
        ReplyCase{"ChangeCancelledThenFails", false, M::cancel, "x", false, false, std::nullopt},
        ReplyCase{"ChangeMovedToAnotherRowThenSucceeds", false, M::again, std::nullopt, false, true,
                  std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace omx
