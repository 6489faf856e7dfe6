// What the banners show and offer: the answer sets, the texts, and the clash list's lines.
#include <gtest/gtest.h>

#include "kit/ClashListText.h"
#include "kit/Fmt.h"
#include "send/BannerModel.h"

namespace omx::test {
namespace {

using banner::Answer;

// Pins down what a banner says and offers, as plain data and without widgets. Most tests start
// from one simple request, change a few fields and pass it to banner::describe with the other
// computers, the account address, whether adding the sender is offered, a chosen folder and the
// current time. The model that comes back is compared by button labels, menu entries and named
// lines. Time is an argument throughout, so a fixed value makes late and not late exact to the
// millisecond.
constexpr std::int64_t kNow = 1'700'000'000'000;

// The base case for the tables: no schedule, no approval, no change and no sending computer. A
// row's shape function alters just what the row is about.
IncomingRequest request() {
    IncomingRequest r;
    r.requestId = "r1";
    r.fromEmail = "ann@example.com";
    r.entryCount = 2;
    r.totalBytes = 2000;
    r.topLevelNames = {"a.txt"};
    return r;
}

DeviceEntry device(const std::string& id, const std::string& name) {
    return DeviceEntry{id, name, "linux", false};
}

// Keeps the order of the buttons, so the tables check their sequence as well as their wording.
std::vector<std::string> labels(const banner::Model& m) {
    std::vector<std::string> out;
    for (const auto& b : m.buttons)
        out.push_back(b.label);
    return out;
}

// A missing menu gives an empty list, so {} in a table row stands for no menu. A divider becomes
// "---", whatever label it carries.
std::vector<std::string> menuLabels(const std::optional<banner::Menu>& menu) {
    std::vector<std::string> out;
    if (!menu) return out;
    for (const auto& e : menu->entries)
        out.push_back(e.divider ? "---" : e.label);
    return out;
}

// Returns null when the model has no line of that name. The pointer leads into the model, which
// must still exist when it is read; a temporary model lasts to the end of the full expression.
const banner::Line* line(const banner::Model& m, const std::string& name) {
    for (const auto& l : m.lines) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

// The rows show which condition wins. A change replaces the ordinary answers, an own request
// leaves Cancel and a menu of computers, and a late approval swaps accepting for a choice of when.
// The menu for receiving elsewhere needs a computer other than the one the request came from.
TEST(BannerModel, AnswerSets) {
    struct Case {
        const char* name;
        std::function<void(IncomingRequest&)> shape;
        std::vector<DeviceEntry> devices;
        std::vector<std::string> buttons;
        std::vector<std::string> receiveOn;
        std::vector<std::string> ownMenu;
        // Defaults to false, so the one row that expects the notice is also the one that mentions
        // it.
        bool noComputer = false;
    };
    // Late takes a due time that is not in the future; here it passed one millisecond ago. Both
    // flags are set as well, as in the other rows that offer a choice of when.
    const auto late = [](IncomingRequest& r) {
        r.approvalOnly = true;
        r.canChooseWhen = true;
        r.dueAt = static_cast<double>(kNow - 1);
    };
    const std::vector<Case> cases = {
        {"plain", [](IncomingRequest&) {}, {}, {"Accept", "Decline", "Receive later…"}, {}, {}},
        {"plain with a computer",
         [](IncomingRequest&) {},
         {device("d1", "Laptop")},
         {"Accept", "Decline", "Receive later…"},
         {"This computer", "---", "Laptop"},
         {}},
        {"late",
         late,
         {device("d1", "Laptop")},
         {"Send now", "Wait for next window", "Decline"},
         {},
         {}},
        {"due exactly now is late",
         [](IncomingRequest& r) {
             r.approvalOnly = true;
             r.canChooseWhen = true;
             // The boundary belongs to late: a due time equal to now already gives "Send now".
             r.dueAt = static_cast<double>(kNow);
         },
         {},
         {"Send now", "Wait for next window", "Decline"},
         {},
         {}},
        {"approval, not late",
         [](IncomingRequest& r) {
             r.approvalOnly = true;
             r.canChooseWhen = true;
             // One minute ahead, and the same flags give "Accept for later". With the rows above,
             // this brackets the boundary from both sides.
             r.dueAt = static_cast<double>(kNow + 60000);
         },
         {},
         {"Accept for later", "Decline"},
         {},
         {}},
        {"schedule text only",
         [](IncomingRequest& r) { r.scheduleText = "tonight at 23:00"; },
         {device("d1", "Laptop")},
         {"Accept", "Decline"},
         {"This computer", "---", "Laptop"},
         {}},
        {"from the only other computer",
         [](IncomingRequest& r) { r.fromDeviceId = "d1"; },
         {device("d1", "Laptop")},
         {"Accept", "Decline", "Receive later…"},
         {},
         {}},
        {"from one of two computers",
         [](IncomingRequest& r) { r.fromDeviceId = "d1"; },
         {device("d1", "Laptop"), device("d2", "Studio")},
         {"Accept", "Decline", "Receive later…"},
         {"This computer", "---", "Studio"},
         {}},
        {"own, two computers",
         [](IncomingRequest& r) { r.fromThisDevice = true; },
         {device("d1", "Laptop"), device("d2", "Studio")},
         {"Cancel"},
         {},
         {"Laptop", "Studio"}},
        {"own, none online",
         [](IncomingRequest& r) { r.fromThisDevice = true; },
         {},
         {"Cancel"},
         {},
         {},
         true},
        {"change now",
         [](IncomingRequest& r) {
             // A computer is online in this row, yet no menu is expected: a change is answered for
             // the computer that already agreed to the transfer.
             r.change = IncomingRequest::Change{"now", {}};
         },
         {device("d1", "Laptop")},
         {"Receive now", "Keep scheduled"},
         {},
         {}},
        {"change of time",
         [](IncomingRequest& r) {
             // The kind is not "now", so the answers speak of a new time and an old one.
             r.change = IncomingRequest::Change{"later", {}};
         },
         {},
         {"Accept new time", "Keep old time"},
         {},
         {}},
    };
    for (const auto& c : cases) {
        // Shape functions modify the request, so each row gets a new one and no flag leaks into
        // the next.
        IncomingRequest r = request();
        c.shape(r);
        const auto m = banner::describe({r, c.devices, "me@example.com", true, {}, kNow});
        EXPECT_EQ(labels(m), c.buttons) << c.name;
        EXPECT_EQ(menuLabels(m.receiveOn), c.receiveOn) << c.name;
        EXPECT_EQ(menuLabels(m.ownComputers), c.ownMenu) << c.name;
        EXPECT_EQ(m.noComputer.has_value(), c.noComputer) << c.name;
        // The flag for the time picker has to agree with the button that opens it. Its expected
        // value is derived from the buttons column, so the two cannot drift apart in the table.
        EXPECT_EQ(m.canReceiveLater, std::find(c.buttons.begin(), c.buttons.end(),
                                               "Receive later…") != c.buttons.end())
            << c.name;
    }
}

// The label table cannot show which answer a button gives, so this test ties positions to answers.
// Two buttons can share an answer in different forms: acceptNow serves both a late approval and a
// change to "now".
TEST(BannerModel, EachButtonCallsItsAnswer) {
    IncomingRequest r = request();
    auto m = banner::describe({r, {}, {}, true, {}, kNow});
    // The indexes below reach up to 2, so a shorter list has to stop the test here.
    ASSERT_EQ(m.buttons.size(), 3u);
    EXPECT_EQ(m.buttons[0].answer, Answer::accept);
    EXPECT_TRUE(m.buttons[0].prominent);
    EXPECT_EQ(m.buttons[0].tip, banner::Text::acceptTip);
    EXPECT_EQ(m.buttons[1].answer, Answer::decline);
    EXPECT_FALSE(m.buttons[1].prominent);
    EXPECT_EQ(m.buttons[1].tip, banner::Text::declineTip);
    EXPECT_EQ(m.buttons[2].answer, Answer::toggleLater);

    r.approvalOnly = true;
    r.canChooseWhen = true;
    // One millisecond after the epoch, long before kNow, so the request is late.
    r.dueAt = 1;
    m = banner::describe({r, {}, {}, true, {}, kNow});
    EXPECT_EQ(m.buttons[0].answer, Answer::acceptNow);
    EXPECT_EQ(m.buttons[1].answer, Answer::acceptNext);

    r = request();
    r.change = IncomingRequest::Change{"now", {}};
    m = banner::describe({r, {}, {}, true, {}, kNow});
    EXPECT_EQ(m.buttons[0].answer, Answer::acceptNow);
    EXPECT_EQ(m.buttons[1].answer, Answer::keep);
    // "Now" is not "now", so the request is treated as a change of time: the first button gives a
    // plain accept where it gave acceptNow before.
    r.change->kind = "Now";  // compared exactly
    m = banner::describe({r, {}, {}, true, {}, kNow});
    EXPECT_EQ(m.buttons[0].answer, Answer::accept);
    EXPECT_EQ(m.buttons[1].answer, Answer::keep);
}

// The two offers are decided separately. The checkbox follows the flag passed to describe, while
// the standing approval is withheld when the request is the user's own, by address or by device.
TEST(BannerModel, CheckboxAndAlwaysAcceptFollowTheSender) {
    IncomingRequest r = request();
    auto m = banner::describe({r, {}, "me@example.com", true, {}, kNow});
    EXPECT_EQ(m.addSenderLabel, "Add ann@example.com to my address book");
    EXPECT_EQ(m.alwaysAcceptLabel, "Always accept from ann@example.com");

    // The addresses differ just in case and still count as the same person, so no standing
    // approval is offered. The checkbox is gone because the flag is now false.
    m = banner::describe({r, {}, "ANN@Example.com", false, {}, kNow});
    EXPECT_FALSE(m.addSenderLabel);
    EXPECT_FALSE(m.alwaysAcceptLabel) << "the signed-in address in another case";

    m = banner::describe({r, {}, std::nullopt, false, {}, kNow});
    EXPECT_TRUE(m.alwaysAcceptLabel) << "no account address counts as empty";

    // The sender's address still differs from the account's here, so the device flag alone is
    // enough to withdraw the offer.
    r.fromThisDevice = true;
    m = banner::describe({r, {}, "me@example.com", false, {}, kNow});
    EXPECT_FALSE(m.alwaysAcceptLabel);
}

// Just 1 takes the singular, so 0 reads "0 files". Three names are spelled out and the rest is
// counted: four names give "a, b, c and 1 more", and an empty list gives empty text without a
// stray comma.
TEST(BannerModel, Phrases) {
    EXPECT_EQ(banner::countPhrase(1), "1 file");
    EXPECT_EQ(banner::countPhrase(2), "2 files");
    EXPECT_EQ(banner::countPhrase(0), "0 files");
    EXPECT_EQ(banner::namesPhrase({}), "");
    EXPECT_EQ(banner::namesPhrase({"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(banner::namesPhrase({"a", "b", "c", "d"}), "a, b, c and 1 more");
    EXPECT_EQ(banner::namesPhrase({"a", "b", "c", "d", "e"}), "a, b, c and 2 more");
}

TEST(BannerModel, NamesShowHiddenDirectionMarks) {
    // U+202E makes the text after it run from right to left, so this name would look like
    // "photoexe.jpg" on screen although it ends in .exe. Writing the mark out as its code keeps
    // the real ending readable.
    EXPECT_EQ(banner::visibleName("photo\u202Egpj.exe"), "photo<U+202E>gpj.exe");
    // The marks differ in length as UTF-8: U+061C takes two bytes, the other two take three. The
    // letters between them must come through untouched.
    EXPECT_EQ(banner::visibleName("a\u2066b\u200Fc\u061C"), "a<U+2066>b<U+200F>c<U+061C>");
    // Ordinary text beyond ASCII is not a direction mark and has to stay as it is, byte for byte.
    EXPECT_EQ(banner::visibleName("Fotos Ä & ö 日本"), "Fotos Ä & ö 日本");
    // The string ends after two bytes of a three-byte sequence. Such a tail is passed through
    // unchanged, and looking for a mark must not read past the end. The explicit length is 3
    // letters plus those 2 bytes.
    EXPECT_EQ(banner::visibleName(std::string("bad\xE2\x80", 5)), std::string("bad\xE2\x80", 5));

    IncomingRequest r = request();
    r.topLevelNames = {"photo\u202Egpj.exe"};
    const auto m = banner::describe({r, {}, {}, true, {}, kNow});
    // Shows that describe applies the same treatment to the names line, not just the helper when
    // called alone.
    EXPECT_EQ(line(m, "names")->text, "photo<U+202E>gpj.exe");
}

TEST(BannerModel, RequestFormTexts) {
    // The size is built with the same formatter the banner text uses, so these checks cover the
    // sentence around it and not the way bytes are written.
    const std::string size = " (" + Fmt::bytes(2000) + ")";
    struct Case {
        const char* name;
        std::function<void(IncomingRequest&)> shape;
        const char* lineName;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"headline", [](IncomingRequest&) {}, "headline",
         "ann@example.com wants to send you 2 files" + size},
        {"one file", [](IncomingRequest& r) { r.entryCount = 1; }, "headline",
         "ann@example.com wants to send you 1 file" + size},
        {"with a schedule", [](IncomingRequest& r) { r.scheduleText = "tonight at 23:00"; },
         "headline", "ann@example.com wants to send you 2 files" + size + " tonight at 23:00"},
        {"own", [](IncomingRequest& r) { r.fromThisDevice = true; }, "headline",
         "You are sending 2 files" + size +
             " to yourself. Choose which of your computers receives it."},
        {"one duplicate", [](IncomingRequest& r) { r.alreadyHere = {"a.txt"}; }, "duplicates",
         "Duplicate: a.txt is already in your folder. You will be asked about each one (or tick "
         "“Apply to all” once); “Keep Both” saves the new copy under a new name."},
        {"two duplicates",
         [](IncomingRequest& r) {
             // Two names switch the verb from "is" to "are"; the rest of the sentence is the same
             // as for one.
             r.alreadyHere = {"a.txt", "b.txt"};
         },
         "duplicates",
         "Duplicate: a.txt, b.txt are already in your folder. You will be asked about each one "
         "(or tick “Apply to all” once); “Keep Both” saves the new copy under a new name."},
        {"updated", [](IncomingRequest& r) { r.updated = true; }, "updated",
         "Updated request: they sent this again and chose this version over the earlier one"},
        {"changed", [](IncomingRequest& r) { r.changed = true; }, "changed",
         "These files have changed since you agreed to them"},
        {"approval, late",
         [](IncomingRequest& r) {
             // The approval line has two wordings. A due time of 5 is long past and gives the late
             // one; the next row sets no due time and gets the other.
             r.approvalOnly = true;
             r.canChooseWhen = true;
             r.dueAt = 5;
         },
         "approval",
         "The time for this has already come. Send it now, or wait for the next window."},
        {"approval, not late", [](IncomingRequest& r) { r.approvalOnly = true; }, "approval",
         "Say yes now: the files will arrive at that time, even if you are away."},
        {"five names",
         [](IncomingRequest& r) {
             // Two names over the limit of three, as in the phrase test, but here seen through the
             // finished line.
             r.topLevelNames = {"a", "b", "c", "d", "e"};
         },
         "names", "a, b, c and 2 more"},
    };
    for (const auto& c : cases) {
        IncomingRequest r = request();
        c.shape(r);
        const auto m = banner::describe({r, {}, {}, true, {}, kNow});
        const banner::Line* found = line(m, c.lineName);
        // Stops before a null pointer is read. It also ends the test, so the rows after a missing
        // line are not tried.
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->text, c.text) << c.name;
    }

    IncomingRequest r = request();
    r.programs = {"setup.sh"};
    r.alreadyHere = {"a.txt"};
    r.updated = true;
    r.changed = true;
    r.approvalOnly = true;
    // Everything that adds a line is set at once, to fix the order: the warnings stand above the
    // headline, so they are read before the question, and the folder comes last.
    auto m = banner::describe({r, {}, {}, true, std::string("/data/in"), kNow});
    std::vector<std::string> order;
    for (const auto& l : m.lines)
        order.push_back(l.name);
    EXPECT_EQ(order, (std::vector<std::string>{"programs", "duplicates", "updated", "changed",
                                               "headline", "approval", "names", "saveTo"}));
    EXPECT_EQ(line(m, "saveTo")->text, "Will save to /data/in");
    // Cutting a path in the middle keeps both its start and its last folder readable, within two
    // lines at most.
    EXPECT_TRUE(line(m, "saveTo")->elideMiddle);
    EXPECT_EQ(line(m, "saveTo")->maxLines, 2);
    EXPECT_EQ(line(m, "programs")->style, banner::Style::warnBold);

    // The same request still carries its programs, duplicates and other flags. The change form
    // sets them aside and offers no folder either, since the transfer was agreed to earlier.
    r.change = IncomingRequest::Change{"now", {}};
    m = banner::describe({r, {}, {}, true, {}, kNow});
    EXPECT_TRUE(m.changeForm);
    EXPECT_EQ(line(m, "programs"), nullptr) << "a change shows the change form only";
    EXPECT_FALSE(m.offersSaveTo);
}

// The schedule and the replaced time may both be missing, and the sentence must still read well.
// Without them it falls back to "the time you agreed" or "a new time", and the bracket with the
// old time is left out.
TEST(BannerModel, ChangeFormTexts) {
    struct Case {
        std::string kind;
        std::optional<std::string> schedule;
        std::optional<std::string> replaces;
        std::string headline;
    };
    const std::vector<Case> cases = {
        {"now",
         {},
         "Monday at 09:00",
         "ann@example.com wants to send these now, instead of Monday at 09:00"},
        {"now", {}, {}, "ann@example.com wants to send these now, instead of the time you agreed"},
        {"later", "Friday at 18:00", "Monday at 09:00",
         "ann@example.com moved the send to Friday at 18:00 (it was Monday at 09:00)"},
        {"later", {}, {}, "ann@example.com moved the send to a new time"},
    };
    for (const auto& c : cases) {
        IncomingRequest r = request();
        r.change = IncomingRequest::Change{c.kind, {}};
        r.scheduleText = c.schedule;
        r.replacesText = c.replaces;
        const auto m = banner::describe({r, {}, {}, false, {}, kNow});
        EXPECT_EQ(line(m, "headline")->text, c.headline);
    }
    IncomingRequest r = request();
    r.change = IncomingRequest::Change{"now", {}};
    r.topLevelNames = {"a", "b", "c", "d"};
    // The names follow a colon after the size and are shortened like those of an ordinary request.
    EXPECT_EQ(line(banner::describe({r, {}, {}, false, {}, kNow}), "details")->text,
              "2 files, " + Fmt::bytes(2000) + ": a, b, c and 1 more");
    // With no names the colon goes too, so the line does not end in an empty list.
    r.topLevelNames = {};
    EXPECT_EQ(line(banner::describe({r, {}, {}, false, {}, kNow}), "details")->text,
              "2 files, " + Fmt::bytes(2000));
}

TEST(BannerModel, LaterTimeNeverBelowTheFloorAndTheBannerKnowsWhenItTurnsLate) {
    // A time beyond the floor is returned as chosen, down to the half millisecond.
    EXPECT_EQ(banner::laterStartAt(kNow + 3600000.5, kNow), kNow + 3600000.5);
    // A banner left on screen for an hour and more: its default lies in the past.
    EXPECT_EQ(banner::laterStartAt(kNow - 5000, kNow), kNow + 120000);
    // One millisecond short of the two-minute floor is lifted to it: kNow + 119999 becomes kNow +
    // 120000. The floor moves with the present time, not with the time the banner was made.
    EXPECT_EQ(banner::laterStartAt(kNow + 119999, kNow), kNow + 120000);

    IncomingRequest r = request();
    // Without a due time the banner has no moment at which it would turn late, so there is nothing
    // to wake up for.
    EXPECT_FALSE(banner::nextChange(r, kNow));
    r.approvalOnly = true;
    r.canChooseWhen = true;
    r.dueAt = static_cast<double>(kNow + 5000) + 0.5;
    // The due time is kNow + 5000.5 and is rounded up. A wake-up at kNow + 5000 would still find
    // the request not late, and the banner would stay as it was.
    EXPECT_EQ(banner::nextChange(r, kNow), kNow + 5001);
    // Once late, no further change is due, so a timer driven by this value comes to rest instead
    // of firing again.
    EXPECT_FALSE(banner::nextChange(r, kNow + 5001)) << "already late";
    EXPECT_EQ(banner::laterText(r),
              "Choose when it should be sent. It is accepted now and arrives then. "
              "ann@example.com is told and can cancel it. Their computer needs to be on at that "
              "time.");
}

TEST(BannerModel, RemoteClashTexts) {
    RemoteCollision c;
    c.key = "k";
    c.deviceName = "Studio";
    c.relativePath = "photos/2024/a.jpg";
    c.existingSize = 1000;
    c.incomingSize = 2000;
    const std::string sizes = "(" + Fmt::bytes(1000) + " vs. " + Fmt::bytes(2000) + " incoming)";
    // The headline takes the last part of the path, not the whole of it. The peer is not set yet,
    // so the sentence ends after the sizes.
    EXPECT_EQ(banner::clashHeadline(c), "On Studio: \"a.jpg\" already exists " + sizes);
    c.peer = "ann@example.com";
    EXPECT_EQ(banner::clashHeadline(c),
              "On Studio: \"a.jpg\" already exists " + sizes + ", from ann@example.com");
    // A path that ends in a slash still has to yield a name: the slash is skipped and the folder
    // "2024" is shown instead of an empty pair of quotes.
    c.relativePath = "photos/2024/";
    // The first 20 characters reach just past the quoted name, which is the part this case is
    // about.
    EXPECT_EQ(banner::clashHeadline(c).substr(0, 20), "On Studio: \"2024\" al");
    EXPECT_EQ(banner::clashClosing(c),
              "Answer here, or on Studio. \"Save Elsewhere\" is only offered there.");
    // The label is a C string, so it is compared by content; a plain equality check would compare
    // pointers. The position matters as well, because the table fixes the order of the answers.
    EXPECT_STREQ(banner::kClashAnswers[1].label, "Overwrite");
    EXPECT_TRUE(banner::kClashAnswers[1].prominent);
}

// The list's header counts the files an answer will cover, and the closing line tells how many of
// them were not listed by name.
TEST(ClashListText, HeaderLinesAndTheRest) {
    EXPECT_EQ(ClashListText::header(1), "This answer will be used for 1 file:");
    EXPECT_EQ(ClashListText::header(57), "This answer will be used for 57 files:");
    EXPECT_EQ(
        ClashListText::line({"photos/2024/a.jpg", 1000, 2000}),
        "photos/2024/a.jpg  (" + Fmt::bytes(1000) + " here, " + Fmt::bytes(2000) + " incoming)");
    struct Case {
        std::size_t listed;
        std::int64_t total;
        std::optional<std::string> more;
    };
    // The remainder is the total minus the listed: 57 minus 20 gives "and 37 more". When nothing
    // is left, or more are listed than the total claims as with 4 and 2, there is no closing line,
    // so a negative count cannot appear.
    for (const auto& c : std::vector<Case>{{20, 57, "and 37 more"},
                                           {0, 3, "and 3 more"},
                                           {1, 1, std::nullopt},
                                           {4, 2, std::nullopt}}) {
        EXPECT_EQ(ClashListText::more(c.listed, c.total), c.more) << c.listed << "/" << c.total;
    }
    // A collision that brings no list of its own counts as its single clash, so code that walks
    // the list or shows the total needs no special case for it.
    RemoteCollision lone;
    lone.relativePath = "a.jpg";
    EXPECT_EQ(lone.allClashes().size(), 1u);
    EXPECT_EQ(lone.totalClashes(), 1);
}

}  // namespace
}  // namespace omx::test
