// The panel's list at every text size, with the texts that used to widen it: every row's
// controls stay reachable inside the list, nothing sticks out past its right edge.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <functional>

#include "kit/qt/ElidedLabel.h"
#include "kit/qt/LimitedLabel.h"
#include "kit/qt/StyledButton.h"
#include "panel/qt/DirectionSection.h"
#include "panel/qt/RowQuestions.h"
#include "panel/qt/ScheduledSection.h"
#include "panel/qt/TransferRow.h"
#include "panel/qt/UpdateCard.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

const Json kHub{{"configured", true}, {"online", true}, {"email", "me@example.com"}};
// 68 letters and the 12 characters of "@example.org" make 80. The file name below is 196 + 4 = 200
// characters, and the long word has 300 letters with no space where a line could wrap.
const std::string kLongEmail = std::string(68, 'm') + "@example.org";
const std::string kLongFile = std::string(196, 'f') + ".pdf";
const std::string kLongWord(300, 'w');

// The defaults describe a running send that is a tenth done. Keys in "more" replace them and new
// keys are added, so {"direction", "receive"} turns the row around while its id stays. "more" must
// be a JSON object, and an empty one changes nothing.
Json transfer(const std::string& id, Json more) {
    Json t{{"id", id},           {"direction", "send"},
           {"state", "running"}, {"peer", "ana@example.com"},
           {"totalBytes", 1000}, {"bytesDone", 100},
           {"createdAt", 1000},  {"updatedAt", 1000},
           {"label", id},        {"fileCount", 1}};
    t.update(more);
    return t;
}

// Meant as the "more" of transfer(): it replaces the default peer with the invited address, so the
// row and the draft name the same recipient.
Json invited(const std::string& to, const std::string& body) {
    return {{"recipientNoAccount", true},
            {"peer", to},
            {"inviteDraft", {{"to", to}, {"subject", "Files for you"}, {"body", body}}}};
}

// Looks in the send list first, then in the receive list. Null means that neither list is there
// with such a row, so callers check before they use it.
TransferRow* row(PanelHarness& h, const std::string& id) {
    for (const char* key : {"tab:send:newest", "tab:receive:newest"}) {
        auto* section = dynamic_cast<DirectionSection*>(h.view().listWidget(key));
        if (section && section->row(id)) return section->row(id);
    }
    return nullptr;
}

// Right edge of a widget inside the list's viewport, which nothing may pass.
void expectInsideList(PanelHarness& h, QWidget* widget, const std::string& what) {
    // ASSERT_NE only leaves this function, and the caller goes on. It lets callers pass the result
    // of findChild without a check of their own.
    ASSERT_NE(widget, nullptr) << what;
    QWidget* viewport = h.view().mainList()->viewport();
    // mapTo needs the viewport to be an ancestor of the widget. QRect::right() is left + width -
    // 1, so a widget at 0 that is 300 wide ends at 299 and just fits a viewport of 300; hence the
    // - 1 below.
    const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    EXPECT_LE(at.right(), viewport->width() - 1) << what;
}

// One panel situation, run at each text size. The order is before, build, connect, setUp, settle,
// check; an empty "before" is skipped. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct FitCase {
    const char* name;
    // Fills the store once the panel is built, connected and signed in.
    std::function<void(PanelHarness&)> setUp;
    // What the case looks at beyond the list's edge.
    std::function<void(PanelHarness&, const std::string&)> check;
    // Set before the panel is built.
    std::function<void(PanelHarness&)> before = nullptr;
};

const std::vector<FitCase>& cases() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The lambdas read the long texts above only when a test runs them.
    static const std::vector<FitCase> all = {
        {"InvitationHelpWithTheSendersAddress",
         [](PanelHarness& h) {
             h.snapshot(kHub, Json::object(),
                        Json::array({transfer(
                            "t1", invited("new.person@example.com", "Hello, files for you."))}));
         },
         [](PanelHarness& h, const std::string& where) {
             TransferRow* r = row(h, "t1");
             ASSERT_NE(r, nullptr) << where;
             // The child is found by object name only and then cast without a type check, so that
             // name must belong to an InviteButtons. Null survives the cast and is caught next.
             auto* invite = static_cast<InviteButtons*>(r->findChild<QWidget*>("InviteButtons"));
             ASSERT_NE(invite, nullptr) << where;
             // Proves that the address has reached the label. Without it the fit check could pass
             // on a shorter text.
             EXPECT_EQ(invite->hubButton()->label(),
                       "Or have Ombrix email them (invitations@ombrix.invalid)");
             expectInsideList(h, invite->hubButton(), where);
         },
         [](PanelHarness& h) {
             h.context->info = {{"OMXInviteSenderAddress", "invitations@ombrix.invalid"}};
         }},
        {"InvitationWithALongAddressAndAOneWordNote",
         [](PanelHarness& h) {
             h.snapshot(kHub, Json::object(),
                        Json::array({transfer("t1", invited(kLongEmail, "Note: " + kLongWord))}));
         },
         [](PanelHarness& h, const std::string& where) {
             TransferRow* r = row(h, "t1");
             ASSERT_NE(r, nullptr) << where;
             // The preview may be missing here; expectInsideList reports that as a failure.
             expectInsideList(h, r->findChild<QWidget*>("InvitePreview"), where);
         }},
        {"ReadyUpdate",
         [](PanelHarness& h) {
             // A transfer under way adds "When transfers finish".
             h.snapshot(kHub, Json::object(), Json::array({transfer("t1", Json::object())}));
             // The notes have an ordinary first line and then a 300-letter word, so wrapping at
             // spaces alone can't keep the card narrow.
             h.event({{"type", "update"},
                      {"update",
                       {{"state", "ready"},
                        {"current", 41},
                        {"build", 42},
                        {"version", "2.1.0"},
                        {"notes", "Faster resumes.\n" + kLongWord},
                        {"file", "/nonexistent/Ombrix-2.1.0.zip"}}}});
         },
         [](PanelHarness& h, const std::string& where) {
             auto* card = static_cast<UpdateCard*>(h.view().listWidget("updateCard"));
             expectInsideList(h, card, where + " card");
             for (const char* label : {"Update now", "When transfers finish", "Later"}) {
                 // Buttons are looked up by their text, so a changed wording shows up here as a
                 // missing button.
                 ASSERT_NE(card->button(label), nullptr) << where;
                 expectInsideList(h, card->button(label), where + " " + label);
             }
         }},
        {"TransferDetailsBesideChipsAndPills",
         [](PanelHarness& h) {
             // Each row puts something different beside the detail text: a queue position, a
             // reconnect attempt with a priority, large figures, a long error, a long folder. For
             // "big", 8e12 - 1e12 leaves 7e12 bytes, which at 9e6 a second is about 777,778
             // seconds or nine days, so a remaining time would be long as well.
             h.snapshot(
                 kHub, Json::object(),
                 Json::array({transfer("queued", {{"state", "queued"}, {"queuePosition", 3}}),
                              transfer("retrying", {{"state", "negotiating"},
                                                    {"reconnectAttempt", 4},
                                                    {"priorityLevel", "high"}}),
                              transfer("big", {{"label", kLongFile},
                                               {"peer", kLongEmail},
                                               {"totalBytes", 8e12},
                                               {"bytesDone", 1e12},
                                               {"bytesPerSecond", 9e6}}),
                              transfer("failed", {{"state", "failed"},
                                                  {"error", "Receiver reported: " + kLongWord}}),
                              transfer("in", {{"direction", "receive"},
                                              {"destRoot", "/media/" + kLongWord},
                                              {"peer", kLongEmail}})}));
         },
         [](PanelHarness& h, const std::string& where) {
             for (const char* id : {"queued", "retrying", "big", "failed", "in"}) {
                 TransferRow* r = row(h, id);
                 if (!r) continue;
                 auto* detail = r->findChild<ElidedLabel*>("Detail");
                 // Only a detail that is on screen and has text can be cut too short.
                 if (!detail || !detail->isVisible() || detail->plainText().empty()) continue;
                 // A detail is never cut to a few characters beside the chip.
                 const auto shown = detail->shownText().size();
                 // Converted to QString first, so that both lengths are counted in the same units
                 // and not one of them in UTF-8 bytes.
                 const auto full = QString::fromStdString(detail->plainText()).size();
                 // A text of 10 characters must be shown whole, one of 300 must show at least 16.
                 EXPECT_GE(shown, std::min<qsizetype>(full, 16))
                     << where << " " << id << ": " << detail->shownText().toStdString();
             }
         }},
    };
    return all;
}

// Adds no state; it only ties the parameter type to the test below.
class FitsPanel : public testing::TestWithParam<FitCase> {};

TEST_P(FitsPanel, AtEveryTextSize) {
    const FitCase& c = GetParam();
    // The scale is given when the panel is built, so each level gets a new harness and nothing
    // carries over from the size before.
    for (const auto& level : PanelMetrics::levels) {
        PanelHarness h;
        if (c.before) c.before(h);
        h.build(level.scale);
        h.connect();
        c.setUp(h);
        // The tab is chosen after the data is in, and settle() comes before measuring, so that the
        // sizes read below are those of the finished layout.
        h.store->setActiveTab(TransferTab::send);
        h.settle();
        const std::string where = std::string(c.name) + " at " + std::string(level.name);
        // Sweeps the whole view and not just the widgets a case names. ADD_FAILURE doesn't stop
        // the test, so each widget that sticks out gets its own message and the case's check still
        // runs.
        for (const auto& past : pastRightEdge(&h.view()))
            ADD_FAILURE() << where << ": " << past;
        c.check(h, where);
    }
}

// The suffix is the case's name in place of an index, as in
// Panel/FitsPanel.AtEveryTextSize/ReadyUpdate.
INSTANTIATE_TEST_SUITE_P(Panel, FitsPanel, testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The status gets its own line where the buttons leave it too little room, instead of breaking
// inside a word beside them.
TEST(FitsPanelScheduled, AFailedJobsErrorIsNotSqueezedBesideItsButtons) {
    for (const auto& level : PanelMetrics::levels) {
        PanelHarness h;
        h.build(level.scale);
        h.connect();
        h.snapshot(kHub);
        // Unlike the 300-letter word, this text has spaces, so it can wrap cleanly once it has
        // enough width.
        const std::string error =
            "carla@example.com's computer did not answer: the connection timed out";
        // Jobs arrive as the answer to list_jobs and not in the snapshot. If the reply isn't taken
        // there is no row to measure, so the test stops here.
        ASSERT_TRUE(h.link->reply(
            "list_jobs",
            CommandResult::success(
                Json::array({{{"id", "job-1"},
                              {"email", "carla@example.com"},
                              {"files", kLongFile},
                              {"state", "failed"},
                              {"lastError", error},
                              {"schedule", {{"repeat", {{"every", "day"}, {"at", "18:00"}}}}}}}))));
        h.store->setActiveTab(TransferTab::scheduled);
        h.settle();
        const std::string where(level.name);
        auto* section = dynamic_cast<ScheduledSection*>(h.view().listWidget("tab:scheduled"));
        ASSERT_NE(section, nullptr) << where;
        ScheduledRow* job = section->row("job-1");
        ASSERT_NE(job, nullptr) << where;
        LimitedLabel* status = job->statusLabel();
        EXPECT_EQ(status->plainText(), error);
        // Half the row is the measure for "not squeezed": in a row 340 wide the status needs at
        // least 170.
        EXPECT_GE(status->width(), job->width() / 2) << where;
        const QStringList lines = status->shownLines(status->width());
        ASSERT_FALSE(lines.isEmpty()) << where;
        // A last line ending in an ellipsis would mean that the error was cut. The text compared
        // above is the label's content, while these lines are what it shows at its present width.
        EXPECT_FALSE(lines.back().endsWith(QStringLiteral("\u2026"))) << where;
        for (const auto& past : pastRightEdge(&h.view()))
            ADD_FAILURE() << where << ": " << past;
    }
}

}  // namespace
}  // namespace omx::test
