// The first-run mode choice in the panel, and the settings menu's switch.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "kit/qt/StyledButton.h"
#include "panel/qt/HeaderView.h"
#include "simple/qt/ModeChoiceCard.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// The tests work through the panel's real widgets and then compare two places, the store's live
// value and the saved defaults, as a change could reach one without the other.
class ModeChoiceTest : public ::testing::Test {
protected:
    // build comes last, so the panel starts out on a connected, configured store. card and
    // menuItem go through h.view() and rely on it.
    void SetUp() override {
        h.connect();
        h.snapshot({{"configured", true}, {"online", true}, {"email", "me@x.com"}});
        h.build();
    }
    ModeChoiceCard* card() const {
        return dynamic_cast<ModeChoiceCard*>(h.view().listWidget("modeChoice"));
    }
    // Asks the header for a menu on each call and returns the first action whose text matches
    // exactly, or null. A test that wants the current check mark has to call this again after a
    // change.
    QAction* menuItem(const QString& text) {
        for (QAction* action : h.view().header()->buildMenu()->actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    PanelHarness h;
};

TEST_F(ModeChoiceTest, EitherAnswerSavesBothKeysAndTheCardLeavesThePanel) {
    // Both rounds share one store. The second starts with simple mode on from the first, so
    // answering Standard has to overwrite true with false, not just leave a default alone.
    for (const bool simple : {true, false}) {
        SCOPED_TRACE(simple);
        h.store->setModeChoicePending(true);
        h.settle();
        ASSERT_NE(card(), nullptr);
        EXPECT_EQ(card()->simpleButton()->accessibleName(), "Simple");
        EXPECT_EQ(card()->standardButton()->accessibleName(), "Standard");
        QTest::mouseClick(simple ? card()->simpleButton() : card()->standardButton(),
                          Qt::LeftButton);
        h.settle();
        EXPECT_EQ(card(), nullptr);
        EXPECT_EQ(h.store->simpleMode().get(), simple);
        EXPECT_EQ(h.defaults.boolean("omx.simpleMode"), simple);
        EXPECT_EQ(h.defaults.boolean("omx.modeChoiceNeeded"), false);
    }
}

TEST_F(ModeChoiceTest, TheMenuSwitchTurnsSimpleModeOnAndOff) {
    QAction* item = menuItem("Simple mode");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    h.settle();
    EXPECT_EQ(h.store->simpleMode().get(), true);
    EXPECT_FALSE(h.store->modeChoicePending().get());
    // Fetched again because the earlier action belongs to a menu built before the switch.
    item = menuItem("Simple mode");
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    h.settle();
    EXPECT_EQ(h.store->simpleMode().get(), false);
    EXPECT_EQ(h.defaults.boolean("omx.simpleMode"), false);
}

}  // namespace
}  // namespace omx::test
