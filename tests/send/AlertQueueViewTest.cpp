// The alert queue's view-local behaviour on the virtual clock: the receive-later time, a
// request turning late while shown, the settled notices, names and labels from outside.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QToolButton>

#include "kit/qt/CheckToggle.h"
#include "kit/qt/StyledButton.h"
#include "send/qt/AlertQueue.h"
#include "send/qt/IncomingBanner.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

class AlertQueueViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.build();
        h.connect();
        h.snapshot({{"configured", true}, {"online", true}, {"email", "me@example.com"}});
        h.link->reply("settings", CommandResult::success(
                                      Json{{"destRoot", "/recv"}, {"destRootConfigured", true}}));
        h.settle();
    }
    Json request(const std::string& id, const std::string& from = "ann@example.com") {
        return {{"requestId", id},
                {"fromEmail", from},
                {"entryCount", 1},
                {"totalBytes", 10},
                {"topLevelNames", {"a.txt"}}};
    }
    AlertQueue* queue() { return dynamic_cast<AlertQueue*>(h.view().listWidget("alertQueue")); }
    // Takes the bare request id and adds the queue's "r:" prefix. A missing banner or one of
    // another class gives null, which some tests rely on.
    IncomingBanner* banner(const std::string& id) {
        return dynamic_cast<IncomingBanner*>(queue()->banner("r:" + id));
    }
    // Searches from the newest command back, so after two acceptances it finds the second. The
    // pointer leads into the link's own list, so use it before more is sent.
    const Json* sent(const std::string& command) {
        for (auto it = h.link->sent.rbegin(); it != h.link->sent.rend(); ++it) {
            if (it->request.value("cmd", "") == command) return &it->request;
        }
        return nullptr;
    }

    PanelHarness h;
};

TEST_F(AlertQueueViewTest, ReceiveThenSendsTheChosenTimeAndNeverLessThanTwoMinutesAhead) {
    // Both expected times count from this reading: the picker's minimum lies 120000 ms after it,
    // and the untouched default 3600000 ms after it.
    const std::int64_t built = h.clock.now();
    h.event({{"type", "incoming_request"}, {"request", request("r1")}});
    banner("r1")->button("Receive later…")->click();
    h.settle();
    ASSERT_NE(banner("r1")->laterPicker(), nullptr);
    EXPECT_EQ(banner("r1")->laterPicker()->minimumDateTime().toMSecsSinceEpoch(), built + 120000);
    banner("r1")->button("Receive then")->click();
    h.settle();
    ASSERT_NE(sent("accept_request"), nullptr);
    EXPECT_EQ(*sent("accept_request"),
              (Json{{"cmd", "accept_request"},
                    {"requestId", "r1"},
                    {"startAt", static_cast<double>(built + 3600 * 1000)}}));

    // A banner left on screen for two hours: its first time has passed.
    h.event({{"type", "incoming_request"}, {"request", request("r2")}});
    banner("r2")->button("Receive later…")->click();
    // Two hours is 7200000 ms, while the default lay 3600000 ms ahead, so the picker's time is now
    // an hour in the past.
    h.clock.advance(Millis(2 * 3600 * 1000));
    h.settle();
    ASSERT_NE(banner("r2"), nullptr);
    banner("r2")->button("Receive then")->click();
    h.settle();
    // Makes sure the newest acceptance belongs to r2; otherwise the time check below would read
    // the one sent for r1.
    ASSERT_EQ((*sent("accept_request"))["requestId"], "r2");
    // The stale default must be lifted to at least two minutes after the present clock, not after
    // the moment the banner appeared.
    EXPECT_GE((*sent("accept_request"))["startAt"].get<double>(),
              static_cast<double>(h.clock.now() + 120000));
}

TEST_F(AlertQueueViewTest, ARequestThatFallsDueWhileShownTurnsLate) {
    Json r = request("r1");
    r["approvalOnly"] = true;
    r["canChooseWhen"] = true;
    r["dueAt"] = static_cast<double>(h.clock.now() + 60000);
    h.event({{"type", "incoming_request"}, {"request", r}});
    EXPECT_NE(banner("r1")->button("Accept for later"), nullptr);
    EXPECT_EQ(banner("r1")->button("Send now"), nullptr);
    // Moves the clock exactly to the due time. Reaching it is enough to be late, and no new event
    // arrives, so the banner has to change its buttons by itself.
    h.clock.advance(Millis(60000));
    h.settle();
    EXPECT_EQ(banner("r1")->button("Accept for later"), nullptr);
    EXPECT_NE(banner("r1")->button("Send now"), nullptr);
    EXPECT_NE(banner("r1")->button("Wait for next window"), nullptr);
}

TEST_F(AlertQueueViewTest, ASettledNoticeGoesOnAClickAndTheQueueThenTakesNoRoom) {
    h.event({{"type", "incoming_request"}, {"request", request("r1")}});
    // The replacedBy key is what turns a withdrawal into the "Replaced by a newer request" wording
    // checked below. The newer request r2 itself need not have arrived.
    h.event({{"type", "incoming_resolved"},
             {"requestId", "r1"},
             {"decision", "withdrawn"},
             {"replacedBy", "r2"}});
    ASSERT_TRUE(queue()->isVisible());
    QWidget* row = queue()->settledRow("r:r1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->accessibleName().toStdString(),
              "Replaced by a newer request from ann@example.com");
    static_cast<QAbstractButton*>(row)->click();
    h.settle();
    // The click must clear the notice from the store as well as from the screen; with nothing
    // waiting and nothing settled, the queue hides.
    EXPECT_TRUE(h.store->requests().settled.get().empty());
    EXPECT_FALSE(queue()->isVisible());
}

// No device list is answered here, so the banner knows of no computer to send to and has to say so
// instead of offering a menu.
TEST_F(AlertQueueViewTest, AnOwnRequestWithNoOtherComputerOffersOnlyCancel) {
    Json r = request("r1", "me@example.com");
    r["fromThisDevice"] = true;
    h.event({{"type", "incoming_request"}, {"request", r}});
    IncomingBanner* b = banner("r1");
    EXPECT_EQ(b->model().noComputer, "No other computer of yours is online.");
    EXPECT_EQ(b->receiveOnButton(), nullptr);
    EXPECT_NE(b->button("Cancel"), nullptr);
    EXPECT_EQ(b->button("Accept"), nullptr);
    EXPECT_EQ(b->addSenderBox(), nullptr);
    EXPECT_EQ(b->alwaysAcceptButton(), nullptr);
}

TEST_F(AlertQueueViewTest, TextFromOutsideIsShownAsItCameAndEveryControlHasAName) {
    h.event({{"type", "incoming_request"}, {"request", request("r1", "a&b@example.com")}});
    h.link->reply("devices", CommandResult::success(Json::array({{{"deviceId", "d1"},
                                                                  {"name", "Tom & Jerry"},
                                                                  {"platform", "linux"},
                                                                  {"self", false}}})));
    h.settle();
    IncomingBanner* b = banner("r1");
    ASSERT_NE(b->addSenderBox(), nullptr);
    EXPECT_EQ(b->addSenderBox()->label(), "Add a&b@example.com to my address book");
    ASSERT_NE(b->receiveOnButton(), nullptr);
    QStringList items;
    for (QAction* action : b->receiveOnButton()->menu()->actions())
        items << action->text();
    // Qt reads a single ampersand in an action's text as a shortcut mark, so the name is doubled
    // to appear as one. The empty text in the middle is the separator.
    EXPECT_EQ(items, (QStringList{"This computer", "", "Tom && Jerry"}));
    // Opens the time picker first, so that its controls are visible and take part in the name
    // check below.
    b->button("Receive later…")->click();
    h.settle();
    for (QWidget* control : b->findChildren<QWidget*>()) {
        // The button cast also matches check boxes and tool buttons, since these derive from
        // QAbstractButton.
        const bool isControl =
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QDateTimeEdit*>(control);
        if (!isControl || !control->isVisible()) continue;
        EXPECT_FALSE(control->accessibleName().isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
}

}  // namespace
}  // namespace omx::test
