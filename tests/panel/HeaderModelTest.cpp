/*
 * Checks the texts and states behind the panel's header, its settings menu, the sign-out question
 * and the version text, without creating a widget. Each test fills a plain input value, hands it
 * to a function such as headerModel or settingsMenu and compares what comes back. The inputs are
 * local to each test, so the tests can run in any order. Fields a test doesn't set keep their
 * defaults, and several expectations rest on those defaults.
 */
#include <gtest/gtest.h>

#include "kit/Fmt.h"
#include "panel/HeaderModel.h"

namespace omx {
namespace {

// The starting point with nothing wrong. The cases below copy it and change one thing, so a
// different subtitle can only come from that change.
HeaderInput online() {
    HeaderInput input;
    input.connected = input.configured = input.online = true;
    return input;
}

TEST(HeaderModelTest, TitleAndTheFourSubtitles) {
    struct Case {
        const char* name;
        HeaderInput input;
        std::string subtitle;
    };
    HeaderInput notConnected = online();
    notConnected.connected = false;
    HeaderInput notSignedIn = online();
    notSignedIn.configured = false;
    HeaderInput hubOffline = online();
    hubOffline.online = false;
    HeaderInput rate = online();
    rate.bytesPerSecond = 2500000;
    // Copied from "rate" after its speed was set, so the two cases differ only in the upload
    // estimate.
    HeaderInput withLink = rate;
    withLink.uploadEstimate = 12000000;
    // Expected sizes go through Fmt::bytes, so a change of number format doesn't break this table.
    // Without a speed the subtitle is the text for zero and not empty, and the link part appears
    // only when there is an estimate.
    const Case cases[] = {
        {"not connected wins", notConnected, "not connected"},
        {"not signed in", notSignedIn, "not signed in"},
        {"hub offline", hubOffline, "hub offline, retrying"},
        {"no figure is nothing per second", online(), Fmt::bytes(0) + "/s"},
        {"throughput", rate, Fmt::bytes(2500000) + "/s"},
        {"with the upload link", withLink,
         Fmt::bytes(2500000) + "/s \u00b7 link " + Fmt::bytes(12000000) + "/s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(headerModel(c.input).subtitle, c.subtitle) << c.name;
    }
    HeaderInput counts = online();
    counts.sendingCount = 2;
    counts.receivingCount = 1;
    EXPECT_EQ(headerModel(counts).title, "2 sending \u00b7 1 receiving");
    // Zero counts are still written out, so the title is never empty here.
    EXPECT_EQ(headerModel(HeaderInput{}).title, "0 sending \u00b7 0 receiving");
}

// The same input is changed step by step, so earlier settings carry over. The gear lights up only
// when a request is waiting and no folder is set: waiting without a folder gives true, waiting
// with one gives false, and no request without a folder gives false.
TEST(HeaderModelTest, TheGearAsksForAFolderWhileARequestWaitsWithoutOne) {
    HeaderInput input = online();
    input.incomingEmpty = false;
    EXPECT_TRUE(headerModel(input).highlightGear);
    EXPECT_EQ(headerModel(input).gearHelp, "Set where received files are saved");
    input.destRootConfigured = true;
    EXPECT_FALSE(headerModel(input).highlightGear);
    EXPECT_EQ(headerModel(input).gearHelp, "");
    input.destRootConfigured = false;
    input.incomingEmpty = true;
    EXPECT_FALSE(headerModel(input).highlightGear);

    // The help names what a click will do, not the present state.
    input.pinned = true;
    EXPECT_EQ(headerModel(input).pinHelp, "Unpin (closes when you click away)");
    input.pinned = false;
    EXPECT_EQ(headerModel(input).pinHelp, "Keep open");
}

// Flattens a menu for comparison. Separators become "---", so one expected list checks the
// wording, the order and the grouping together.
std::vector<std::string> labels(const std::vector<MenuItem>& menu) {
    std::vector<std::string> result;
    for (const auto& item : menu) {
        result.push_back(item.command == MenuCommand::separator ? "---" : item.label);
    }
    return result;
}

// The full menu has 23 entries, five of them separators. Shared Folders follows OM-Share because
// sharedEnabled is set, and the computer's name and the address appear in brackets because both
// are filled in.
TEST(SettingsMenuTest, EveryItemSignedInWithEverythingBuilt) {
    MenuInput input;
    input.configured = true;
    input.sharedEnabled = true;
    input.deviceName = "Desk";
    input.email = "me@example.com";
    EXPECT_EQ(labels(settingsMenu(input, MenuFeatures::all())),
              (std::vector<std::string>{"Start at login",
                                        "Set destination folder\u2026",
                                        "Address Book\u2026",
                                        "OM-Share",
                                        "Shared Folders\u2026",
                                        "---",
                                        "Newest first",
                                        "Oldest first",
                                        "---",
                                        "Text size\u2026",
                                        "Help tips",
                                        "Simple mode",
                                        "---",
                                        "Restart Nautilus (fixes the right-click menu)\u2026",
                                        "Diagnose connection\u2026",
                                        "Test connection\u2026",
                                        "Name this computer (Desk)\u2026",
                                        "---",
                                        "Sign out (me@example.com)",
                                        "---",
                                        "Check for updates\u2026",
                                        "About Ombrix",
                                        "Quit Ombrix"}));
}

// Five items go: OM-Share, Shared Folders, Test connection, the computer's name and Sign out. One
// separator goes with them, which leaves 17 of the 23 entries. Diagnose connection stays, as it
// needs no account.
TEST(SettingsMenuTest, SignedOutTheAccountItemsAndTheirSeparatorAreGone) {
    EXPECT_EQ(labels(settingsMenu(MenuInput{}, MenuFeatures::all())),
              (std::vector<std::string>{"Start at login", "Set destination folder\u2026",
                                        "Address Book\u2026", "---", "Newest first", "Oldest first",
                                        "---", "Text size\u2026", "Help tips", "Simple mode", "---",
                                        "Restart Nautilus (fixes the right-click menu)\u2026",
                                        "Diagnose connection\u2026", "---",
                                        "Check for updates\u2026", "About Ombrix", "Quit Ombrix"}));
}

// A group with no items left must take its separator along. Signed out, the restart and diagnose
// group is empty, so a single separator stands between Help tips and Check for updates. Signing in
// adds two groups of one item each, and with no name or address filled in their labels have no
// brackets.
TEST(SettingsMenuTest, ItemsWithoutTheirViewsAreLeftOutWithoutDoubleSeparators) {
    MenuInput input;
    EXPECT_EQ(labels(settingsMenu(input, MenuFeatures{})),
              (std::vector<std::string>{"Start at login", "Set destination folder\u2026", "---",
                                        "Newest first", "Oldest first", "---", "Help tips", "---",
                                        "Check for updates\u2026", "About Ombrix", "Quit Ombrix"}));
    input.configured = true;
    EXPECT_EQ(labels(settingsMenu(input, MenuFeatures{})),
              (std::vector<std::string>{"Start at login", "Set destination folder\u2026", "---",
                                        "Newest first", "Oldest first", "---", "Help tips", "---",
                                        "Name this computer\u2026", "---", "Sign out", "---",
                                        "Check for updates\u2026", "About Ombrix", "Quit Ombrix"}));
}

// Returns a reference into the given menu, so the menu must outlive it; the tests keep theirs in a
// local variable. When nothing matches, the test is marked as failed and a static empty item is
// returned, so the caller still has something valid to read.
const MenuItem& item(const std::vector<MenuItem>& menu, MenuCommand command) {
    for (const auto& entry : menu) {
        if (entry.command == command) return entry;
    }
    static const MenuItem none{};
    ADD_FAILURE() << "no such item";
    return none;
}

TEST(SettingsMenuTest, CheckmarksAndWhatChoosingThemAsksFor) {
    MenuInput input;
    input.configured = true;
    input.loginItemOn = true;
    input.hoverTips = false;
    input.newestFirst = true;
    const auto menu = settingsMenu(input, MenuFeatures::all());
    EXPECT_TRUE(item(menu, MenuCommand::startAtLogin).checked);
    // chosenState is the value that choosing the item asks for. For a plain checkmark that is the
    // opposite of what is shown: on at login gives false, help tips off gives true.
    EXPECT_FALSE(chosenState(item(menu, MenuCommand::startAtLogin)));
    EXPECT_TRUE(chosenState(item(menu, MenuCommand::helpTips)));
    // Never chosen counts as off.
    EXPECT_FALSE(item(menu, MenuCommand::simpleMode).checked);
    EXPECT_TRUE(chosenState(item(menu, MenuCommand::simpleMode)));
    EXPECT_FALSE(item(menu, MenuCommand::omShare).checked);
    // sharedEnabled was left unset, so the folders item is missing even with all features built.
    // Counting is needed because item() would record a failure for an absent entry.
    EXPECT_EQ(
        std::count_if(menu.begin(), menu.end(),
                      [](const MenuItem& i) { return i.command == MenuCommand::sharedFolders; }),
        0);
    // The order pair: the checked one asks for its own order again.
    EXPECT_TRUE(item(menu, MenuCommand::newestFirst).checked);
    EXPECT_FALSE(item(menu, MenuCommand::oldestFirst).checked);
    // Flipping would be wrong for this pair. Newest first means true and oldest first means false,
    // whichever is checked, so choosing the checked one again changes nothing.
    EXPECT_TRUE(chosenState(item(menu, MenuCommand::newestFirst)));
    EXPECT_FALSE(chosenState(item(menu, MenuCommand::oldestFirst)));
}

// The model neither doubles the "&" nor touches the tags, so a label holds exactly the characters
// of the name.
TEST(SettingsMenuTest, NamesFromTheAccountStayAsTheyCame) {
    MenuInput input;
    input.configured = true;
    input.deviceName = "Tom & Jerry's <b>box</b>";
    input.email = "a&b@example.com";
    const auto menu = settingsMenu(input, MenuFeatures{});
    EXPECT_EQ(item(menu, MenuCommand::nameThisComputer).label,
              "Name this computer (Tom & Jerry's <b>box</b>)\u2026");
    EXPECT_EQ(item(menu, MenuCommand::signOut).label, "Sign out (a&b@example.com)");
}

TEST(SignOutTextTest, TheQuestionCountsTransfersInProgress) {
    EXPECT_EQ(signOutMessage("me@example.com"), "Sign out of me@example.com?");
    EXPECT_EQ(signOutMessage(std::nullopt), "Sign out of this account?");
    const std::string fixed =
        "You will stop receiving requests on this computer, and your shared folders can not be "
        "reached from your other computers, until you sign in again. Your files and settings are "
        "not deleted.";
    EXPECT_EQ(signOutInformative(0), fixed);
    // The sentence about transfers is appended with its own leading space and left out at zero.
    // One takes "transfer is", three takes "transfers are".
    EXPECT_EQ(signOutInformative(1), fixed + " 1 transfer is in progress now.");
    EXPECT_EQ(signOutInformative(3), fixed + " 3 transfers are in progress now.");
}

TEST(AboutTextTest, TheVersionLineKeepsTextValuesOnly) {
    EXPECT_EQ(aboutText({{"CFBundleShortVersionString", "0.1.0"},
                         {"CFBundleVersion", "7"},
                         {"OMXBuildInfo", "2026-01-15"}}),
              (AboutText{"Ombrix", "0.1.0", "7 \u00b7 2026-01-15"}));
    // A number is skipped and not turned into text, so version 7 vanishes and the dot that would
    // join it to "dev" goes too. Input that isn't an object leaves both fields empty, but the name
    // stays.
    EXPECT_EQ(aboutText({{"CFBundleVersion", 7}, {"OMXBuildInfo", "dev"}}),
              (AboutText{"Ombrix", "", "dev"}));
    EXPECT_EQ(aboutText(nlohmann::json::array()), (AboutText{"Ombrix", "", ""}));
}

}  // namespace
}  // namespace omx
