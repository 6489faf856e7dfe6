// Renders the shared folders sheet to PNG files under the build folder, for a look by eye: the
// folders in each state, the PIN and password forms with their errors, the pairing section
// showing a code, and the unlock cards, light and dark.
#include <gtest/gtest.h>

#include "SharedSheetHost.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/StyledButton.h"
#include "shared/qt/PairingSection.h"

namespace omx::test {
namespace {

// Each test runs once per colour scheme and ends in one or more pictures. Little is asserted about
// the look itself: a test fails when a picture cannot be saved or when a helper cannot click what
// it was given.
class SharedSheetGallery : public ::testing::TestWithParam<ColorScheme> {
protected:
    // Tall enough to show the whole sheet in one picture.
    explicit SharedSheetGallery(double scale = 1.0) : host(scale, GetParam(), 1500 / scale) {}

    // Settles first so the picture shows the state after pending work. The scheme is added to the
    // name, as in "unlock-cards-dark", so that the light and dark runs do not overwrite each
    // other.
    void save(const std::string& name) {
        host.harness.settle();
        const QString scheme = GetParam() == ColorScheme::dark ? "dark" : "light";
        ASSERT_TRUE(host.harness.save(QStringLiteral(OMX_SHARED_GALLERY_DIR),
                                      QString::fromStdString(name) + "-" + scheme));
    }

    SharedSheetHost host;
};

// Builds one entry for a device that is locked out. The name and the manual flag are left out when
// not set, rather than sent as empty or false, so the sheet also meets entries without these keys.
Json lockedOut(const std::string& id, const std::string& name, double ms, bool manual = false) {
    Json d{{"deviceId", id}, {"retryAfterMs", ms}};
    if (!name.empty()) d["name"] = name;
    if (manual) d["manual"] = true;
    return d;
}

// Puts an open folder, one locked by its owner, one with a locked-out device and one that is
// unavailable into a single picture, with long texts in two of them to show how rows cope.
TEST_P(SharedSheetGallery, FoldersInEachState) {
    Json open = folderJson("s1", "Photos 2024");
    open["root"] = "/home/me/Pictures/Holidays/Photos 2024 with a long folder name";
    Json owner = folderJson("s2", "Taxes", "password", true);
    owner["lockedByOwner"] = true;
    Json lockout = folderJson("s3", "Projects", "pin", true);
    // 900000 ms is a wait of 15 minutes.
    lockout["lockedDevices"] = Json::array({lockedOut("d1", "Study Mac", 900000)});
    Json gone = folderJson("s4", "USB stick with a name far too long for one line of the row");
    gone["unavailable"] = "The folder is gone";
    // The three arguments are the folders, the blocked devices and the unlock requests. The
    // blocked device has no name and is marked manual, with no time to wait.
    host.open(Json::array({open, owner, lockout, gone}),
              Json::array({lockedOut("d2", "", 0, true)}),
              Json::array({requestJson("u1", "s2", "Taxes", "Studio desktop")}));
    save("sheet-folders");
}

// The largest text size, where rows run out of width first.
class SharedSheetGalleryLargest : public SharedSheetGallery {
protected:
    // The height handed on is divided by the scale, so at 1.75 it is about 857 instead of 1500.
    SharedSheetGalleryLargest() : SharedSheetGallery(1.75) {}
};

TEST_P(SharedSheetGalleryLargest, FoldersAndTheAddForm) {
    Json owner = folderJson("s2", "Taxes", "password", true);
    owner["lockedByOwner"] = true;
    Json lockout = folderJson("s3", "Projects");
    lockout["lockedDevices"] = Json::array({lockedOut("d1", "Study Mac", 900000)});
    SharedFoldersSheet* sheet = host.open(Json::array({owner, lockout}));
    // The form for a new folder takes two steps: the button opens the folder picker, and the form
    // follows once the picker is answered with a path.
    host.click(sheet->shareButton());
    host.harness.dialogs.answerPicker(std::filesystem::path("/home/me/Photos 2024"));
    host.harness.settle();
    save("largest-folders-and-add-form");
}

// Takes one picture at each stop on the way through the form: PIN refused, repeat not matching,
// and the add itself failing. The engine's answers must come in this order, as each one is given
// to a request that the step before has caused.
TEST_P(SharedSheetGallery, PinFormWithItsErrors) {
    SharedFoldersSheet* sheet = host.open();
    host.click(sheet->shareButton());
    host.harness.dialogs.answerPicker(std::filesystem::path("/home/me/Photos 2024"));
    host.harness.settle();
    // Setting a full code is what sends shared_check_secret, so the refusal below has a request to
    // answer.
    sheet->addSecret()->firstBoxes()->setCode("222222");
    host.harness.settle();
    host.succeed("shared_check_secret",
                 {{"ok", false}, {"reason", "That PIN is too easy to guess."}});
    save("add-pin-refused");
    sheet->addSecret()->firstBoxes()->setCode("135790");
    host.harness.settle();
    // The second row of boxes is used only after the first PIN has been accepted.
    host.succeed("shared_check_secret", {{"ok", true}});
    // Differs from the first PIN in its last digit only, 1 instead of 0, which gives the mismatch
    // picture. The correct repeat then makes it possible to submit.
    sheet->addSecret()->againBoxes()->setCode("135791");
    host.harness.settle();
    save("add-pin-mismatch");
    sheet->addSecret()->againBoxes()->setCode("135790");
    host.harness.settle();
    host.click(sheet->submitButton());
    host.fail("shared_add", "Sharing is switched off.");
    save("add-pin-accepted-add-failed");
}

// Keeps two forms open at once, the one for a new folder and the one for changing the secret of
// s1, so that one picture shows the errors of both.
TEST_P(SharedSheetGallery, PasswordFormsWithErrors) {
    SharedFoldersSheet* sheet = host.open(Json::array({folderJson("s1", "Photos")}));
    host.click(sheet->shareButton());
    host.harness.dialogs.answerPicker(std::filesystem::path("/home/me/Documents"));
    host.harness.settle();
    // Segment 1 switches the form from PIN boxes to password fields, so it has to be clicked
    // before anything is typed into them.
    host.click(sheet->addSecret()->picker()->segment(1));
    host.type(sheet->addSecret()->passwordField(), "correct horse");
    // One letter differs from the password above, "house" against "horse", so the two fields do
    // not match.
    host.type(sheet->addSecret()->repeatField(), "correct house");
    host.click(sheet->row("s1")->changeButton());
    SharedFolderRow* row = sheet->row("s1");
    row->currentSecret()->boxes()->setCode("111111");
    host.harness.settle();
    host.click(row->newSecret()->picker()->segment(1));
    host.type(row->newSecret()->passwordField(), "short");
    host.type(row->newSecret()->repeatField(), "short");
    host.succeed("shared_check_secret",
                 {{"ok", false}, {"reason", "A password needs at least 8 characters."}});
    save("password-mismatch-and-refused");
    // type replaces what the field holds, so "short" does not stay in front of the new password.
    host.type(row->newSecret()->passwordField(), "long enough");
    host.type(row->newSecret()->repeatField(), "long enough");
    host.succeed("shared_check_secret", {{"ok", true}});
    // Saving sends the current secret with the new one, and the engine's refusal leaves the form
    // open with its error for the picture.
    host.click(row->saveButton());
    host.fail("shared_change_secret", "The current PIN or password is not right.");
    save("change-failed");
}

// Fills the section with a visitor, two paired hosts, a shown code, a half-typed code and a
// network result. Each list or message needs its own request first, which is why clicks and
// replies alternate.
TEST_P(SharedSheetGallery, PairingShowingACode) {
    SharedFoldersSheet* sheet = host.open(Json::array({folderJson("s1", "Photos")}));
    const Json visitors = Json::array({{{"id", "v1"},
                                        {"name", "Studio desktop"},
                                        {"platform", "linux"},
                                        {"addedMs", 0},
                                        {"online", true}}});
    const Json hosts = Json::array({{{"id", "h1"},
                                     {"name", "Study Mac"},
                                     {"platform", "macos"},
                                     {"addedMs", 0},
                                     {"deviceId", "d1"},
                                     {"online", true}},
                                    {{"id", "h2"},
                                     {"name", "Old laptop with a name far too long for its row"},
                                     {"platform", "linux"},
                                     {"addedMs", 0},
                                     {"online", false}}});
    ComputersSection* section = sheet->computers();
    host.click(section->showCodeButton());
    host.succeed("shared_invite", {{"code", "DEV42-PAIR7"}, {"expiresMs", 5000}});
    host.succeed("shared_peers", {{"visitors", visitors},
                                  {"hosts", hosts},
                                  {"invite", {{"active", true}, {"expiresMs", 5000}}}});
    // Asks for the devices so that the reply below has a request to answer.
    host.harness.store->refreshDevices();
    host.succeed(
        "devices",
        Json::array(
            {{{"deviceId", "d2"}, {"name", "Laptop"}, {"platform", "linux"}, {"self", false}}}));
    host.click(section->pairButton());
    // One character short of the code shown, DEV42-PAIR7, and in lower case, so the picture has
    // the field before its entry is complete.
    host.type(section->codeField(), "dev42-pair");
    host.click(section->networkButton());
    host.succeed("shared_net_check",
                 {{"kind", "relay"},
                  {"message", "Your computers will connect through a relay here, more slowly."}});
    save("pairing-code-shown");
}

TEST_P(SharedSheetGallery, PairingWithNoComputerAndErrors) {
    SharedFoldersSheet* sheet = host.open();
    ComputersSection* section = sheet->computers();
    host.click(section->showCodeButton());
    host.fail("shared_invite", "Not connected to the transfer service");
    host.click(section->pairButton());
    // An empty device list gives the pairing form nothing to offer, next to the error left by the
    // failed code.
    host.succeed("devices", Json::array());
    save("pairing-no-computer-and-code-error");
}

// Uses status instead of open, so the sheet is not asked for and the cards are drawn on the panel
// by themselves.
TEST_P(SharedSheetGallery, UnlockCards) {
    host.status(
        statusJson(Json::array({folderJson("a", "Photos"), folderJson("b", "x")})),
        Json::array({requestJson("u1", "a", "Photos", "Study Mac"),
                     requestJson("u2", "b", "A folder with a very long name that wraps over lines",
                                 "Studio desktop")}));
    save("unlock-cards");
}

// Supplies the last part of each test's name. GoogleTest needs these names to be unique and free
// of characters such as spaces or dashes.
std::string schemeName(const ::testing::TestParamInfo<ColorScheme>& info) {
    return info.param == ColorScheme::dark ? "dark" : "light";
}

// The empty first argument leaves out the prefix, so a test is called
// SharedSheetGallery.UnlockCards/dark.
INSTANTIATE_TEST_SUITE_P(, SharedSheetGallery,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark), schemeName);
// A derived fixture is a suite of its own: it needs its own instantiation and runs only the tests
// written for it, not those of its base.
INSTANTIATE_TEST_SUITE_P(, SharedSheetGalleryLargest,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark), schemeName);

}  // namespace
}  // namespace omx::test
