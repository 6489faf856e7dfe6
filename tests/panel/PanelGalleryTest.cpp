// Renders the panel's screens to PNG files, for a look by eye; checks only that each picture
// has the panel's size and that nothing runs past the panel's edges.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QImageReader>
#include <QLayout>
#include <QLineEdit>

#include "kit/qt/CodeBoxes.h"
#include "kit/qt/StyledButton.h"
#include "panel/qt/HeaderView.h"
#include "panel/qt/OnboardingView.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

QString galleryDir() {
    return QStringLiteral(OMX_PANEL_GALLERY_DIR);
}

QString schemeName(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// Every visible widget lies inside the panel.
void expectInside(QWidget& panel, const QString& name) {
    const QRect bounds = panel.rect();
    for (QWidget* child : panel.findChildren<QWidget*>()) {
        // Hidden children are not part of the picture, and a child that is a window of its own is
        // placed on the screen and not within the panel.
        if (!child->isVisible() || child->isWindow()) continue;
        // A child's own position is relative to its parent, so it is mapped to the panel first.
        // Otherwise a deeply nested widget would be compared in the wrong coordinates.
        const QRect at(child->mapTo(&panel, QPoint(0, 0)), child->size());
        EXPECT_TRUE(bounds.contains(at))
            << name.toStdString() << ": " << child->metaObject()->className() << " "
            << child->objectName().toStdString() << " at " << at.x() << "," << at.y() << " "
            << at.width() << "x" << at.height();
    }
}

// One picture with a panel of its own. The constructor builds the panel, the test then brings the
// harness into the wanted state, and save() renders and checks it. A new Shot for each picture
// keeps one state from leaking into the next.
struct Shot {
    PanelHarness harness;
    QString name;
    double scale;
    ColorScheme scheme;

    Shot(QString n, double s, ColorScheme c) : name(std::move(n)), scale(s), scheme(c) {
        harness.build(scale, scheme);
    }
    void save() {
        // The scale is added to the name only when it is not 1.0, for example
        // "signin-code-error-dark" and "signin-code-error-dark-1.25", so the two sizes do not
        // overwrite each other.
        const QString file = QStringLiteral("%1-%2").arg(name, schemeName(scheme)) +
                             (scale == 1.0 ? QString() : QStringLiteral("-%1").arg(scale));
        // A failure here leaves save() only, since there would be no file to read back. The test
        // itself goes on with the next picture.
        ASSERT_TRUE(harness.save(galleryDir(), file)) << file.toStdString();
        QImageReader reader(galleryDir() + "/" + file + ".png");
        // The size is read from the written file and not from the widget. At a scale of 1.25 it
        // has to be 475 by 800 pixels.
        EXPECT_EQ(reader.size(), QSize(qRound(380 * scale), qRound(640 * scale)))
            << file.toStdString();
        expectInside(harness.view(), file);
    }
};

Json hub(bool configured, bool online = true) {
    return {{"configured", configured},
            {"online", online},
            {"email", "me@example.com"},
            {"deviceName", "Desk"}};
}

// Leaves the panel at the code stage with a refused code. Replies are given by hand through the
// link, so each one must come after the step that makes the panel ask, and settle() lets the panel
// work through every step before the next.
void signInWithError(PanelHarness& h) {
    h.connect();
    OnboardingView* signIn = h.view().onboardingView();
    signIn->emailField()->setText("ann@example.com");
    // Qt emits textEdited only for edits by the user, not for setText, so it is emitted by hand to
    // pass the address on to the view.
    signIn->emailField()->textEdited(signIn->emailField()->text());
    signIn->mainButton()->click();
    h.settle();
    h.link->reply("auth_request", CommandResult::success(std::nullopt));
    h.settle();
    // Six digits send the check by themselves, which is why the reply can follow without another
    // click.
    signIn->codeBoxes()->setCode("123465");
    h.settle();
    h.link->reply("auth_verify", CommandResult::failure("That code is not right. Try again."));
    h.settle();
}

// Shows an expired sign-in with a send waiting behind it. The status comes first, so the intent
// arrives while nobody is signed in. The panel then claims it, and the reply below grants that
// claim.
void renewalWithHeldSend(PanelHarness& h) {
    h.connect();
    h.event({{"type", "hub"},
             {"status",
              {{"configured", false},
               {"online", true},
               {"signInExpired", true},
               {"signInExpiredEmail", "me@example.com"}}}});
    // The event and the claim's reply carry the same intent, so both speak of the same send.
    Json intent = PanelHarness::fixture("SendIntent");
    h.event({{"type", "send_intent"}, {"intent", intent}});
    h.link->reply("claim_intent",
                  CommandResult::success(Json{{"intent", intent}, {"claimToken", "tok"}}));
    h.settle();
}

TEST(PanelGallery, EveryScreenInBothAppearances) {
    // QFontInfo names the font really in use, not the one asked for. With a substitute the text
    // widths would differ, and the pictures and edge checks would depend on the machine.
    ASSERT_EQ(QFontInfo(QFont(pinnedFonts().text)).family(), pinnedFonts().text)
        << "the pinned font (fonts-dejavu-core) is missing";
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        {
            // Nothing has connected and the clock has not moved, so this is the panel as it first
            // opens.
            Shot shot("offline-starting", 1.0, scheme);
            shot.save();
        }
        {
            Shot shot("offline-not-running", 1.0, scheme);
            // Moving the clock is the only difference from the picture before: the same missing
            // connection is no longer shown as starting.
            shot.harness.clock.advance(EngineHealth::kStartingServiceEnd);
            shot.save();
        }
        {
            Shot shot("signin-email", 1.0, scheme);
            shot.harness.connect();
            shot.save();
        }
        for (const double scale : {1.0, 1.25}) {
            Shot shot("signin-code-error", scale, scheme);
            signInWithError(shot.harness);
            // The size and edge checks would pass on a wrong screen too, so the state is confirmed
            // before the picture is taken.
            ASSERT_TRUE(shot.harness.view().onboardingView()->codeBoxes()->isInvalid());
            shot.save();
        }
        {
            Shot shot("signin-renewal-held", 1.0, scheme);
            renewalWithHeldSend(shot.harness);
            ASSERT_TRUE(shot.harness.store->activeIntent());
            shot.save();
        }
        for (const double scale : {1.0, 1.25}) {
            Shot shot("main-empty", scale, scheme);
            shot.harness.connect();
            shot.harness.snapshot(hub(true));
            // The error is set directly in the store, so the picture of the empty list also shows
            // an error line without a failed command.
            shot.harness.store->setLastError("Could not retry: the transfer is gone");
            shot.save();
        }
    }
}

TEST(PanelGallery, TheHeaderInItsFourSubtitleStates) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Each entry pairs a part of the file name with the steps that bring a new panel into that
        // state, from no connection at all to a running transfer.
        const std::vector<std::pair<QString, std::function<void(PanelHarness&)>>> states = {
            {"not-connected", [](PanelHarness&) {}},
            {"not-signed-in", [](PanelHarness& h) { h.connect(); }},
            {"hub-offline",
             [](PanelHarness& h) {
                 h.connect();
                 // Signed in, but with online false: the account is there while the hub is not
                 // reachable.
                 h.snapshot(hub(true, false));
             }},
            {"throughput",
             [](PanelHarness& h) {
                 h.connect();
                 h.snapshot(hub(true), PanelHarness::fixture("ManagerStats"),
                            Json::array({{{"id", "t1"},
                                          {"updatedAt", 1},
                                          {"state", "running"},
                                          {"direction", "send"}}}));
                 h.event(Json{{"type", "incoming_request"},
                              {"request", PanelHarness::fixture("IncomingRequest")}});
             }},
        };
        for (const auto& [name, setUp] : states) {
            // A plain harness instead of a Shot, because only the header is rendered here and
            // Shot's check expects the whole panel's size.
            PanelHarness h;
            h.build(1.0, scheme);
            setUp(h);
            h.settle();
            HeaderView* header = h.view().header();
            const QString file = QStringLiteral("header-%1-%2").arg(name, schemeName(scheme));
            // The folder is made here too: this case may run before any other gallery case.
            ASSERT_TRUE(QDir().mkpath(galleryDir()));
            ASSERT_TRUE(render(header).save(galleryDir() + "/" + file + ".png"));
            // The header spans the full width of the panel at scale 1.0.
            EXPECT_EQ(header->width(), 380);
            // The header is passed as the outer widget, so its children are checked against the
            // header's own edges, which is stricter than the panel's.
            expectInside(*header, file);
        }
    }
}

}  // namespace
}  // namespace omx::test
