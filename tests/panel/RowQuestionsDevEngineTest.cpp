// The development engine's questions, brought up in the panel and answered from it, as
// `OMX_DEV_QUESTIONS=1 make run` shows them.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "engine/ControlClient.h"
#include "kit/qt/StyledButton.h"
#include "panel/qt/DirectionSection.h"
#include "panel/qt/RowQuestions.h"
#include "panel/qt/ScheduledSection.h"
#include "panel/qt/TransferRow.h"
#include "store/EngineLink.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

// Goes through the Receive, Send and Scheduled tabs against a real engine process. Each step
// clicks an answer and then polls until the engine's own update changes the panel, so a click that
// never reached the engine would time out.
TEST(RowQuestionsDevEngine, EachQuestionShowsAndIsAnsweredFromThePanel) {
    TempHome home;
    EngineProcess engine({"omx", "daemon"}, {"OMX_DEV_QUESTIONS=1", "OMX_DEV_TICK_MS=60000"});
    ASSERT_TRUE(engine.waitListening(home.socketPath())) << engine.standardError();
    // Filled in by clientLink, which takes it by reference, so it has to exist before the harness.
    // The test needs it at the end to stop the connection itself.
    std::shared_ptr<ControlClient> client;
    PanelHarness h(PanelHarness::clientLink(home.socketPath(), client));
    h.build();
    const auto until = [&](const std::function<bool()>& predicate) { return h.until(predicate); };
    // Collects the rows of one list in display order and skips entries that are not rows. While
    // the list for that key is not on screen the result is empty, so callers can poll with it.
    const auto rows = [&](const std::string& key) {
        std::vector<TransferRow*> found;
        if (auto* section = dynamic_cast<DirectionSection*>(h.view().listWidget(key))) {
            for (const auto& entry : section->entries()) {
                if (entry.kind != SectionEntry::Kind::row) continue;
                if (TransferRow* row = section->row(entry.transfer->id)) found.push_back(row);
            }
        }
        return found;
    };
    // Gives the first row that fits, or null. Callers look rows up again after each answer and
    // compare ids, because an update may replace the widgets.
    const auto rowWhere = [&](const std::string& key, auto asks) -> TransferRow* {
        for (TransferRow* row : rows(key)) {
            if (asks(*row)) return row;
        }
        return nullptr;
    };

    h.store->setActiveTab(TransferTab::receive);
    const auto clash = [&] {
        return rowWhere("tab:receive:newest",
                        [](TransferRow& row) { return row.collisionPrompt() != nullptr; });
    };
    ASSERT_TRUE(until([&] { return clash() != nullptr; }));
    const std::string clashId = clash()->transfer().id;
    clash()->collisionPrompt()->button("Keep Both")->click();
    // One of the clashes is answered, 56 remain, and the same transfer has to go on asking.
    // Comparing the id rules out another row that happens to show a clash.
    ASSERT_TRUE(until([&] {
        const auto* t = clash() ? &clash()->transfer() : nullptr;
        return t && t->id == clashId && t->pendingClashCount == 56;
    }));
    const auto received = rows("tab:receive:newest");
    // Counted before the retry below, which takes one of the three space prompts away.
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](TransferRow* row) { return row->spacePrompt() != nullptr; }),
              3);
    TransferRow* drive = rowWhere("tab:receive:newest", [](TransferRow& row) {
        return row.spacePrompt() && row.spacePrompt()->face().retryLabel == "I plugged it in";
    });
    ASSERT_NE(drive, nullptr);
    const std::string driveId = drive->transfer().id;
    drive->spacePrompt()->retryButton()->click();
    // The row has to stay in the list while its prompt goes; a row that vanished altogether would
    // not satisfy this.
    ASSERT_TRUE(until([&] {
        return rowWhere("tab:receive:newest", [&](TransferRow& row) {
                   return row.transfer().id == driveId && !row.spacePrompt();
               }) != nullptr;
    }));

    h.store->setActiveTab(TransferTab::send);
    // Rows with a jobId are left out, so the request answered here belongs to a single transfer
    // and not to a run of a scheduled job.
    const auto theirs = [&] {
        return rowWhere("tab:send:newest", [](TransferRow& row) {
            return row.changeCard() && row.changeCard()->face().theirs && !row.transfer().jobId;
        });
    };
    ASSERT_TRUE(until([&] { return theirs() != nullptr; }));
    const std::string askedId = theirs()->transfer().id;
    theirs()->changeCard()->sendNowButton()->click();
    ASSERT_TRUE(until([&] {
        return rowWhere("tab:send:newest", [&](TransferRow& row) {
                   return row.transfer().id == askedId && !row.transfer().change;
               }) != nullptr;
    }));
    TransferRow* invited = rowWhere("tab:send:newest", [](TransferRow& row) {
        return row.changeCard() && row.changeCard()->face().invite;
    });
    ASSERT_NE(invited, nullptr);
    ASSERT_NE(invited->expiryButton(), nullptr);
    invited->changeCard()->invite()->hubButton()->click();
    // The click asks for the invitation to be sent by the hub. The row is searched for anew in
    // each poll, and the stage is read from whatever widget is there then.
    ASSERT_TRUE(until([&] {
        TransferRow* row = rowWhere("tab:send:newest", [](TransferRow& r) {
            return r.changeCard() && r.changeCard()->face().invite;
        });
        return row && row->changeCard()->invite()->face().stage == InviteHelpFace::Stage::sentByHub;
    }));

    h.store->setActiveTab(TransferTab::scheduled);
    const auto scheduled = [&] {
        return dynamic_cast<ScheduledSection*>(h.view().listWidget("tab:scheduled"));
    };
    // Without Q_OBJECT, findChildren would take every widget for a row: look them up by job.
    const auto scheduledRows = [&] {
        std::vector<ScheduledRow*> found;
        for (const auto& job : h.store->transfers().jobs.get()) {
            if (ScheduledRow* row = scheduled() ? scheduled()->row(job.id) : nullptr)
                found.push_back(row);
        }
        return found;
    };
    ASSERT_TRUE(until([&] { return scheduledRows().size() == 5; }));
    ScheduledRow* first = scheduledRows().front();
    // The id is copied before the click, since the row and its job may be gone by the time the
    // removal is checked.
    const std::string removed = first->job().id;
    first->removeButton()->click();
    ASSERT_TRUE(until([&] { return scheduled() && !scheduled()->row(removed); }));

    // The client stops first, so the engine goes down without an open connection from the panel.
    // It then has to exit on SIGTERM by itself.
    client->stop();
    engine.signal(SIGTERM);
    EXPECT_TRUE(engine.waitExit());
}

}  // namespace
}  // namespace omx::test
