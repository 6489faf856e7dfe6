// The pairing section inside the sheet, on the fake store.
#include <gtest/gtest.h>

#include <QComboBox>

#include "SharedSheetHost.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "shared/qt/PairingSection.h"

namespace omx::test {
namespace {

// A peer as the engine reports it, for visitors and hosts alike. The deviceId is what takes a
// host's computer out of the pairing candidates.
Json peerJson(const std::string& id, const std::string& name, const std::string& deviceId,
              bool online = true) {
    return {{"id", id},     {"name", name},         {"platform", "linux"},
            {"addedMs", 0}, {"deviceId", deviceId}, {"online", online}};
}

// Three computers, the first being this one. Marked self, it must not be offered for pairing, so
// at most Study Mac and Laptop are candidates.
Json devicesJson() {
    return Json::array(
        {{{"deviceId", "self"}, {"name", "Desk"}, {"platform", "linux"}, {"self", true}},
         {{"deviceId", "d1"}, {"name", "Study Mac"}, {"platform", "macos"}, {"self", false}},
         {{"deviceId", "d2"}, {"name", "Laptop"}, {"platform", "linux"}, {"self", false}}});
}

class PairingSectionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        sheet = host.open();
        // A fatal failure here ends SetUp and keeps the test body from running, so neither goes on
        // with a null sheet.
        ASSERT_NE(sheet, nullptr);
        section = sheet->computers();
    }
    // Pressing the button opens the form and asks for the devices, and the answer comes only
    // afterwards. With no list from before, the form therefore opens with no candidates and
    // chooses nobody, even though the picker is filled a moment later.
    void openForm(const Json& devices) {
        host.click(section->pairButton());
        host.succeed("devices", devices);
    }

    SharedSheetHost host;
    SharedFoldersSheet* sheet = nullptr;
    ComputersSection* section = nullptr;
};

TEST_F(PairingSectionViewTest, PeersAreAskedForEveryTwoSecondsWhileShown) {
    // The mark sets the point from which sent() counts, leaving out what opening the sheet asked
    // for.
    host.mark();
    host.harness.clock.advance(Millis(2000));
    host.harness.settle();
    EXPECT_EQ(host.sent("shared_peers").size(), 1u);
    host.harness.clock.advance(Millis(2000));
    host.harness.settle();
    EXPECT_EQ(host.sent("shared_peers").size(), 2u);
    host.click(sheet->closeButton());
    host.mark();
    // Six seconds would hold three more ticks if the timer were still running.
    host.harness.clock.advance(Millis(6000));
    host.harness.settle();
    EXPECT_TRUE(host.sent("shared_peers").empty()) << "the timer stops with the section";
}

TEST_F(PairingSectionViewTest, PairingWithACode) {
    // Study Mac is paired already as host h1 with device d1. Together with the entry marked self
    // that leaves Laptop as the only candidate.
    host.peers(Json::array(), Json::array({peerJson("h1", "Study Mac", "d1")}),
               {{"active", false}});
    openForm(devicesJson());
    // The refresh was answered after the form opened: nothing was preselected.
    EXPECT_EQ(section->state().deviceId, "");
    EXPECT_EQ(section->computerPicker()->count(), 1) << "the host is no candidate";
    // One entry but none selected: a list that arrives late must not choose a computer for the
    // user.
    EXPECT_EQ(section->computerPicker()->currentIndex(), -1);
    EXPECT_EQ(section->bothToggle()->label(),
              "Also let that computer reach folders shared on this computer");
    // Eleven characters once filtered, so the code is long enough and the missing computer alone
    // keeps the button disabled.
    host.type(section->codeField(), "dev42-pair7");
    EXPECT_EQ(section->codeField()->plainText(), "DEV42-PAIR7");
    EXPECT_FALSE(section->submitButton()->isEnabled()) << "no computer chosen";

    // Opened again with the list there: its first computer is chosen.
    host.click(section->cancelButton());
    openForm(devicesJson());
    EXPECT_EQ(section->state().deviceId, "d2");
    EXPECT_EQ(section->codeField()->plainText(), "");
    EXPECT_EQ(section->bothToggle()->label(),
              "Also let Laptop reach folders shared on this computer");
    // Typing replaces what the field held. Here dev42-pai gives nine characters, one short. In the
    // next text the space and the !? are filtered out, which leaves DEV42PAIR7 with exactly ten.
    host.type(section->codeField(), "dev42-pai");
    EXPECT_FALSE(section->submitButton()->isEnabled()) << "nine characters";
    host.type(section->codeField(), "dev42 pair7!?");
    EXPECT_TRUE(section->submitButton()->isEnabled());
    // The toggle starts switched on when the form opens, so one click is what makes the request
    // say both: false.
    host.click(section->bothToggle());
    host.mark();
    host.click(section->submitButton());
    ASSERT_EQ(host.sent("shared_enrol").size(), 1u);
    // The whole request is compared, so a missing, changed or additional field fails here too.
    EXPECT_EQ(
        host.sent("shared_enrol")[0],
        (Json{
            {"cmd", "shared_enrol"}, {"deviceId", "d2"}, {"code", "DEV42PAIR7"}, {"both", false}}));
    EXPECT_EQ(section->submitButton()->label(), "Pairing\u2026");
    EXPECT_FALSE(section->submitButton()->isEnabled());

    // The peers refresh every 2 s keeps what is typed, and the picker's entries.
    QComboBox* picker = section->computerPicker();
    const QString first = picker->itemText(0);
    // A marker in the entry's text: filling the picker again would overwrite it, so finding it
    // after the same report shows the entries were left alone. The real text is put back
    // afterwards.
    picker->setItemText(0, "marked");
    host.peers(Json::array(), Json::array({peerJson("h1", "Study Mac", "d1")}),
               {{"active", false}});
    EXPECT_EQ(picker->itemText(0), "marked") << "not refilled while nothing changed";
    picker->setItemText(0, first);
    // The refusal must leave the code and the chosen computer as they were, so that a second try
    // needs only the correction.
    host.fail("shared_enrol", "That code is not right or has expired.");
    EXPECT_TRUE(section->formError()->isVisible());
    EXPECT_EQ(section->formError()->plainText(), "That code is not right or has expired.");
    EXPECT_EQ(section->codeField()->plainText(), "DEV42PAIR7");
    EXPECT_EQ(section->state().deviceId, "d2");
    host.type(section->codeField(), "DEV42-PAIR7");
    host.click(section->submitButton());
    host.succeed("shared_enrol");
    EXPECT_FALSE(section->addForm()->isVisible());
    EXPECT_TRUE(section->pairButton()->isVisible());
}

TEST_F(PairingSectionViewTest, NoComputerToPairWith) {
    // The list holds nothing but this computer, so there is no candidate. The form then shows an
    // explanation in place of the picker and the code field.
    openForm(Json::array(
        {{{"deviceId", "self"}, {"name", "Desk"}, {"platform", "linux"}, {"self", true}}}));
    EXPECT_TRUE(section->noComputerText()->isVisible());
    EXPECT_FALSE(section->computerPicker()->isVisible());
    EXPECT_FALSE(section->codeField()->isVisible());
    EXPECT_FALSE(section->submitButton()->isEnabled());
}

TEST_F(PairingSectionViewTest, ShowingACodeItsFailureAndItsEnd) {
    host.click(section->showCodeButton());
    host.fail("shared_invite", "Not connected to the transfer service");
    EXPECT_TRUE(section->inviteError()->isVisible()) << "shown in its own group";
    EXPECT_EQ(section->inviteError()->plainText(), "Not connected to the transfer service");

    host.click(section->showCodeButton());
    // The answer brings the code but does not show it. The box waits for a peers report with an
    // active invite and the same expiry, here 5000 in both.
    host.succeed("shared_invite", {{"code", "DEV42-PAIR7"}, {"expiresMs", 5000}});
    EXPECT_FALSE(section->codeBox()->isVisible()) << "until the engine reports it active";
    EXPECT_FALSE(section->inviteError()->isVisible());
    host.succeed("shared_peers", {{"visitors", Json::array()},
                                  {"hosts", Json::array()},
                                  {"invite", {{"active", true}, {"expiresMs", 5000}}}});
    EXPECT_TRUE(section->codeBox()->isVisible());
    EXPECT_EQ(section->codeLabel()->plainText(), "DEV42-PAIR7");
    EXPECT_FALSE(section->showCodeButton()->isVisible());

    // Used on the other computer: it goes, and does not come back with a later active invite.
    host.peers(Json::array({peerJson("v1", "Studio", "d9")}), Json::array(), {{"active", false}});
    EXPECT_FALSE(section->codeBox()->isVisible());
    ASSERT_NE(section->visitorRow("v1"), nullptr);
    // Active again with the very same expiry of 5000. The box stays hidden because the code itself
    // is gone, not because the numbers differ.
    host.peers(Json::array(), Json::array(), {{"active", true}, {"expiresMs", 5000}});
    EXPECT_FALSE(section->codeBox()->isVisible());

    host.click(section->showCodeButton());
    host.succeed("shared_invite", {{"code", "NEW12-CODE3"}, {"expiresMs", 8000}});
    host.succeed("shared_peers", {{"visitors", Json::array()},
                                  {"hosts", Json::array()},
                                  {"invite", {{"active", true}, {"expiresMs", 8000}}}});
    EXPECT_EQ(section->codeLabel()->plainText(), "NEW12-CODE3");
    host.mark();
    // The cancel request has no answer yet when the box is checked: hiding does not wait for the
    // engine.
    host.click(section->cancelCodeButton());
    EXPECT_EQ(host.sent("shared_invite_cancel").size(), 1u);
    EXPECT_FALSE(section->codeBox()->isVisible()) << "at once";
}

TEST_F(PairingSectionViewTest, RemovingAPairedComputerAsksFirst) {
    // One computer on each side: Studio may reach this computer's folders as a visitor, and Study
    // Mac is a host this computer reaches. The two get different warnings when removed.
    host.peers(Json::array({peerJson("v1", "Studio", "d9")}),
               Json::array({peerJson("h1", "Study Mac", "d1", false)}), {{"active", false}});
    PeerRow* hostRow = section->hostRow("h1");
    ASSERT_NE(hostRow, nullptr);
    EXPECT_EQ(hostRow->stateText()->plainText(), "Not online");
    EXPECT_EQ(hostRow->removeButton()->accessibleName(), "Remove Study Mac");
    host.mark();
    host.click(hostRow->removeButton());
    ASSERT_EQ(host.harness.dialogs.alerts.size(), 1u);
    EXPECT_EQ(host.harness.dialogs.alerts[0].message, "Remove \u201cStudy Mac\u201d?");
    EXPECT_EQ(host.harness.dialogs.alerts[0].informativeText,
              "You will no longer be able to reach its shared folders from this computer.");
    // Answer 1 declines and sends nothing; answer 0, given further down, goes ahead.
    host.harness.dialogs.answerAlert(1);
    host.harness.settle();
    EXPECT_TRUE(host.sent("shared_peer_remove").empty());
    host.click(section->visitorRow("v1")->removeButton());
    // The list of alerts keeps those already answered, so the second question is at index 1.
    EXPECT_EQ(host.harness.dialogs.alerts[1].informativeText,
              "It will no longer be able to reach your shared folders, and anything it has open "
              "ends now.");
    host.harness.dialogs.answerAlert(0);
    host.harness.settle();
    ASSERT_EQ(host.sent("shared_peer_remove").size(), 1u);
    // The role goes along with the id to say on which of the two lists the peer stands.
    EXPECT_EQ(host.sent("shared_peer_remove")[0]["role"], "visitor");
    EXPECT_EQ(host.sent("shared_peer_remove")[0]["id"], "v1");
}

TEST_F(PairingSectionViewTest, CheckingTheNetwork) {
    host.click(section->networkButton());
    EXPECT_EQ(section->networkButton()->label(), "Checking\u2026");
    EXPECT_FALSE(section->networkButton()->isEnabled());
    host.succeed("shared_net_check", {{"kind", "open"}, {"message", "Direct connections work."}});
    EXPECT_EQ(section->networkText()->plainText(), "Direct connections work.");
    EXPECT_EQ(section->networkButton()->label(), "Check this network");
    // A second check that fails: the button must be usable again, but the earlier result is not
    // replaced by the error.
    host.click(section->networkButton());
    host.fail("shared_net_check", "Connection lost");
    EXPECT_EQ(section->networkText()->plainText(), "Direct connections work.")
        << "the last result stays";
    EXPECT_TRUE(section->networkButton()->isEnabled());
}

TEST_F(PairingSectionViewTest, ASectionGoneWhileItsRequestsRunIsLeftAlone) {
    // The devices are there before the form opens, so one is chosen.
    host.harness.store->refreshDevices();
    // Without a chosen computer the submit button would be disabled, and there would be no enrol
    // request left running when the sheet closes.
    host.succeed("devices", devicesJson());
    host.click(section->pairButton());
    host.type(section->codeField(), "DEV42-PAIR7");
    host.click(section->submitButton());
    host.click(section->showCodeButton());
    host.click(section->networkButton());
    // Enrolment, invite and network check are all unanswered at this point. Their answers come
    // after the section is gone, so a callback that still used its widgets would touch objects
    // that no longer exist.
    host.click(sheet->closeButton());
    ASSERT_EQ(host.sheet(), nullptr);
    EXPECT_TRUE(host.succeed("shared_enrol"));
    EXPECT_TRUE(host.succeed("shared_invite", {{"code", "DEV42-PAIR7"}, {"expiresMs", 1}}));
    EXPECT_TRUE(host.succeed("shared_net_check", {{"kind", "open"}, {"message", "ok"}}));
}

}  // namespace
}  // namespace omx::test
