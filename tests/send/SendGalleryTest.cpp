// Renders the send sheet to PNG files under the build folder, for a look by eye: light and dark.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "SheetHost.h"
#include "kit/qt/TextField.h"
#include "kit/qt/StyledButton.h"
#include "send/qt/SheetRows.h"
#include "support/FakeEngineLink.h"

namespace omx::test {
namespace {

class SendGallery : public ::testing::TestWithParam<ColorScheme>, protected FakeStoreServices {
protected:
    void SetUp() override {
        store = PanelStore::create(services(link));
        link->connection(true);
        clock.drain();
        event({{"type", "snapshot"}, {"hub", signedInHub()}});
    }
    void event(const Json& e) {
        link->event(e);
        clock.drain();
    }
    void reply(const std::string& command, const CommandResult& result) {
        ASSERT_TRUE(link->reply(command, result)) << command;
        clock.drain();
    }
    void claim(const Json& intent) {
        event({{"type", "send_intent"}, {"intent", intent}});
        Json claimed = intent;
        claimed["state"] = "claimed";
        reply("claim_intent", CommandResult::success(Json{{"intent", claimed}, {"claimToken", "t"}}));
    }
    void book() {
        reply("contacts",
              CommandResult::success(Json::array(
                  {contactJson("c1", "ana.lima@example.com", "Ana Lima"),
                   contactJson("c2", "tom@example.org", "", false),
                   contactJson("me", "me@example.com", "Me", true, true)})));
    }
    void save(RequestorSheet& sheet, const std::string& name) {
        const QString scheme = GetParam() == ColorScheme::dark ? "dark" : "light";
        const QString folder = QStringLiteral(OMX_SEND_GALLERY_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QImage image = test::render(&sheet);
        ASSERT_FALSE(image.isNull());
        const QString file = folder + "/" + QString::fromStdString(name) + "-" + scheme + ".png";
        ASSERT_TRUE(image.save(file)) << file.toStdString();
    }

    std::shared_ptr<FakeEngineLink> link = std::make_shared<FakeEngineLink>(&clock);
    std::shared_ptr<PanelStore> store;
};

TEST_P(SendGallery, OneFile) {
    claim(intentJson("i1", "pending", {"report.pdf"}, 0, 1, 182000));
    book();
    SheetHost host(*store, clock, 1.0, GetParam());
    host.sheet->row("c1")->click();
    save(*host.sheet, "one-file");
}

TEST_P(SendGallery, FiveItemsSixWarningsAndAQueueOfFive) {
    for (int i = 5; i >= 2; --i) {
        claim(intentJson("q" + std::to_string(i), "pending",
                         i == 4 ? std::vector<std::string>{}
                                : std::vector<std::string>{"Batch " + std::to_string(i)}));
        if (i == 5) book();
    }
    claim(intentJson("i1", "pending",
                     {"Holiday photos", "Tax return 2025.pdf", "notes & <drafts>.txt", "Music",
                      "Video.mov"},
                     6, 1289, 3.4e9));
    SheetHost host(*store, clock, 1.0, GetParam());
    save(*host.sheet, "five-items-six-warnings-queue-of-five");
}

TEST_P(SendGallery, AddFormWithItsError) {
    claim(intentJson("i1", "pending", {"report.pdf"}, 0, 1, 182000));
    book();
    SheetHost host(*store, clock, 1.0, GetParam());
    RequestorSheet& sheet = *host.sheet;
    sheet.addPersonButton()->click();
    sheet.emailField()->setText("Ana.Lima@example.com");
    emit sheet.emailField()->textEdited(sheet.emailField()->text());
    sheet.addButton()->click();
    save(sheet, "add-form-error");
}

TEST_P(SendGallery, HiddenItemsAndDuplicateCards) {
    claim(intentJson("i1", "pending", {"Holiday"}, 0, 14, 2.5e7));
    book();
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i)
        names.push_back(i % 2 ? ".DS_Store" : ".git/config-" + std::to_string(i));
    reply("check_hidden", CommandResult::success(Json{{"total", 12}, {"names", names}}));
    SheetHost host(*store, clock, 1.0, GetParam());
    RequestorSheet& sheet = *host.sheet;
    sheet.row("c1")->click();
    sheet.row("c2")->click();
    sheet.sendButton()->click();
    const double now = static_cast<double>(clock.now());
    reply("check_duplicates",
          CommandResult::success(Json::array(
              {{{"jobId", "j1"}, {"email", "ana.lima@example.com"}, {"files", "Holiday"},
                {"status", "sending"}, {"createdAt", now - 25 * 60 * 1000}, {"reached", true}},
               {{"jobId", "j2"}, {"email", "tom@example.org"}, {"files", "Holiday"},
                {"status", "scheduled"}, {"scheduleText", "Tomorrow 09:00"},
                {"createdAt", now - 3 * 3600 * 1000}, {"reached", false}}})));
    save(sheet, "hidden-and-duplicate-cards");
}

INSTANTIATE_TEST_SUITE_P(Schemes, SendGallery,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

}  // namespace
}  // namespace omx::test
