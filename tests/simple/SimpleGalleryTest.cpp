// Renders simple mode's windows and the mode-choice card to PNG files under the build folder,
// at the normal and the largest text size, light and dark, for a look by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QPainter>

#include "SimpleHarness.h"
#include "kit/PanelMetrics.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

const QString kFolder = QStringLiteral(OMX_SIMPLE_GALLERY_DIR);

// One combination of text scale and colour scheme. Each gallery test runs once for each entry of
// kLooks.
struct Look {
    double scale;
    ColorScheme scheme;
    // Keeps the pictures of different looks from overwriting each other: scale 1.0 in dark gives
    // "-dark-100". The cast drops any fraction of a percent.
    QString suffix() const {
        return QStringLiteral("-%1-%2")
            .arg(scheme == ColorScheme::dark ? "dark" : "light")
            .arg(static_cast<int>(scale * 100));
    }
};

// The largest size is taken from the end of the levels, so this relies on their being in ascending
// order.
const std::vector<Look> kLooks = {{1.0, ColorScheme::light},
                                  {1.0, ColorScheme::dark},
                                  {PanelMetrics::levels.back().scale, ColorScheme::light},
                                  {PanelMetrics::levels.back().scale, ColorScheme::dark}};

// A clear window drawn over a plain grey, as it would show over a desktop.
QImage onDesktop(QWidget* widget) {
    // The widget's own painting may leave parts transparent, which a viewer could show in any
    // colour. Painting it over an opaque grey settles what is seen there.
    const QImage own = renderOwnPainting(widget);
    QImage image(own.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the fill must come before the drawing.
    image.fill(QColor(0x80, 0x88, 0x8c));
    QPainter painter(&image);
    painter.drawImage(0, 0, own);
    return image;
}

// A failed ASSERT returns from this helper only, so the test still goes on to its remaining
// pictures. The name in the message tells which one failed.
void save(const QImage& image, const QString& name) {
    QDir().mkpath(kFolder);
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    ASSERT_TRUE(image.save(kFolder + "/" + name + ".png")) << name.toStdString();
}

// Picked to strain the layout: a contact with a label, one with only an address, a label
// containing markup and an ampersand, and an address long enough to test the width.
const Json kBook = Json::array(
    {{{"id", "c1"}, {"email", "ann@example.com"}, {"label", "Ann Lindqvist"}},
     {{"id", "c2"}, {"email", "bo.r@example.com"}},
     {{"id", "c3"}, {"email", "tom@example.com"}, {"label", "Tom & <b>Jerry</b>"}},
     {{"id", "c4"}, {"email", "a.very.long.address.for.somebody@subdomain.example.com"}}});

class SimpleGallery : public ::testing::TestWithParam<Look> {};

// Takes three pictures of one window in turn, so each step starts from the state that the step
// before left behind.
TEST_P(SimpleGallery, SendWindow) {
    const Look look = GetParam();
    SimpleHarness h(look.scheme, look.scale);
    h.signIn();
    // The preselected name equals the label of c1 in kBook, which is how the first picture gets
    // its ticked contact.
    h.claim("i1", "Ann Lindqvist");
    h.send->presentWhenReady(h.clock.now(), std::nullopt);
    h.reply("contacts", CommandResult::success(kBook));
    ASSERT_NE(h.send->window(), nullptr);
    save(render(h.send->window()), "send-ticked" + look.suffix());

    QTest::mouseClick(h.send->view()->plusButton(), Qt::LeftButton);
    h.settle();
    h.send->view()->emailField()->setText("new@exa");
    QTest::mouseClick(h.send->view()->addButton(), Qt::LeftButton);
    // The add is refused on purpose, so that the picture is taken with the typed text and a
    // failure to report.
    h.reply("add_contact", CommandResult::failure("That address does not look complete."));
    save(render(h.send->window()), "send-add-form" + look.suffix());

    h.send->view()->plusButton()->click();
    h.settle();
    h.send->view()->sendButton()->click();
    h.reply("check_duplicates", CommandResult::success(Json::array({{{"jobId", "j1"},
                                                                     {"email", "ann@example.com"},
                                                                     {"files", "a.txt"},
                                                                     {"status", "sending"},
                                                                     {"createdAt", 1.0},
                                                                     {"reached", false}}})));
    save(render(h.send->window()), "send-duplicate" + look.suffix());
}

TEST_P(SimpleGallery, SendWindowWithAnEmptyBook) {
    const Look look = GetParam();
    SimpleHarness h(look.scheme, look.scale);
    h.signIn();
    h.claim("i1");
    h.send->presentWhenReady(h.clock.now(), std::nullopt);
    // A successful reply with no contacts, which is a different case from a failed request.
    h.reply("contacts", CommandResult::success(Json::array()));
    save(render(h.send->window()), "send-empty" + look.suffix());
}

TEST_P(SimpleGallery, IncomingWindow) {
    const Look look = GetParam();
    SimpleHarness h(look.scheme, look.scale);
    h.signIn();
    h.store->chooseDestFolder();
    // The picker is closed without a choice. The folder comes from the settings reply that
    // follows, and it lies under the /home/u passed to the window.
    h.dialogs.answerPicker(std::nullopt);
    h.reply("settings",
            CommandResult::success(Json{{"destRoot", "/home/u/Downloads/Received from friends"},
                                        {"destRootConfigured", true}}));
    // The window is created before the events, so it sees both requests arrive.
    h.receive = std::make_unique<SimpleReceiveWindow>(*h.store, h.style, h.screens, "/home/u");
    h.book(kBook);
    // Five names, two of them with characters that markup would swallow, plus a program. The
    // sender has a label in kBook, while the second request's sender is known by address only.
    h.event({{"type", "incoming_request"},
             {"request",
              {{"requestId", "r1"},
               {"fromEmail", "ann@example.com"},
               {"entryCount", 5},
               {"totalBytes", 48'200'000},
               {"topLevelNames", {"Holiday <b>2026</b>", "notes & plans.txt", "c.jpg", "d", "e"}},
               {"programs", {"install.sh"}}}}});
    h.event({{"type", "incoming_request"},
             {"request",
              {{"requestId", "r2"},
               {"fromEmail", "bo.r@example.com"},
               {"entryCount", 1},
               {"totalBytes", 1200},
               {"topLevelNames", {"x.pdf"}}}}});
    ASSERT_NE(h.receive->window(), nullptr);
    save(render(h.receive->window()), "incoming-many" + look.suffix());

    // Two requests are waiting, so front() is valid, and declining it leaves one for the second
    // picture.
    h.store->decline(h.store->requests().incoming.get().front());
    h.settle();
    save(render(h.receive->window()), "incoming-one" + look.suffix());
}

TEST_P(SimpleGallery, Notices) {
    const Look look = GetParam();
    SimpleHarness h(look.scheme, look.scale);
    h.notices = std::make_unique<SimpleNoticeWindow>(*h.store, h.style, h.screens);
    // Only the last notice carries a transfer. The first two show the form without one.
    Transfer t;
    t.id = "t1";
    t.destRoot = "/home/u/Downloads";
    h.store->pushSimpleNotice(
        {"sent:i1", "Sent!",
         "We asked Ann Lindqvist to accept \"Holiday photos.zip\". We'll let you know as soon as "
         "they answer.",
         10});
    h.store->pushSimpleNotice(
        {"s:t2", "Tom & <b>Jerry</b> said yes!", "Sending your files now.", 8});
    h.store->pushSimpleNotice(
        {"r:t1", "Your file from Ann Lindqvist has arrived!", "It is saved in Downloads.", 30, t});
    // The three notices are pushed before the widgets run, so they are drawn together in one
    // window.
    h.settle();
    ASSERT_NE(h.notices->window(), nullptr);
    save(onDesktop(h.notices->window()), "notices" + look.suffix());
}

TEST_P(SimpleGallery, ModeChoiceCard) {
    const Look look = GetParam();
    // The card sits in the panel's list, so this test needs the panel's harness. The choice is set
    // pending before build, so the card is there from the first layout.
    PanelHarness h;
    h.connect();
    h.snapshot({{"configured", true}, {"online", true}, {"email", "me@example.com"}});
    h.store->setModeChoicePending(true);
    h.build(look.scale, look.scheme);
    ASSERT_NE(h.view().listWidget("modeChoice"), nullptr);
    save(h.render(), "panel-mode-choice" + look.suffix());
}

// Test names may hold only letters, digits and underscores, so the hyphens of suffix() are left
// out, giving "dark100".
INSTANTIATE_TEST_SUITE_P(Looks, SimpleGallery, ::testing::ValuesIn(kLooks), [](const auto& info) {
    return (info.param.scheme == ColorScheme::dark ? "dark" : "light") +
           std::to_string(static_cast<int>(info.param.scale * 100));
});

}  // namespace
}  // namespace omx::test
