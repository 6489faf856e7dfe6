// The file-manager menu's two cards in the panel: what they show, what their buttons do, and
// their pictures in both appearances.
#include <gtest/gtest.h>

#include <QImageReader>

#include "kit/qt/StyledButton.h"
#include "panel/qt/FinderCards.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

// The callbacks below hold this object's address, so a Cards has to stay where it was constructed.
struct Cards {
    PanelHarness harness;
    std::vector<std::string> calls;

    explicit Cards(ColorScheme scheme = ColorScheme::light) {
        harness.context->finderExtension = {
            .restartFinder = [this] { calls.push_back("restart"); },
            .turnOn = [this] { calls.push_back("settings"); },
            .snooze =
                [this] {
                    calls.push_back("snooze");
                    harness.store->finderExtension().finderExtensionOff.set(false);
                }};
        harness.build(1.0, scheme);
        harness.connect();
        harness.snapshot({{"configured", true},
                          {"online", true},
                          {"email", "me@example.com"},
                          {"deviceName", "Desk"}});
        harness.store->finderExtension().suggestFinderRestart.set(true);
        harness.store->finderExtension().finderExtensionOff.set(true);
        harness.settle();
    }
    // A cast of null gives null, so the tests read a null result as "the card is gone". Ask again
    // after settle() and don't keep the pointer, as the card may have been removed.
    FinderRestartPrompt* restart() {
        return dynamic_cast<FinderRestartPrompt*>(harness.view().listWidget("finderRestart"));
    }
    FinderExtensionPrompt* extension() {
        return dynamic_cast<FinderExtensionPrompt*>(harness.view().listWidget("finderExtension"));
    }
};

TEST(FinderCards, BothShowRestartAboveTheExtensionCard) {
    Cards cards;
    ASSERT_TRUE(cards.restart() && cards.extension());
    // y grows downwards, so the smaller value is the upper card.
    EXPECT_LT(cards.restart()->y(), cards.extension()->y());
    EXPECT_EQ(cards.restart()->restartButton()->label(), "Restart Nautilus");
    EXPECT_EQ(cards.extension()->turnOnButton()->label(), "Turn On");
}

TEST(FinderCards, RestartRestartsAndGoesNotNowOnlyGoes) {
    Cards cards;
    cards.restart()->restartButton()->click();
    cards.harness.settle();
    EXPECT_EQ(cards.calls, (std::vector<std::string>{"restart"}));
    EXPECT_FALSE(cards.harness.store->finderExtension().suggestFinderRestart.get());
    EXPECT_EQ(cards.restart(), nullptr);

    // The first panel has already lost its restart card, so Not now needs a fresh one.
    Cards again;
    again.restart()->notNowButton()->click();
    again.harness.settle();
    EXPECT_TRUE(again.calls.empty());
    EXPECT_EQ(again.restart(), nullptr);
}

TEST(FinderCards, SettingsKeepTheCardNotNowSnoozesIt) {
    Cards cards;
    cards.extension()->turnOnButton()->click();
    // The second click must be counted as well: using the button once neither disables it nor
    // removes the card.
    cards.extension()->turnOnButton()->click();
    cards.harness.settle();
    EXPECT_EQ(cards.calls, (std::vector<std::string>{"settings", "settings"}));
    ASSERT_NE(cards.extension(), nullptr);
    cards.extension()->notNowButton()->click();
    cards.harness.settle();
    EXPECT_EQ(cards.calls.back(), "snooze");
    EXPECT_EQ(cards.extension(), nullptr);
}

TEST(FinderCards, PicturesInBothAppearances) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        Cards cards(scheme);
        const QString name = scheme == ColorScheme::dark ? QStringLiteral("finder-dark")
                                                         : QStringLiteral("finder-light");
        ASSERT_TRUE(cards.harness.save(QStringLiteral(OMX_PANEL_GALLERY_DIR), name));
        // The size is read back from the written file. A missing or unreadable picture gives an
        // invalid size, so this also checks the file's name and place.
        EXPECT_EQ(QImageReader(QStringLiteral(OMX_PANEL_GALLERY_DIR) + "/" + name + ".png").size(),
                  QSize(380, 640));
    }
}

}  // namespace
}  // namespace omx::test
