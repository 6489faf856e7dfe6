// The unlock request cards at the top of the panel's list, on the fake store.
#include <gtest/gtest.h>

#include <QScrollArea>

#include "SharedSheetHost.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "shared/qt/UnlockRequestCard.h"

namespace omx::test {
namespace {

// The tests feed a sharing state and a list of requests through host.status, then find the
// resulting cards in the panel's list by key. Cards come and go with the store, so they are looked
// up afresh at each check and not kept across a change.
class UnlockRequestCardViewTest : public ::testing::Test {
protected:
    // The key is "unlock:" plus the request's id, so "u1" is found as "unlock:u1". A widget of
    // another type under that key also gives null, so a null result means that no unlock card
    // stands there.
    UnlockRequestCard* card(const std::string& id) const {
        return dynamic_cast<UnlockRequestCard*>(host.harness.view().listWidget("unlock:" + id));
    }
    SharedSheetHost host;
};

TEST_F(UnlockRequestCardViewTest, OneCardPerRequestFirstInTheList) {
    host.status(statusJson(Json::array({folderJson("a", "Photos"), folderJson("b", "Music")})),
                Json::array({requestJson("u1", "a", "Photos", "Study Mac"),
                             requestJson("u2", "b", "Music", "Laptop")}));
    ASSERT_NE(card("u1"), nullptr);
    ASSERT_NE(card("u2"), nullptr);
    EXPECT_EQ(card("u1")->title()->plainText(),
              "Study Mac asked for \u201cPhotos\u201d to be unlocked");
    EXPECT_LT(card("u1")->y(), card("u2")->y());
    // Only direct children are compared, because y() is relative to the parent and a nested
    // widget's value would not be on the same scale. Hidden widgets are skipped, as their position
    // says nothing about what is seen.
    for (QWidget* other : host.harness.view().mainList()->widget()->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly)) {
        if (other != card("u1") && other != card("u2") && other->isVisible()) {
            EXPECT_GT(other->y(), card("u2")->y()) << other->objectName().toStdString();
        }
    }
    host.mark();
    host.click(card("u1")->unlockButton());
    // No reply has been given yet, so the card of u1 leaves on the click itself and does not wait
    // for the engine. The other request keeps its card.
    ASSERT_EQ(host.sent("shared_unlock_answer").size(), 1u);
    EXPECT_EQ(host.sent("shared_unlock_answer")[0]["id"], "u1");
    EXPECT_EQ(card("u1"), nullptr);
    EXPECT_NE(card("u2"), nullptr);
    // The answer is followed by a fresh sharing state, whatever the engine says.
    host.fail("shared_unlock_answer", "That request is no longer there.");
    EXPECT_FALSE(host.sent("shared_status").empty());
}

TEST_F(UnlockRequestCardViewTest, NotNowWhileDisconnectedStaysAwayUntilTheNextRefresh) {
    // The same two values are sent again at the end, so the card's return comes from the refresh
    // alone and not from changed data.
    const Json folders = statusJson(Json::array({folderJson("a", "Photos")}));
    const Json requests = Json::array({requestJson("u1", "a", "Photos", "Study Mac")});
    host.status(folders, requests);
    ASSERT_NE(card("u1"), nullptr);
    host.click(card("u1")->notNowButton());
    EXPECT_EQ(card("u1"), nullptr);
    // The link went down as it was sent.
    EXPECT_TRUE(host.fail("shared_unlock_dismiss", "Not connected to the transfer service"));
    EXPECT_EQ(card("u1"), nullptr) << "a failed dismissal brings nothing back";
    host.status(folders, requests);
    EXPECT_NE(card("u1"), nullptr);
}

TEST_F(UnlockRequestCardViewTest, LongNamesWrapAndNamesStayPlain) {
    // The folder is called "x" here while the request gives a longer name. The card still appears,
    // since the two are tied by the id "a".
    host.status(statusJson(Json::array({folderJson("a", "x")})),
                Json::array({requestJson("u1", "a",
                                         "<b>A folder</b> with a very long name that does not fit "
                                         "on one line of the card at all",
                                         "Study & Mac")}));
    TextLabel* title = card("u1")->title();
    EXPECT_TRUE(title->wordWrap());
    // With automatic format detection the tags in the name could turn into bold text. Plain text
    // keeps them as typed characters.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    // This proves a second line: with a line height of 16 the title must be taller than 30, which
    // one line of text does not reach. The 2 leaves room for rounding.
    EXPECT_GT(title->height(), 2 * title->fontMetrics().height() - 2);
    EXPECT_EQ(card("u1")->unlockButton()->accessibleName(), "Unlock");
    EXPECT_EQ(card("u1")->notNowButton()->accessibleName(), "Not now");
}

TEST_F(UnlockRequestCardViewTest, ARequestForAFolderNotSharedHasNoCard) {
    // The request points at folder "zz" and the state lists only "a".
    host.status(statusJson(Json::array({folderJson("a", "Photos")})),
                Json::array({requestJson("u1", "zz", "Elsewhere", "Study Mac")}));
    EXPECT_EQ(card("u1"), nullptr);
}

}  // namespace
}  // namespace omx::test
