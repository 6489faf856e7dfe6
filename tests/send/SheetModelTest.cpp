// The send sheet's texts and rules, as tables.
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "send/SheetModel.h"

namespace omx::test {
namespace {

using namespace SheetModel;

// By default a contact has no name, is not accepted and is not the user's own. A missing label and
// an empty one are different inputs, and the tables below use both.
Contact person(const std::string& id, const std::string& email,
               std::optional<std::string> label = std::nullopt, bool verified = false,
               bool isSelf = false) {
    Contact c;
    c.id = id;
    c.email = email;
    c.label = std::move(label);
    c.verified = verified;
    c.isSelf = isSelf;
    return c;
}

// The count and the size are given apart from the names, so a case can claim 12 files while it
// lists five items.
SourceSummary files(std::vector<std::string> names, std::int64_t count, double bytes,
                    std::size_t warnings = 0) {
    SourceSummary s;
    for (const auto& name : names)
        s.items.push_back({"/h/" + name, name, "file", std::nullopt, std::nullopt});
    s.totalFiles = count;
    s.totalBytes = bytes;
    for (std::size_t i = 0; i < warnings; ++i)
        s.warnings.push_back({"w", std::nullopt, "warning " + std::to_string(i + 1)});
    return s;
}

QueuedIntent queued(std::vector<std::string> names) {
    QueuedIntent q;
    // The id comes from the number of names, so entries with one name each share "i1". In the
    // queue of five, three entries do, and all of them still count towards the "4 more".
    q.intent.id = "i" + std::to_string(names.size());
    q.intent.summary = files(std::move(names), 1, 1);
    return q;
}

// The note belongs to the queue entry and not to its summary, which is where the engine's warnings
// are.
QueuedIntent noted(std::vector<std::string> names, std::string note) {
    QueuedIntent q = queued(std::move(names));
    q.notes = {std::move(note)};
    return q;
}

TEST(SheetModel, EmailShapeFollowsThePatternWithoutARegexEngine) {
    // The table pins this shape: a single @ with text before it, no white space anywhere, and text
    // on both sides of the last full stop after the @. In "a@.b.c" the part before the last stop
    // is ".b", which is enough; in "a@.co" that part is empty.
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"a@b.co", true},
        {"a.b@c.d.e", true},
        {"a@.b.c", true},  // the text before the last full stop may hold one
        {"a@b.", false},
        {"a@b", false},
        {"a@.co", false},
        {"@b.co", false},
        {"a b@c.d", false},
        {"a@b@c.d", false},
        {"", false},
        {"a@b.co\n", false},        // a final line break is white space too
        {"a\xC2\xA0@b.co", false},  // so is a no-break space
        {"ü@bücher.de", true},
        {std::string(200000, 'a') + "@b.co", true},  // long pasted text, no recursion
    };
    // The message shows only the first 20 bytes, so the case with 200000 characters does not flood
    // the output.
    for (const auto& c : cases)
        EXPECT_EQ(isEmailLike(c.text), c.valid) << c.text.substr(0, 20);
    EXPECT_EQ(trimmed(" \ta@b.co\t ", Blanks::SpacesAndTabs), "a@b.co");
    // Only spaces and tabs are trimmed. A line break stays, and the shape check above then rejects
    // the address.
    EXPECT_EQ(trimmed("\na@b.co", Blanks::SpacesAndTabs), "\na@b.co");
}

TEST(SheetModel, PendingAddressNeedsAnOpenFormAndAnAccount) {
    // Blanks around the address are trimmed before its shape is checked, so this one counts.
    EXPECT_TRUE(pendingPersonValid(true, true, " \ta@b.co "));
    EXPECT_FALSE(pendingPersonValid(false, true, "a@b.co"));
    EXPECT_FALSE(pendingPersonValid(true, false, "a@b.co"));
    EXPECT_FALSE(pendingPersonValid(true, true, "a@b."));
}

TEST(SheetModel, SendTitleAndEnabledRule) {
    // With an address typed, the email and copy modes fix the title whatever else is chosen. In
    // hub mode the typed address counts as one more person, so two chosen give "Schedule for 3
    // people". Without a typed address the mode plays no part, and one person or none is not
    // counted in the text.
    const struct {
        bool pending;
        InviteMode mode;
        std::size_t selected;
        bool scheduled;
        const char* title;
    } titles[] = {
        {true, InviteMode::email, 0, false, "Email them from my account"},
        {true, InviteMode::copy, 2, true, "Copy text"},
        {true, InviteMode::hub, 0, false, "Send"},
        {true, InviteMode::hub, 2, true, "Schedule for 3 people"},
        {false, InviteMode::email, 1, false, "Send"},
        {false, InviteMode::email, 1, true, "Schedule"},
        {false, InviteMode::copy, 2, false, "Send to 2 people"},
        {false, InviteMode::email, 0, false, "Send"},
    };
    for (const auto& t : titles) {
        EXPECT_EQ(sendTitle(t.pending, t.mode, t.selected, t.scheduled), t.title);
    }
    // The arguments say in turn: nobody chosen, an address typed, an add under way, and the
    // problem with the later time.
    EXPECT_FALSE(sendEnabled(true, false, false, std::nullopt));  // nobody
    EXPECT_TRUE(sendEnabled(true, true, false, std::nullopt));    // the typed address only
    EXPECT_TRUE(sendEnabled(false, false, false, std::nullopt));
    EXPECT_FALSE(sendEnabled(false, true, true, std::nullopt));  // adding
    // A problem with the time blocks Send even though there is someone to send to.
    EXPECT_FALSE(sendEnabled(false, true, false, std::string("Can't send to past")));
}

TEST(SheetModel, SummaryLines) {
    // Three names are listed and the rest are counted: five items give "a, b, c and 2 more".
    // Warnings stop at four, but the application's note comes first and is not part of that limit,
    // so one note and six warnings give five lines. Sizes are decimal, with 2000 bytes shown as 2
    // kB.
    const struct {
        const char* what;
        SourceSummary files;
        std::vector<QueuedIntent> queue;
        Summary expected;
    } cases[] = {
        {"one file", files({"a.txt"}, 1, 3), {}, {"1 file · 3 bytes", "a.txt", {}, std::nullopt}},
        {"three files",
         files({"a", "b", "c"}, 3, 2000),
         {},
         {"3 files · 2 kB", "a, b, c", {}, std::nullopt}},
        {"five items, six warnings",
         files({"a", "b", "c", "d", "e"}, 12, 1.5e6, 6),
         {},
         {"12 files · 1.5 MB",
          "a, b, c and 2 more",
          {"warning 1", "warning 2", "warning 3", "warning 4"},
          std::nullopt}},
        {"the application's note before the engine's warnings",
         files({"a"}, 1, 1, 6),
         {noted({"a"}, "1 item could not be added")},
         {"1 file · 1 byte",
          "a",
          {"1 item could not be added", "warning 1", "warning 2", "warning 3", "warning 4"},
          std::nullopt}},
        {"a queue of one",
         files({"a"}, 1, 1),
         {queued({"a"})},
         {"1 file · 1 byte", "a", {}, std::nullopt}},
        {"a queue of five, the second without items",
         files({"a"}, 1, 1),
         {queued({"a"}), queued({}), queued({"x"}), queued({"y", "z"}), queued({"w"})},
         {"1 file · 1 byte", "a", {}, std::string("4 more waiting after this one: files, x, y…")}},
        {"a queue of four",
         files({"a"}, 1, 1),
         {queued({"a"}), queued({"p"}), queued({"q"}), queued({"r"})},
         {"1 file · 1 byte", "a", {}, std::string("3 more waiting after this one: p, q, r")}},
    };
    // The first entry of the queue is the send on the sheet, so five entries mean "4 more". Up to
    // three of the waiting ones are named and an ellipsis stands for the others; with exactly
    // three waiting there is none. An entry without items is called "files".
    for (const auto& c : cases) {
        EXPECT_EQ(summary(c.files, c.queue), c.expected) << c.what;
    }
}

TEST(SheetModel, PeopleHint) {
    // Being signed out decides alone here, even though the third flag is true. The empty hint
    // needs the second flag true and the third false; with both false there is no hint yet.
    EXPECT_EQ(peopleHint(false, false, true), (Hint{Text::signInHint, true}));
    EXPECT_EQ(peopleHint(true, true, false), (Hint{Text::emptyHint, false}));
    EXPECT_EQ(peopleHint(true, true, true), std::nullopt);
    EXPECT_EQ(peopleHint(true, false, false), std::nullopt);
}

TEST(SheetModel, ContactLines) {
    // An empty label counts as no name, so the address is shown.
    EXPECT_EQ(displayName(person("1", "a@x.com", "")), "a@x.com");
    EXPECT_EQ(displayName(person("1", "a@x.com", "Ann")), "Ann");
    EXPECT_EQ(addressLine(person("1", "a@x.com", "", false)), "a@x.com · not accepted yet");
    EXPECT_EQ(addressLine(person("1", "a@x.com", "", true)), "a@x.com");
    // For the user's own entry the text about other computers replaces "not accepted yet"; the
    // next check shows that it stays the same once accepted.
    EXPECT_EQ(addressLine(person("1", "me@x.com", "", false, true)),
              "me@x.com · your other computers");
    EXPECT_EQ(addressLine(person("1", "me@x.com", "", true, true)),
              "me@x.com · your other computers");
}

TEST(SheetModel, PreselectionMatchesNameOrAddressExactly) {
    // The first and third addresses differ only in case, and the first contact's name is the start
    // of the third's address. A loose match would therefore pick the wrong entry.
    const std::vector<Contact> book{person("1", "ann@x.com", "Ann"), person("2", "bo@x.com", ""),
                                    person("3", "Ann@x.com")};
    EXPECT_EQ(preselection(std::string("Ann"), book), "1");
    EXPECT_EQ(preselection(std::string("bo@x.com"), book), "2");
    EXPECT_EQ(preselection(std::string("ann"), book), std::nullopt);
    // Ignoring case would stop at contact 1; the exact match reaches contact 3.
    EXPECT_EQ(preselection(std::string("Ann@x.com"), book), "3");
    EXPECT_EQ(preselection(std::nullopt, book), std::nullopt);
    // Needs full case folding, where ß equals "ss". Lowering each letter on its own would not make
    // these two equal.
    EXPECT_TRUE(sameIgnoringCase("STRASSE@x.de", "straße@x.de"));
    // The ids come as a set, and the result follows the book: 1 before 3. An id that the book does
    // not hold is dropped without an error.
    const auto chosen = recipients({"3", "1", "gone"}, book);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].id, "1");
    EXPECT_EQ(chosen[1].id, "3");
}

TEST(SheetModel, NoteKeepsTheFirst140CharactersAsSeen) {
    EXPECT_EQ(clampNote(std::string(200, 'x')), std::string(140, 'x'));
    // A family emoji is one character of several code points; it is kept whole.
    const std::string family =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F"
        "\x91\xA7";
    // The emoji is five code points in 18 bytes but counts as one character. With the 139 before
    // it the limit of 140 is reached exactly, and "tail" is cut off.
    const std::string note = std::string(139, 'x') + family + "tail";
    EXPECT_EQ(clampNote(note), std::string(139, 'x') + family);
}

TEST(SheetModel, HiddenCardTexts) {
    EXPECT_EQ(hiddenTitle(1), "Include 1 hidden item");
    EXPECT_EQ(hiddenTitle(12), "Include 12 hidden items");
    EXPECT_EQ(hiddenNames({1, {".env"}}), ".env");
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back("." + std::to_string(i));
    // The number left over is the total minus the names given: 12 - 10 = 2.
    EXPECT_EQ(hiddenNames({12, ten}), ".0, .1, .2, .3, .4, .5, .6, .7, .8, .9 and 2 more");
    ten.push_back(".a");
    ten.push_back(".b");
    // Now all twelve names are given, so nothing is left to count.
    EXPECT_EQ(hiddenNames({12, ten}).find(" more"), std::string::npos);
    EXPECT_EQ(hiddenExplanation(true), "They will be sent with the folder.");
    EXPECT_EQ(hiddenExplanation(false),
              "Left out by default: hidden files are often passwords or private settings.");
}

TEST(SheetModel, DuplicateCardTexts) {
    const std::vector<Contact> book{person("1", "ann@x.com", "Ann"), person("2", "bo@x.com", "")};
    // The job id, the file name and a start time of zero are the same for each case; only what
    // affects the wording varies.
    const auto earlier = [](std::string email, std::string status,
                            std::optional<std::string> schedule = std::nullopt,
                            bool reached = false) {
        return DuplicateSend{"j", email, "a.txt", status, 0, schedule, reached};
    };
    const struct {
        DuplicateSend send;
        const char* phrase;
    } cases[] = {
        {earlier("ann@x.com", "sending"), "going to Ann now"},
        {earlier("ann@x.com", "scheduled"), "scheduled for Ann"},
        {earlier("ann@x.com", "scheduled", "Tomorrow 09:00"), "scheduled for Ann (Tomorrow 09:00)"},
        {earlier("ann@x.com", "asked"), "waiting for Ann to answer"},
        {earlier("bo@x.com", "sending"), "going to bo@x.com now"},           // empty label
        {earlier("ANN@x.com", "sending"), "going to ANN@x.com now"},         // case counts
        {earlier("cy@x.com", "waiting"), "waiting for cy@x.com to answer"},  // not in the book
    };
    for (const auto& c : cases)
        EXPECT_EQ(what(c.send, book), c.phrase);
    // Ten minutes in milliseconds. The earlier sends start at 0, so this is also their age in the
    // line below.
    const std::int64_t now = 10 * 60 * 1000;
    EXPECT_EQ(matchLine(earlier("ann@x.com", "sending"), book, now),
              "a.txt: going to Ann now, started 10 min ago");
    EXPECT_EQ(duplicateExplanation({earlier("a@x.com", "sending"), earlier("b@x.com", "sending")}),
              Text::duplicateUnseen);
    // One send that has reached its recipient is enough to change the explanation for the whole
    // list.
    EXPECT_EQ(duplicateExplanation(
                  {earlier("a@x.com", "sending"), earlier("b@x.com", "sending", {}, true)}),
              Text::duplicateReached);
}

}  // namespace
}  // namespace omx::test
