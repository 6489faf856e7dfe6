// The road of one scheduled send to a new person against the development engine: Later with a
// window, the service's invitation, and the person's entry edited in the address book.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/qt/CheckToggle.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "send/qt/AddressBookSheet.h"
#include "send/qt/InviteSection.h"
#include "send/qt/RequestorSheet.h"
#include "send/qt/WhenSection.h"
#include "store/EngineLink.h"
#include "support/qt/DemoSession.h"

namespace omx::test {
namespace {

void type(TextField* field, const std::string& text) {
    field->setText(QString::fromStdString(text));
    emit field->textEdited(field->text());
}

TEST(DemoSend, ALaterSendWithAWindowInvitesANewPersonWhoseEntryIsThenEdited) {
    DemoSession demo;
    ASSERT_TRUE(demo.start());
    const TempHome& home = demo.home;
    PanelHarness& harness = demo.harness;
    const auto file = home.path() / "report.pdf";
    std::ofstream(file) << "a report";
    const auto until = [&](const std::function<bool()>& predicate) {
        return demo.until(predicate);
    };
    ASSERT_TRUE(until([&] { return harness.store->account().hub.get().configured; }));
    harness.store->compose({file.string()}, "drop");
    const auto sheet = [&] { return dynamic_cast<RequestorSheet*>(harness.view().sheet()); };
    ASSERT_TRUE(until([&] { return sheet() != nullptr; }));

    sheet()->addPersonButton()->click();
    type(sheet()->emailField(), "jo.new@example.net");
    ASSERT_TRUE(until([&] { return harness.store->invitations().preview.get().has_value(); }));
    EXPECT_EQ(harness.store->invitations().preview.get()->to, "jo.new@example.net");
    sheet()->inviteSection()->choice(InviteMode::hub)->click();
    WhenSection& when = *sheet()->whenSection();
    when.picker()->segment(1)->click();
    type(when.timeField(), "18:00");
    when.windowToggle()->click();
    harness.settle();
    ASSERT_TRUE(sheet()->sendButton()->isEnabled());
    const double startAt = *sheet()->flow().laterDate();
    sheet()->sendButton()->click();

    // The engine keeps it as a scheduled job to the new person, with the window.
    const auto job = [&]() -> std::optional<ScheduledJob> {
        for (const auto& j : harness.store->transfers().jobs.get()) {
            if (j.email == "jo.new@example.net") return j;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(until([&] { return sheet() == nullptr; }))
        << harness.store->lastError().get().value_or("");
    // The jobs are read again half a second after a scheduled send is confirmed.
    ASSERT_TRUE(until([&] {
        harness.clock.advance(std::chrono::milliseconds(100));
        return job().has_value();
    })) << harness.store->lastError().get().value_or("");
    ASSERT_TRUE(job()->schedule);
    EXPECT_EQ(job()->schedule->startAt, startAt);
    ASSERT_TRUE(job()->schedule->window);
    EXPECT_EQ(job()->schedule->window->start, "23:00");
    EXPECT_EQ(job()->schedule->window->end, "07:00");

    // The new person is in the address book; a name given there reaches the engine.
    harness.store->setShowAddressBook(true);
    const auto book = [&] { return dynamic_cast<AddressBookSheet*>(harness.view().sheet()); };
    ASSERT_TRUE(until([&] { return book() != nullptr; }));
    const auto jo = [&]() -> std::optional<Contact> {
        for (const auto& c : harness.store->account().contacts.get()) {
            if (c.email == "jo.new@example.net") return c;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(until([&] { return jo() && book()->row(jo()->id); }));
    book()->row(jo()->id)->click();
    type(book()->nameField(), "Jo New");
    book()->submitButton()->click();
    ASSERT_TRUE(until([&] { return jo() && jo()->label == "Jo New"; }));
    EXPECT_FALSE(book()->addForm()->isVisibleTo(book()));
}

}  // namespace
}  // namespace omx::test
