// Self-update: the engine's update state, the user's check, when a downloaded build installs by
// itself, and the staging that prepares the swap at quit.
#include <unistd.h>

#include <exception>

#include "engine/Decode.h"
#include "platform/Bundle.h"
#include "platform/Defaults.h"
#include "store/BackgroundWork.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

// A reply without a result, or one that is not an update record, counts as no record.
std::optional<UpdateInfo> recordOf(const CommandResult& result) {
    if (!result.ok() || !result.value()) return std::nullopt;
    return decode<UpdateInfo>(*result.value());
}

// Staging reports every failure as a value: nothing thrown may leave the background thread.
std::variant<StagedUpdate, UpdateError> stageSafely(const std::string& zip, std::int64_t build,
                                                    const std::string& beside) {
    try {
        return SelfUpdate::stageUpdate(zip, build, beside);
    } catch (const std::exception& error) {
        return UpdateError{error.what()};
    }
}

}  // namespace

void PanelStore::beginUpdates() {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    updateTimer_ = scheduler_.every(kUpdatePeriod, [weak] {
        if (auto self = weak.lock()) self->installUpdateIfIdle();
    });
}

void PanelStore::setUpdateShell(Processes& processes, std::function<void()> terminate) {
    updateProcesses_ = &processes;
    terminate_ = std::move(terminate);
}

void PanelStore::refreshUpdate() {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    client_->send({{"cmd", "update_status"}}, kCommandTimeout,
                  [weak, &scheduler](const CommandResult& result) {
                      if (weak.expired()) return;
                      auto record = recordOf(result);
                      if (!record) return;
                      scheduler.post([weak, record = std::move(*record)] {
                          auto self = weak.lock();
                          if (!self) return;
                          self->update_.set(record);
                          self->installUpdateIfIdle();
                      });
                  });
}

void PanelStore::onUpdate(const Json& event) {
    const auto found = event.find("update");
    if (found == event.end()) return;
    auto record = decode<UpdateInfo>(*found);
    if (!record) return;
    update_.set(std::move(*record));
    installUpdateIfIdle();
}

bool PanelStore::quietEnough() const {
    return !hasActiveTransfers() && incoming_.get().empty() && remoteCollisions_.get().empty() &&
           !activeIntent() && !showAddressBook_.get() && !showShared_.get();
}

void PanelStore::installUpdateIfIdle() {
    const UpdateInfo& info = update_.get();
    if (info.state != "ready" || !info.file || installingUpdate_.get() || !updateWhenQuiet_.get() ||
        !quietEnough()) {
        return;
    }
    installUpdate(false);
}

void PanelStore::checkForUpdates() {
    const std::int64_t token = ++updateCheckToken_;
    updateCheckTick_.set(updateCheckTick_.get() + 1);
    updateNote_.set(std::nullopt);
    checkingUpdate_.set(true);
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    client_->send({{"cmd", "update_check"}}, kUpdateCheckTimeout,
                  [weak, &scheduler, token](const CommandResult& result) {
                      scheduler.post([weak, token, result] {
                          if (auto self = weak.lock()) self->checkAnswered(token, result);
                      });
                  });
}

void PanelStore::checkAnswered(std::int64_t token, const CommandResult& result) {
    if (token != updateCheckToken_) return;
    checkingUpdate_.set(false);
    if (!result.ok()) {
        updateNote_.set(kCheckFailedPrefix + result.error().message);
        return;
    }
    auto record = recordOf(result);
    if (!record) {
        updateNote_.set(std::nullopt);
        return;
    }
    update_.set(std::move(*record));
    const UpdateInfo& info = update_.get();
    if (info.state == "disabled") {
        updateNote_.set(kUpdatesDisabledNote);
    } else if (info.state == "error") {
        updateNote_.set(kCheckErrorPrefix + info.error.value_or(kUnknownError));
    } else if (info.state == "ready") {
        updateNote_.set(std::nullopt);
        updateDeferred_.set(false);
    } else {
        updateNote_.set(kUpToDateNote);
    }
}

void PanelStore::cancelUpdateCheck() {
    ++updateCheckToken_;
    checkingUpdate_.set(false);
    updateNote_.set(std::nullopt);
}

void PanelStore::dismissUpdateNote() {
    updateNote_.set(std::nullopt);
}

void PanelStore::installUpdate(bool userAsked) {
    const UpdateInfo& info = update_.get();
    if (info.state != "ready" || !info.file || installingUpdate_.get() || !info.build) return;
    const std::string app = applicationPath_.string();
    if (!SelfUpdate::isInstalledCopy(app)) {
        if (userAsked) updateNote_.set(SelfUpdate::kCannotUpdateNote);
        return;
    }
    const std::int64_t build = *info.build;
    if (defaults_.integer(kUpdateFailedBuildKey).value_or(0) == build) {
        if (!userAsked) return;
        defaults_.remove(kUpdateFailedBuildKey);
    }
    installingUpdate_.set(true);
    const pid_t pid = ::getpid();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    background_.run([weak, &scheduler, zip = *info.file, build, app, pid] {
        auto outcome = stageSafely(zip, build, app);
        scheduler.post([weak, build, app, pid, outcome = std::move(outcome)]() mutable {
            if (auto self = weak.lock()) self->stagingEnded(build, pid, app, std::move(outcome));
        });
    });
}

// The failed build is written here rather than on the staging thread: the defaults are the
// main thread's.
void PanelStore::stagingEnded(std::int64_t build, pid_t pid, const std::string& app,
                              std::variant<StagedUpdate, UpdateError> outcome) {
    if (const auto* error = std::get_if<UpdateError>(&outcome)) {
        defaults_.setInteger(kUpdateFailedBuildKey, build);
        installingUpdate_.set(false);
        updateNote_.set(SelfUpdate::kInstallFailedPrefix + error->message);
        return;
    }
    const auto staged = std::get<StagedUpdate>(std::move(outcome));
    Processes* processes = updateProcesses_;
    const auto identifier = Bundle(app).info("CFBundleIdentifier");
    pendingUpdateSwap_ = [processes, pid, app, staged, identifier] {
        if (processes) {
            SelfUpdate::spawnSwapHelper(*processes, pid, app, staged.app, staged.inPlace,
                                        identifier);
        }
    };
    pendingUpdateStage_ = staged.app;
    if (terminate_) scheduler_.post(terminate_);
}

void PanelStore::runPendingUpdateSwap() {
    if (!pendingUpdateSwap_) return;
    auto swap = std::move(pendingUpdateSwap_);
    pendingUpdateSwap_ = nullptr;
    swap();
}

void PanelStore::cancelPendingUpdate() {
    if (!pendingUpdateSwap_) return;
    pendingUpdateSwap_ = nullptr;
    if (pendingUpdateStage_) SelfUpdate::removeStage(*pendingUpdateStage_);
    pendingUpdateStage_ = std::nullopt;
    installingUpdate_.set(false);
}

}  // namespace omx
