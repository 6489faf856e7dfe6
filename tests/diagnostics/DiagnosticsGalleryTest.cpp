// Renders the connection test and diagnosis sheets to PNG files, for a look by eye; checks that
// each picture has the panel's size and that nothing runs past the sheet's edges.
#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "DiagnosticsHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// The build has to define the macro as a string literal, as QStringLiteral accepts nothing else.
QString galleryDir() {
    return QStringLiteral(OMX_DIAGNOSTICS_GALLERY_DIR);
}

// Checks left and right edges for the visible widgets at any depth below the sheet, and names the
// widget that sticks out on the right.
void expectInside(QWidget& sheet, const QString& name) {
    const QRect bounds = sheet.rect();
    for (QWidget* child : sheet.findChildren<QWidget*>()) {
        // Hidden widgets may have no valid layout yet, and a child that is a window of its own
        // does not lie within the sheet.
        if (!child->isVisible() || child->isWindow()) continue;
        // Rows inside the scroll area may lie below its fold; their width must still fit.
        const QRect at(child->mapTo(&sheet, QPoint(0, 0)), child->size());
        // QRect::right() is left + width - 1, so in a sheet 380 wide a child at 0 with width 380
        // ends at 379 and just fits.
        EXPECT_LE(at.right(), bounds.right())
            << name.toStdString() << ": " << child->metaObject()->className() << " "
            << child->objectName().toStdString() << " " << at.x() << "+" << at.width();
        EXPECT_GE(at.left(), 0) << name.toStdString();
    }
}

// The name becomes the start of the picture's file name, so two states with the same name would
// overwrite each other.
struct State {
    const char* name;
    // Called on a signed-in harness, and must leave the wanted sheet open.
    std::function<void(DiagnosticsHarness&)> arrange;
    // Tells the test which of the two sheets to fetch; the states of the connection test rely on
    // the default.
    bool diagnosis = false;
};

// Plays a whole test up to its report. The first settle lets the request go out, so that the reply
// finds a "probe" command to answer; the second lets the sheet take in the result.
void reportShown(DiagnosticsHarness& h, bool ok) {
    h.store->startConnectionTest("ann@example.com");
    h.settle();
    h.link->reply("probe", CommandResult::success(DiagnosticsHarness::reportOf(
                               "p1", ok, "me@example.com", "ann@example.com")));
    h.settle();
}

const std::vector<State> kStates{
    {"test-pick", [](DiagnosticsHarness& h) { h.openTest(); }},
    {"test-pick-offline",
     [](DiagnosticsHarness& h) {
         h.snapshot(DiagnosticsHarness::hub(true, false));
         h.store->openConnectionTest();
         h.settle();
     }},
    {"test-asks-and-error",
     [](DiagnosticsHarness& h) {
         // The first request has just an address, the second a long address and a computer name as
         // well, so the picture shows both forms of the row and puts its width to the test.
         h.event({{"type", "probe_incoming"},
                  {"probe", {{"requestId", "q1"}, {"fromEmail", "ann@example.com"}}}});
         h.event({{"type", "probe_incoming"},
                  {"probe",
                   {{"requestId", "q2"},
                    {"fromEmail", "zed.longname-family@example.com"},
                    {"testerName", "Front office MacBook Pro"}}}});
         h.store->startConnectionTest("nobody");
         h.settle();
     }},
    {"test-running",
     [](DiagnosticsHarness& h) {
         h.openTest();
         h.store->startConnectionTest("ann@example.com");
         // Progress without a final reply keeps the sheet on its running page.
         h.event({{"type", "probe_progress"}, {"requestId", "p1"}, {"step", "measuring"}});
     }},
    {"test-result-ok", [](DiagnosticsHarness& h) { reportShown(h, true); }},
    {"test-result-failed", [](DiagnosticsHarness& h) { reportShown(h, false); }},
    {"diagnose-running", [](DiagnosticsHarness& h) { h.openDiagnosis(); }, true},
    {"diagnose-result",
     [](DiagnosticsHarness& h) {
         h.openDiagnosis();
         // Answers the request that opening the sheet has sent; the running state above leaves out
         // this reply and so stays unfinished.
         h.link->reply("diagnose_self", CommandResult::success(DiagnosticsHarness::diagnosis()));
         h.settle();
     },
     true},
};

TEST(DiagnosticsGallery, EverySheetStateInBothAppearances) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const double scale : {1.0, 1.75}) {
            for (const State& state : kStates) {
                // A new harness for each picture, so that no sheet, error or request is carried
                // over from the state before.
                DiagnosticsHarness h;
                h.signIn(scale, scheme);
                state.arrange(h);
                // The casts give both branches one type, which the conditional operator needs when
                // the sheets are of different classes.
                QWidget* sheet = state.diagnosis
                                     ? static_cast<QWidget*>(h.view().diagnoseSheet())
                                     : static_cast<QWidget*>(h.view().connectionTestSheet());
                ASSERT_NE(sheet, nullptr) << state.name;
                // The scale is added just when it is not 1, which gives names such as
                // test-pick-light and test-pick-dark-1.75.
                const QString file = QStringLiteral("%1-%2%3").arg(
                    QLatin1String(state.name),
                    scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"),
                    scale == 1.0 ? QString() : QStringLiteral("-%1").arg(scale));
                ASSERT_TRUE(h.save(galleryDir(), file)) << file.toStdString();
                QImageReader reader(galleryDir() + "/" + file + ".png");
                // The size is read from the saved file, in pixels: at a scale of 1.75 it must be
                // 665 by 1120.
                EXPECT_EQ(reader.size(), QSize(qRound(380 * scale), qRound(640 * scale)));
                // Looks at the live sheet and not at the picture, so the harness must still exist
                // here.
                expectInside(*sheet, file);
            }
        }
    }
}

}  // namespace
}  // namespace omx::test
