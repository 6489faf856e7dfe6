// The PIN and password entries offscreen, on the fake store: what the engine's answers do.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "SharedSheetHost.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/TextLabel.h"
#include "shared/SharedFoldersFromStore.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

// The members are destroyed in reverse order, so frame takes its child widgets with it while the
// host's store and clock still exist.
class SecretFieldsViewTest : public ::testing::Test {
protected:
    // The fields belong to frame as their parent; the pointer kept here does not own them.
    // onChanged is set before anything is typed, so changes counts from zero.
    NewSecretFields* make(const std::string& kind = "pin") {
        fields =
            new NewSecretFields(SharedFoldersFromStore::actions(*host.harness.store).checkSecret,
                                host.harness.clock, style, kind, &frame);
        fields->onChanged = [this] { ++changes; };
        frame.resize(340, 400);
        render(&frame);
        return fields;
    }
    std::vector<Json> checks() { return host.sent("shared_check_secret"); }
    std::string status() const {
        // An empty result means that no line is shown, even if the hidden label still holds old
        // text. In Qt isVisible() also needs the ancestors to be shown, so frame has to be
        // rendered first.
        return fields->statusLine()->isVisible() ? fields->statusLabel()->plainText() : "";
    }

    SharedSheetHost host;
    ViewStyle style{1.0, ColorScheme::light, pinnedFonts()};
    QWidget frame;
    NewSecretFields* fields = nullptr;
    int changes = 0;
};

TEST_F(SecretFieldsViewTest, ARefusedPinIsShownAndTypedAgain) {
    make();
    host.mark();
    fields->firstBoxes()->setCode("222222");
    host.harness.settle();
    ASSERT_EQ(checks().size(), 1u);
    // The whole object is compared, so an extra key in the request would fail too.
    EXPECT_EQ(checks()[0],
              (Json{{"cmd", "shared_check_secret"}, {"kind", "pin"}, {"secret", "222222"}}));
    // The request itself succeeds and the refusal is in its "ok" value; further down the request
    // fails as a whole. Both must end as a line the user can read.
    host.succeed("shared_check_secret",
                 {{"ok", false}, {"reason", "That PIN is too easy to guess."}});
    EXPECT_EQ(status(), "That PIN is too easy to guess.");
    EXPECT_EQ(fields->firstBoxes()->code(), "");
    EXPECT_TRUE(fields->firstBoxes()->isInvalid());
    EXPECT_EQ(fields->againBoxes(), nullptr);
    EXPECT_EQ(fields->secret(), "");
    // A failed request is a refusal with its message.
    fields->firstBoxes()->setCode("135790");
    host.harness.settle();
    host.fail("shared_check_secret", "Not connected to the transfer service");
    EXPECT_EQ(status(), "Not connected to the transfer service");
}

TEST_F(SecretFieldsViewTest, AMismatchKeepsTheFirstPinAndAskesNoMore) {
    make();
    host.mark();
    fields->firstBoxes()->setCode("135790");
    host.harness.settle();
    host.succeed("shared_check_secret", {{"ok", true}});
    CodeBoxes* again = fields->againBoxes();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, fields->firstBoxes()) << "a control of its own for the second entry";
    EXPECT_EQ(again->code(), "");
    EXPECT_FALSE(fields->firstBoxes()->isVisible());
    // The first boxes are hidden during the second step, so this button is the way back to them.
    EXPECT_TRUE(fields->startAgainButton()->isVisible());

    again->setCode("135791");
    host.harness.settle();
    EXPECT_EQ(status(), SecretText::pinMismatch);
    EXPECT_EQ(again->code(), "");
    // The mismatch is found here without a request, and it empties just the second boxes, so the
    // user types six digits again and not twelve.
    EXPECT_EQ(fields->secret(), "");
    again->setCode("135790");
    host.harness.settle();
    EXPECT_EQ(fields->secret(), "135790");
    EXPECT_EQ(status(), SecretText::pinAccepted);
    // One call for the whole course: neither the approval of the first entry nor the mismatch
    // changes the secret, which goes from empty to "135790" only at the end.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(checks().size(), 1u) << "the second entry is not checked";
    EXPECT_TRUE(fields->differentPinButton()->isVisible());
    EXPECT_FALSE(fields->firstBoxes()->isVisible());

    // Choosing "Password" empties everything.
    QTest::mouseClick(fields->picker()->segment(1), Qt::LeftButton);
    host.harness.settle();
    EXPECT_EQ(fields->kind(), "password");
    EXPECT_EQ(fields->secret(), "");
    EXPECT_EQ(status(), "");
    // The second call reports that the accepted secret has been taken back, which a form needs to
    // know before it is sent.
    EXPECT_EQ(changes, 2);
}

TEST_F(SecretFieldsViewTest, AnAnswerForAPinNoLongerTypedIsDropped) {
    make();
    fields->firstBoxes()->setCode("135790");
    host.harness.settle();
    // After going to the password and back the kind is "pin" again, so the kind alone could not
    // tell that the answer is out of date; the emptied entry does.
    host.click(fields->picker()->segment(1));
    host.click(fields->picker()->segment(0));
    host.succeed("shared_check_secret", {{"ok", true}});
    EXPECT_EQ(fields->againBoxes(), nullptr);
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(fields->firstBoxes()->isVisible());
}

TEST_F(SecretFieldsViewTest, PasswordsAreCheckedWhenBothAgreeAndLateAnswersAreVoid) {
    make("password");
    host.mark();
    host.type(fields->passwordField(), "long enough");
    host.type(fields->repeatField(), "long enougX");
    EXPECT_EQ(status(), SecretText::passwordMismatch);
    EXPECT_TRUE(checks().empty());
    fields->repeatField()->setFocus();
    // Backspace and H turn "long enougX" into "long enough". The two fields agree only after the
    // last key, so just one check is sent.
    QTest::keyClick(fields->repeatField(), Qt::Key_Backspace);
    QTest::keyClick(fields->repeatField(), Qt::Key_H);
    host.harness.settle();
    ASSERT_EQ(checks().size(), 1u);
    EXPECT_EQ(checks()[0]["secret"], "long enough");
    // One character deleted while the check runs: its answer counts for nothing.
    QTest::keyClick(fields->passwordField(), Qt::Key_End);
    fields->passwordField()->setFocus();
    // The first field now reads "long enoug", so the approval that follows is for a value no
    // longer typed.
    QTest::keyClick(fields->passwordField(), Qt::Key_Backspace);
    host.harness.settle();
    host.succeed("shared_check_secret", {{"ok", true}});
    EXPECT_EQ(fields->secret(), "");
    EXPECT_EQ(changes, 0);
    // Emptying one field clears the line.
    host.type(fields->passwordField(), "");
    EXPECT_EQ(status(), "");
    host.type(fields->passwordField(), "long enough");
    // Typing the full password again asks again, although the same value was approved before: that
    // answer came while the field held something else.
    ASSERT_EQ(checks().size(), 2u);
    host.succeed("shared_check_secret", {{"ok", true}});
    EXPECT_EQ(fields->secret(), "long enough");
    EXPECT_EQ(status(), SecretText::passwordAccepted);
}

TEST_F(SecretFieldsViewTest, NothingSpokenOrTippedHoldsTheSecret) {
    make("password");
    host.type(fields->passwordField(), "hunter2hunter2");
    EXPECT_EQ(fields->passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(fields->passwordField()->inputMethodHints() & Qt::ImhSensitiveData);
    host.click(fields->picker()->segment(0));
    fields->firstBoxes()->setCode("135790");
    host.harness.settle();
    // findChildren also returns hidden widgets at any depth, so the password field left from the
    // first step is looked at as well as the PIN boxes.
    for (QWidget* w : frame.findChildren<QWidget*>()) {
        EXPECT_FALSE(w->accessibleName().contains("135790")) << w->objectName().toStdString();
        // A part of the PIN is searched for here, so a tip with only its first digits would fail
        // too.
        EXPECT_FALSE(w->toolTip().contains("1357")) << w->objectName().toStdString();
        EXPECT_FALSE(w->accessibleName().contains("hunter2"));
    }
    // Without these two, widgets with no accessible name at all would pass the loop above.
    EXPECT_FALSE(fields->picker()->accessibleName().isEmpty());
    EXPECT_FALSE(fields->firstBoxes()->accessibleName().isEmpty());
}

TEST_F(SecretFieldsViewTest, AFormGoneWhileItsCheckRunsIsLeftAlone) {
    make();
    fields->firstBoxes()->setCode("135790");
    host.harness.settle();
    delete fields;
    fields = nullptr;
    // Deleting the form does not withdraw its request, so the answer still arrives and must not
    // touch the deleted widgets.
    EXPECT_TRUE(host.succeed("shared_check_secret", {{"ok", true}}));
}

TEST_F(SecretFieldsViewTest, TheCurrentPinIsNeverInvalidAndAsksNothing) {
    // An existing PIN was accepted when it was set, so this field has no check, no second entry
    // and no invalid state.
    auto* current = new CurrentSecretField(host.harness.clock, style, "pin", &frame);
    int edits = 0;
    current->onChanged = [&] { ++edits; };
    render(&frame);
    host.mark();
    current->boxes()->setCode("135790");
    host.harness.settle();
    EXPECT_EQ(current->text(), "135790");
    EXPECT_FALSE(current->boxes()->isInvalid());
    EXPECT_TRUE(checks().empty());
    // Filling all six boxes at once reports one change, not six.
    EXPECT_EQ(edits, 1);
    auto* password = new CurrentSecretField(host.harness.clock, style, "password", &frame);
    // The two kinds use different widgets: boxes() is null for a password, so callers have to know
    // the kind before using it.
    EXPECT_EQ(password->boxes(), nullptr);
    EXPECT_EQ(password->field()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->field()->placeholderText(), "Current password");
}

}  // namespace
}  // namespace omx::test
