// Renders the send sheet to PNG files under the build folder, for a look by eye: light and dark.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "SheetHost.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "send/qt/SheetRows.h"
#include "support/FakeEngineLink.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

// The panel built by the shared harness, with the sheet in its slot.
class SendGallery : public ::testing::TestWithParam<ColorScheme> {
protected:
    void SetUp() override {
        harness.connect();
        harness.snapshot(signedInHub());
        harness.build(1.0, GetParam());
    }
    void event(const Json& e) { harness.event(e); }
    void reply(const std::string& command, const CommandResult& result) {
        ASSERT_TRUE(harness.link->reply(command, result)) << command;
        harness.settle();
    }
    void claim(const Json& intent) {
        event({{"type", "send_intent"}, {"intent", intent}});
        Json claimed = intent;
        claimed["state"] = "claimed";
        reply("claim_intent",
              CommandResult::success(Json{{"intent", claimed}, {"claimToken", "t"}}));
    }
    void book() {
        reply("contacts", CommandResult::success(Json::array(
                              {contactJson("c1", "ana.lima@example.com", "Ana Lima"),
                               contactJson("c2", "tom@example.org", "", false),
                               contactJson("me", "me@example.com", "Me", true, true)})));
    }
    RequestorSheet& sheet() {
        auto* shown = dynamic_cast<RequestorSheet*>(harness.view().sheet());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    void save(const std::string& name) {
        harness.settle();
        const QString scheme = GetParam() == ColorScheme::dark ? "dark" : "light";
        ASSERT_TRUE(harness.save(QStringLiteral(OMX_SEND_GALLERY_DIR),
                                 QString::fromStdString(name) + "-" + scheme));
    }

    PanelHarness harness;
};

TEST_P(SendGallery, OneFile) {
    claim(intentJson("i1", "pending", {"report.pdf"}, 0, 1, 182000));
    book();
    sheet().row("c1")->click();
    save("one-file");
}

TEST_P(SendGallery, FiveItemsSixWarningsAndAQueueOfFive) {
    for (int i = 5; i >= 2; --i) {
        claim(intentJson("q" + std::to_string(i), "pending",
                         i == 4 ? std::vector<std::string>{}
                                : std::vector<std::string>{"Batch " + std::to_string(i)}));
        if (i == 5) book();
    }
    claim(intentJson(
        "i1", "pending",
        {"Holiday photos", "Tax return 2025.pdf", "notes & <drafts>.txt", "Music", "Video.mov"}, 6,
        1289, 3.4e9));
    save("five-items-six-warnings-queue-of-five");
}

TEST_P(SendGallery, AddFormWithItsError) {
    claim(intentJson("i1", "pending", {"report.pdf"}, 0, 1, 182000));
    book();
    RequestorSheet& sheet = this->sheet();
    sheet.addPersonButton()->click();
    sheet.emailField()->setText("Ana.Lima@example.com");
    emit sheet.emailField()->textEdited(sheet.emailField()->text());
    sheet.addButton()->click();
    save("add-form-error");
}

TEST_P(SendGallery, HiddenItemsAndDuplicateCards) {
    claim(intentJson("i1", "pending", {"Holiday"}, 0, 14, 2.5e7));
    book();
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i)
        names.push_back(i % 2 ? ".DS_Store" : ".git/config-" + std::to_string(i));
    reply("check_hidden", CommandResult::success(Json{{"total", 12}, {"names", names}}));
    RequestorSheet& sheet = this->sheet();
    sheet.row("c1")->click();
    sheet.row("c2")->click();
    sheet.sendButton()->click();
    const double now = static_cast<double>(harness.clock.now());
    reply("check_duplicates",
          CommandResult::success(Json::array({{{"jobId", "j1"},
                                               {"email", "ana.lima@example.com"},
                                               {"files", "Holiday"},
                                               {"status", "sending"},
                                               {"createdAt", now - 25 * 60 * 1000},
                                               {"reached", true}},
                                              {{"jobId", "j2"},
                                               {"email", "tom@example.org"},
                                               {"files", "Holiday"},
                                               {"status", "scheduled"},
                                               {"scheduleText", "Tomorrow 09:00"},
                                               {"createdAt", now - 3 * 3600 * 1000},
                                               {"reached", false}}})));
    save("hidden-and-duplicate-cards");
}

INSTANTIATE_TEST_SUITE_P(Schemes, SendGallery,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

}  // namespace
}  // namespace omx::test
