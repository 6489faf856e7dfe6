// The connection test and the self-diagnosis: the engine does the work, the store follows it.
#include "store/ConnectionTest.h"

#include <algorithm>

#include "engine/Commands.h"
#include "engine/Events.h"
#include "engine/SharedCommands.h"
#include "engine/Text.h"
#include "platform/NotificationCenter.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

using Json = nlohmann::json;
using Mode = ConnectionTest::Mode;

}  // namespace

// A report already read is not shown again on opening, while a running test keeps its page.
void PanelStore::openConnectionTest() {
    if (connectionTest_.mode.get() == Mode::result) connectionTest_.mode.set(Mode::pick);
    connectionTest_.showing.set(true);
}

// Hides the sheet without stopping the test; connectionTestDone brings it up again with the
// report.
void PanelStore::closeConnectionTest() {
    connectionTest_.showing.set(false);
}

// Called once the running page is set up, for a test started here or one allowed for somebody
// else. The new token disarms the earlier watchdog even if its callback still runs: it holds 1,
// followToken is now 2, and giveUpConnectionTest returns.
void PanelStore::followConnectionTest() {
    ConnectionTest& t = connectionTest_;
    t.stopPending = false;
    t.watchdog.cancel();
    const std::int64_t token = ++t.followToken;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    t.watchdog = scheduler_.after(Millis(ConnectionTest::kWatchdogMs), [weak, token] {
        if (auto self = weak.lock()) self->giveUpConnectionTest(token);
    });
}

void PanelStore::giveUpConnectionTest(std::int64_t token) {
    ConnectionTest& t = connectionTest_;
    // Does nothing for a test that has been replaced or has already left the running page.
    if (token != t.followToken || t.mode.get() != Mode::running) return;
    t.runningTo.set(std::nullopt);
    t.runningId.reset();
    t.step.set("");
    t.stopPending = false;
    t.mode.set(Mode::pick);
    setLastError(ProbeResult::kNoResult);
}

void PanelStore::startConnectionTest(const std::string& email) {
    ConnectionTest& t = connectionTest_;
    const std::string address = trimmed(email, Blanks::WhiteSpace);
    if (address.find('@') == std::string::npos) {
        setLastError(ConnectionTest::kNeedsAddress);
        return;
    }
    t.runningTo.set(address);
    // The engine names the test later, in its first progress event. Until then a stop can only be
    // noted, not sent.
    t.runningId.reset();
    t.step.set("asking");
    t.mode.set(Mode::running);
    followConnectionTest();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    // The reply handler needs the scheduler before it knows whether the store still exists, so it
    // holds a reference of its own. The store's state is changed in the posted task, not in the
    // handler.
    Scheduler& scheduler = scheduler_;
    client_->send(commands::probe(address), ConnectionTest::kProbeTimeout,
                  [weak, &scheduler](const CommandResult& reply) {
                      scheduler.post([weak, reply] {
                          auto self = weak.lock();
                          if (!self) return;
                          ConnectionTest& test = self->connectionTest_;
                          if (!reply.ok()) {
                              self->setLastError(reply.error().message);
                              // The test may have ended while the reply was on its way; a report
                              // on show must not be replaced by the pick page.
                              if (test.mode.get() == Mode::running) test.mode.set(Mode::pick);
                              return;
                          }
                          // A success without a value leaves the page running: the report can
                          // still come as an event, and otherwise the watchdog ends the wait.
                          if (!reply.value()) return;
                          if (auto report = ProbeResult::from(*reply.value())) {
                              self->connectionTestDone(*report);
                          }
                      });
                  });
}

void PanelStore::cancelConnectionTest(const std::string& requestId) {
    client_->sendWithoutReply(commands::probeCancel(requestId));
}

// With a known id the cancel goes out now; without one, the first progress event sends it. The
// page stays on running until a report, a failure or the watchdog ends it.
void PanelStore::stopConnectionTest() {
    ConnectionTest& t = connectionTest_;
    if (t.runningId) {
        cancelConnectionTest(*t.runningId);
    } else if (t.mode.get() == Mode::running) {
        t.stopPending = true;
    }
    t.step.set("stopping");
}

// Takes the request off the list before the engine replies. Allowing it also makes this the test
// the sheet follows, unless another is running; then the answer is sent and the running page stays
// as it is.
void PanelStore::answerConnectionTest(const ProbeAsk& ask, bool allow) {
    ConnectionTest& t = connectionTest_;
    const std::string requestId = ask.requestId;
    t.asks.modify([&](auto& list) {
        std::erase_if(list, [&](const ProbeAsk& a) { return a.requestId == requestId; });
    });
    // Whether this answer set up the running page, for undoing it when the answer fails.
    const bool follows = allow && t.mode.get() != Mode::running;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    client_->send(
        commands::probeAnswer(requestId, allow), ConnectionTest::kProbeTimeout,
        [weak, &scheduler, requestId, follows](const CommandResult& reply) {
            if (reply.ok()) return;
            scheduler.post([weak, requestId, follows, message = reply.error().message] {
                auto self = weak.lock();
                if (!self) return;
                self->setLastError(message);
                // Without the answer no report comes: back to the pick page.
                ConnectionTest& test = self->connectionTest_;
                // Undone only while the page still belongs to this request, since another test may
                // have taken it over before the failure came.
                if (follows && test.mode.get() == Mode::running && test.runningId == requestId) {
                    test.runningTo.set(std::nullopt);
                    test.runningId.reset();
                    test.step.set("");
                    test.stopPending = false;
                    test.mode.set(Mode::pick);
                }
            });
        });
    if (!follows) return;
    t.runningTo.set(ask.fromEmail);
    // The id is known from the request, so a stop can be sent at once, unlike in
    // startConnectionTest.
    t.runningId = requestId;
    t.step.set("connecting");
    t.mode.set(Mode::running);
    followConnectionTest();
}

// Leaves the report page. A held report is shown next; otherwise the sheet closes, unless requests
// still wait for an answer.
void PanelStore::finishReadingConnectionTest() {
    ConnectionTest& t = connectionTest_;
    if (t.held) {
        ProbeResult report = std::move(*t.held);
        t.held.reset();
        // Off the running page first, so that connectionTestDone shows the report instead of
        // holding it again.
        t.mode.set(Mode::pick);
        connectionTestDone(report);
        return;
    }
    t.mode.set(Mode::pick);
    if (t.asks.get().empty()) t.showing.set(false);
}

// The same request can come as an event and again through refreshProbes; the id keeps it to one
// entry. New ones go to the end, which keeps the oldest first.
void PanelStore::connectionTestAsked(const ProbeAsk& ask) {
    ConnectionTest& t = connectionTest_;
    const auto& list = t.asks.get();
    if (std::any_of(list.begin(), list.end(),
                    [&](const ProbeAsk& a) { return a.requestId == ask.requestId; })) {
        return;
    }
    t.asks.modify([&](auto& l) { l.push_back(ask); });
    t.showing.set(true);
    notifications_.post(kWantsPanelOpen);
}

void PanelStore::connectionTestDone(const ProbeResult& report) {
    ConnectionTest& t = connectionTest_;
    // A report can come both as the reply to the probe and as an event; the second with the same
    // id is dropped.
    if (t.shown.count(report.requestId)) return;
    // While "a" runs, a report for "b" is held and the page stays with "a". It is not entered in
    // shown, so finishReadingConnectionTest can pass it in again later.
    if (t.mode.get() == Mode::running && t.runningId && *t.runningId != report.requestId) {
        t.held = report;
        return;
    }
    t.shown.insert(report.requestId);
    t.result.set(report);
    t.runningId.reset();
    t.runningTo.set(std::nullopt);
    t.stopPending = false;
    t.watchdog.cancel();
    t.mode.set(Mode::result);
    t.showing.set(true);
    notifications_.post(kWantsPanelOpen);
}

void PanelStore::refreshProbes() {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    client_->send(commands::probes(), ConnectionTest::kProbesTimeout,
                  [weak, &scheduler](const CommandResult& result) {
                      if (!result.ok() || !result.value() || !result.value()->is_array()) return;
                      scheduler.post([weak, list = *result.value()] {
                          for (const auto& element : list) {
                              auto ask = ProbeAsk::from(element);
                              // An unreadable element is skipped and the rest of the list still
                              // counts.
                              if (!ask) continue;
                              if (auto self = weak.lock()) self->connectionTestAsked(*ask);
                          }
                      });
                  });
}

void PanelStore::on(event::ProbeIncoming& e) {
    connectionTestAsked(e.ask);
}

// Has no effect on a request that answerConnectionTest has already removed.
void PanelStore::on(event::ProbeResolved& e) {
    connectionTest_.asks.modify([&](auto& list) {
        std::erase_if(list, [&](const ProbeAsk& a) { return a.requestId == e.requestId; });
    });
}

void PanelStore::on(event::ProbeProgress& e) {
    ConnectionTest& t = connectionTest_;
    if (t.mode.get() != Mode::running) return;
    if (t.runningId && *t.runningId != e.requestId) return;
    // For a test started here, the first progress event supplies the id. Later events with another
    // id are turned away above.
    t.runningId = e.requestId;
    t.step.set(e.step);
    // Sends the stop that had to wait for the id. Stopped early, then told of "p7" at
    // "connecting", the store cancels "p7" and sets the step back to "stopping", which the event
    // had just overwritten.
    if (t.stopPending) {
        t.stopPending = false;
        cancelConnectionTest(e.requestId);
        t.step.set("stopping");
    }
}

void PanelStore::on(event::ProbeDone& e) {
    connectionTestDone(e.report);
}

void PanelStore::openDiagnosis() {
    diagnose_.showing.set(true);
    runDiagnosis();
}

// A check under way goes on, and its reply still fills in the findings.
void PanelStore::closeDiagnosis() {
    diagnose_.showing.set(false);
}

// Each run takes a new token. If run 2 starts before run 1 has answered, the reply with token 1 is
// ignored in diagnosisAnswered.
void PanelStore::runDiagnosis() {
    diagnose_.mode.set(Diagnosis::Mode::running);
    const std::int64_t token = ++diagnose_.runToken;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    client_->send(commands::diagnoseSelf(), Diagnosis::kTimeout,
                  [weak, &scheduler, token](const CommandResult& reply) {
                      scheduler.post([weak, token, reply] {
                          auto self = weak.lock();
                          if (!self) return;
                          std::optional<std::string> error;
                          if (!reply.ok()) error = reply.error().message;
                          self->diagnosisAnswered(token, reply.ok() ? reply.value() : std::nullopt,
                                                  error);
                      });
                  });
}

void PanelStore::diagnosisAnswered(std::int64_t token, const std::optional<Json>& value,
                                   const std::optional<std::string>& error) {
    Diagnosis& d = diagnose_;
    // A check started later has the sheet now.
    if (token != d.runToken) return;
    std::optional<std::string> failure = error;
    // A reply without findings would leave "Checking this computer..." up for good.
    if (!failure && (!value || !value->is_object())) failure = kUnexpectedReply;
    // A failure closes the sheet and shows as the last error; the findings of an earlier run are
    // left as they were.
    if (failure) {
        setLastError(*failure);
        d.showing.set(false);
        return;
    }
    const auto it = value->find("items");
    d.items.set(DiagnoseItem::findings(it == value->end() ? nullptr : &*it));
    // A missing key or a value that is not a string gives an empty text; get would throw on
    // another type.
    const auto textAt = [&](const char* key) {
        const auto at = value->find(key);
        return at != value->end() && at->is_string() ? at->get<std::string>() : std::string();
    };
    d.summary.set(textAt("summary"));
    const auto verdict = value->find("ok");
    // Good only when the reply says so with a boolean true: a missing "ok" or the string "true"
    // counts as false.
    d.ok.set(verdict != value->end() && verdict->is_boolean() && verdict->get<bool>());
    d.details.set(textAt("details"));
    // Set last, so that the result page does not come with fields of the run before.
    d.mode.set(Diagnosis::Mode::result);
}

}  // namespace omx
