// The connection test and the self-diagnosis: the engine does the work, these follow it.
#include "store/ConnectionTest.h"

#include <algorithm>

#include "engine/Commands.h"
#include "engine/SharedCommands.h"
#include "engine/Text.h"
#include "platform/NotificationCenter.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

using Json = nlohmann::json;

}  // namespace

ConnectionTestModel::ConnectionTestModel(CoalescedSignal& changes, Scheduler& scheduler,
                                         NotificationCenter& notifications,
                                         std::string wantsPanelOpen)
    : showing(changes, false)
    , mode(changes, Mode::pick)
    , asks(changes)
    , runningTo(changes)
    , step(changes)
    , result(changes)
    , scheduler_(scheduler)
    , notifications_(notifications)
    , wantsPanelOpen_(std::move(wantsPanelOpen)) {}

ConnectionTestModel::~ConnectionTestModel() {
    watchdog_.cancel();
}

void ConnectionTestModel::open() {
    if (mode.get() == Mode::result) mode.set(Mode::pick);
    showing.set(true);
}

void ConnectionTestModel::follow(PanelStore& store) {
    stopPending = false;
    store_ = store.weak_from_this();
    watchdog_.cancel();
    const std::int64_t token = ++followToken_;
    std::weak_ptr<PanelStore> weak = store_;
    watchdog_ = scheduler_.after(Millis(kWatchdogMs), [weak, token] {
        if (auto self = weak.lock()) self->connectionTest().giveUp(token);
    });
}

void ConnectionTestModel::giveUp(std::int64_t token) {
    if (token != followToken_ || mode.get() != Mode::running) return;
    runningTo.set(std::nullopt);
    runningId.reset();
    step.set("");
    stopPending = false;
    mode.set(Mode::pick);
    if (auto store = store_.lock()) store->setLastError(ProbeResult::kNoResult);
}

void ConnectionTestModel::start(const std::string& email, PanelStore& store) {
    const std::string address = trimmed(email, Blanks::WhiteSpace);
    if (address.find('@') == std::string::npos) {
        store.setLastError(kNeedsAddress);
        return;
    }
    runningTo.set(address);
    runningId.reset();
    step.set("asking");
    mode.set(Mode::running);
    follow(store);
    std::weak_ptr<PanelStore> weak = store.weak_from_this();
    Scheduler& scheduler = scheduler_;
    store.client().send(commands::probe(address), kProbeTimeout,
                        [weak, &scheduler](const CommandResult& reply) {
                            scheduler.post([weak, reply] {
                                auto self = weak.lock();
                                if (!self) return;
                                auto& model = self->connectionTest();
                                if (!reply.ok()) {
                                    self->setLastError(reply.error().message);
                                    if (model.mode.get() == Mode::running) {
                                        model.mode.set(Mode::pick);
                                    }
                                    return;
                                }
                                if (!reply.value()) return;
                                if (auto report = ProbeResult::from(*reply.value())) {
                                    model.done(*report);
                                }
                            });
                        });
}

void ConnectionTestModel::sendCancel(const std::string& requestId) {
    if (auto store = store_.lock()) {
        store->client().sendWithoutReply(commands::probeCancel(requestId));
    }
}

void ConnectionTestModel::stop(PanelStore& store) {
    store_ = store.weak_from_this();
    if (runningId) {
        sendCancel(*runningId);
    } else if (mode.get() == Mode::running) {
        stopPending = true;
    }
    step.set("stopping");
}

void ConnectionTestModel::answer(const ProbeAsk& ask, bool allow, PanelStore& store) {
    const std::string requestId = ask.requestId;
    asks.modify([&](auto& list) {
        std::erase_if(list, [&](const ProbeAsk& a) { return a.requestId == requestId; });
    });
    // Whether this answer set up the running page, for undoing it when the answer fails.
    const bool follows = allow && mode.get() != Mode::running;
    std::weak_ptr<PanelStore> weak = store.weak_from_this();
    Scheduler& scheduler = scheduler_;
    store.client().send(
        commands::probeAnswer(requestId, allow), kProbeTimeout,
        [weak, &scheduler, requestId, follows](const CommandResult& reply) {
            if (reply.ok()) return;
            scheduler.post([weak, requestId, follows, message = reply.error().message] {
                auto self = weak.lock();
                if (!self) return;
                self->setLastError(message);
                // Without the answer no report comes: back to the pick page.
                auto& model = self->connectionTest();
                if (follows && model.mode.get() == Mode::running && model.runningId == requestId) {
                    model.runningTo.set(std::nullopt);
                    model.runningId.reset();
                    model.step.set("");
                    model.stopPending = false;
                    model.mode.set(Mode::pick);
                }
            });
        });
    if (!follows) return;
    runningTo.set(ask.fromEmail);
    runningId = requestId;
    step.set("connecting");
    mode.set(Mode::running);
    follow(store);
}

void ConnectionTestModel::finishReading() {
    if (held) {
        ProbeResult report = std::move(*held);
        held.reset();
        mode.set(Mode::pick);
        done(report);
        return;
    }
    mode.set(Mode::pick);
    if (asks.get().empty()) showing.set(false);
}

void ConnectionTestModel::asked(const ProbeAsk& ask) {
    const auto& list = asks.get();
    if (std::any_of(list.begin(), list.end(),
                    [&](const ProbeAsk& a) { return a.requestId == ask.requestId; })) {
        return;
    }
    asks.modify([&](auto& l) { l.push_back(ask); });
    showing.set(true);
    notifications_.post(wantsPanelOpen_);
}

void ConnectionTestModel::askGone(const std::string& requestId) {
    asks.modify([&](auto& list) {
        std::erase_if(list, [&](const ProbeAsk& a) { return a.requestId == requestId; });
    });
}

void ConnectionTestModel::progress(const std::string& requestId, const std::string& word) {
    if (mode.get() != Mode::running) return;
    if (runningId && *runningId != requestId) return;
    runningId = requestId;
    step.set(word);
    if (stopPending) {
        stopPending = false;
        sendCancel(requestId);
        step.set("stopping");
    }
}

void ConnectionTestModel::done(const ProbeResult& report) {
    if (shown.count(report.requestId)) return;
    if (mode.get() == Mode::running && runningId && *runningId != report.requestId) {
        held = report;
        return;
    }
    shown.insert(report.requestId);
    result.set(report);
    runningId.reset();
    runningTo.set(std::nullopt);
    stopPending = false;
    watchdog_.cancel();
    mode.set(Mode::result);
    showing.set(true);
    notifications_.post(wantsPanelOpen_);
}

DiagnoseModel::DiagnoseModel(CoalescedSignal& changes)
    : showing(changes, false)
    , mode(changes, Mode::running)
    , items(changes)
    , summary(changes)
    , ok(changes, true)
    , details(changes) {}

std::vector<DiagnoseItem> DiagnoseModel::findings(const Json* list) {
    std::vector<DiagnoseItem> found;
    if (!list || !list->is_array()) return found;
    if (!std::all_of(list->begin(), list->end(), [](const Json& e) { return e.is_object(); })) {
        return found;
    }
    const auto text = [](const Json& object, const char* key) -> std::optional<std::string> {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    for (const auto& element : *list) {
        auto id = text(element, "id");
        auto status = text(element, "status");
        if (!id || !status) continue;
        auto title = text(element, "title").value_or(*id);
        found.push_back({.id = std::move(*id),
                         .status = std::move(*status),
                         .title = std::move(title),
                         .detail = text(element, "detail").value_or(""),
                         .fix = text(element, "fix")});
    }
    return found;
}

void DiagnoseModel::run(PanelStore& store) {
    mode.set(Mode::running);
    const std::int64_t token = ++runToken_;
    std::weak_ptr<PanelStore> weak = store.weak_from_this();
    Scheduler& scheduler = store.scheduler();
    store.client().send(commands::diagnoseSelf(), kTimeout,
                        [weak, &scheduler, token](const CommandResult& reply) {
                            scheduler.post([weak, token, reply] {
                                auto self = weak.lock();
                                if (!self) return;
                                std::optional<std::string> error;
                                if (!reply.ok()) error = reply.error().message;
                                self->diagnose().answered(
                                    token, *self, reply.ok() ? reply.value() : std::nullopt, error);
                            });
                        });
}

void DiagnoseModel::answered(std::int64_t token, PanelStore& store,
                             const std::optional<Json>& value,
                             const std::optional<std::string>& error) {
    // A check started later has the sheet now.
    if (token != runToken_) return;
    std::optional<std::string> failure = error;
    // A reply without findings would leave "Checking this computer..." up for good.
    if (!failure && (!value || !value->is_object())) failure = SharedFolders::kUnexpectedReply;
    if (failure) {
        store.setLastError(*failure);
        showing.set(false);
        return;
    }
    const auto it = value->find("items");
    items.set(findings(it == value->end() ? nullptr : &*it));
    const auto textAt = [&](const char* key) {
        const auto at = value->find(key);
        return at != value->end() && at->is_string() ? at->get<std::string>() : std::string();
    };
    summary.set(textAt("summary"));
    const auto verdict = value->find("ok");
    ok.set(verdict != value->end() && verdict->is_boolean() && verdict->get<bool>());
    details.set(textAt("details"));
    mode.set(Mode::result);
}

}  // namespace omx
