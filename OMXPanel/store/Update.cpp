// Self-update: the engine's update state, the user's check, when a downloaded build installs by
// itself, and the staging that prepares the swap at quit.
#include <unistd.h>

#include "engine/Commands.h"
#include "engine/Decode.h"
#include "engine/Events.h"
#include "platform/Defaults.h"
#include "store/BackgroundWork.h"
#include "store/PanelStore.h"
#include "store/ShellPort.h"

namespace omx {

namespace {

// A reply without a result, or one that is not an update record, counts as no record.
std::optional<UpdateInfo> recordOf(const CommandResult& result) {
    if (!result.ok() || !result.value()) return std::nullopt;
    return decode<UpdateInfo>(*result.value());
}

}  // namespace

// The panel can become quiet without any update event arriving, so the timer asks again every 30
// seconds. The callback holds a weak pointer because the store owns the timer, and a strong one
// could keep the store alive through its own field.
void PanelStore::beginUpdates() {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    updates_.timer = scheduler_.every(Updates::kUpdatePeriod, [weak] {
        if (auto self = weak.lock()) self->installUpdateIfIdle();
    });
}

void PanelStore::refreshUpdate() {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    client_->send(commands::updateStatus(), kCommandTimeout,
                  [weak, &scheduler](const CommandResult& result) {
                      // The record is decoded where the reply arrives, and updates_ is touched
                      // only in the posted task. That task locks the store again, since it may
                      // have gone between the two.
                      if (weak.expired()) return;
                      auto record = recordOf(result);
                      // Without a usable record the state already shown stays as it is.
                      if (!record) return;
                      scheduler.post([weak, record = std::move(*record)] {
                          auto self = weak.lock();
                          if (!self) return;
                          self->updates_.info.set(record);
                          self->installUpdateIfIdle();
                      });
                  });
}

void PanelStore::on(event::Update& e) {
    updates_.info.set(std::move(e.info));
    installUpdateIfIdle();
}

bool PanelStore::quietEnough() const {
    // An install ends in a request to quit, so a running transfer, an unanswered request or
    // collision, an open card or a running test holds it back.
    return !hasActiveTransfers() && requests_.incoming.get().empty() &&
           requests_.remoteCollisions.get().empty() && !activeIntent() &&
           !account_.showAddressBook.get() && !shared_.show.get() && !connectionTest_.busy() &&
           !diagnose_.showing.get();
}

void PanelStore::installUpdateIfIdle() {
    const UpdateInfo& info = updates_.info.get();
    if (info.state != "ready" || !info.file || updates_.installing.get() ||
        !updates_.whenQuiet.get() || !quietEnough()) {
        return;
    }
    // Passing false keeps the refusals silent; the timer would otherwise repeat the same note at
    // every tick.
    installUpdate(false);
}

void PanelStore::checkForUpdates() {
    // The token ties a reply to its check. If this check takes token 1 and a cancel raises the
    // counter to 2, the reply carrying 1 is dropped in checkAnswered.
    const std::int64_t token = ++updates_.checkToken;
    // A counter, unlike a flag, also changes when the user checks a second time.
    updates_.checkTick.set(updates_.checkTick.get() + 1);
    updates_.note.set(std::nullopt);
    updates_.checking.set(true);
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    client_->send(commands::updateCheck(), Updates::kUpdateCheckTimeout,
                  [weak, &scheduler, token](const CommandResult& result) {
                      scheduler.post([weak, token, result] {
                          if (auto self = weak.lock()) self->checkAnswered(token, result);
                      });
                  });
}

void PanelStore::checkAnswered(std::int64_t token, const CommandResult& result) {
    // A stale reply must not clear the checking flag either, because a newer check may be using
    // it.
    if (token != updates_.checkToken) return;
    updates_.checking.set(false);
    if (!result.ok()) {
        updates_.note.set(Updates::kCheckFailedPrefix + result.error().message);
        return;
    }
    auto record = recordOf(result);
    if (!record) {
        updates_.note.set(std::nullopt);
        return;
    }
    updates_.info.set(std::move(*record));
    // Taken after the set, so the branches below judge the record that has just arrived.
    const UpdateInfo& info = updates_.info.get();
    if (info.state == "disabled") {
        updates_.note.set(Updates::kUpdatesDisabledNote);
    } else if (info.state == "error") {
        // Here the engine did answer, but its own check failed; a failed command was handled above
        // with a different prefix.
        updates_.note.set(Updates::kCheckErrorPrefix + info.error.value_or(Updates::kUnknownError));
    } else if (info.state == "ready") {
        updates_.note.set(std::nullopt);
        // The user has just asked, so an earlier choice to put the update off no longer counts.
        updates_.deferred.set(false);
    } else {
        updates_.note.set(Updates::kUpToDateNote);
    }
}

void PanelStore::cancelUpdateCheck() {
    ++updates_.checkToken;
    updates_.checking.set(false);
    updates_.note.set(std::nullopt);
}

void PanelStore::dismissUpdateNote() {
    updates_.note.set(std::nullopt);
}

// Stages the build in the background; stagingEnded then prepares the swap and asks the shell to
// quit, and runPendingUpdateSwap starts it. The guards are repeated here because callers other
// than installUpdateIfIdle may come in directly.
void PanelStore::installUpdate(bool userAsked) {
    const UpdateInfo& info = updates_.info.get();
    if (info.state != "ready" || !info.file || updates_.installing.get() || !info.build) return;
    const std::string app = applicationPath_.string();
    if (!installer_.isInstalledCopy(app)) {
        if (userAsked) updates_.note.set(Updates::kCannotUpdateNote);
        return;
    }
    const std::int64_t build = *info.build;
    // A build that failed is not tried again by itself. If 412 failed, each timer tick returns
    // here, while a request by the user removes the key and stages 412 again; build 413 passes
    // either way.
    if (defaults_.integer(Updates::kUpdateFailedBuildKey).value_or(0) == build) {
        if (!userAsked) return;
        defaults_.remove(Updates::kUpdateFailedBuildKey);
    }
    // Set before the work is handed over, so a timer tick during staging can't start a second one.
    // After a success it stays set until the update is cancelled.
    updates_.installing.set(true);
    const pid_t pid = ::getpid();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    UpdateInstaller& installer = installer_;
    // The installer is captured by reference and must outlive this task; the store itself is held
    // only weakly and may go while staging runs.
    background_.run([weak, &scheduler, &installer, zip = *info.file, build, app, pid] {
        auto outcome = installer.stage(zip, build, app);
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
        defaults_.setInteger(Updates::kUpdateFailedBuildKey, build);
        // Cleared so that the user can try again; the key written above stops the timer from doing
        // so.
        updates_.installing.set(false);
        updates_.note.set(Updates::kInstallFailedPrefix + error->message);
        return;
    }
    const auto staged = std::get<StagedUpdate>(std::move(outcome));
    UpdateInstaller& installer = installer_;
    // The swap runs later, so pid, app and staged are captured by value; only the installer is a
    // reference.
    updates_.pendingSwap = [&installer, pid, app, staged] {
        installer.spawnSwap(pid, app, staged);
    };
    updates_.pendingStage = staged.app;
    // Posted rather than called, so the quit request starts only after this method has finished.
    // Without a shell the swap just stays prepared.
    if (shell_) scheduler_.post([shell = shell_] { shell->requestQuit(); });
}

void PanelStore::runPendingUpdateSwap() {
    if (!updates_.pendingSwap) return;
    // The field is emptied before the call, so a second run finds nothing to start. A moved-from
    // std::function has no specified content, hence the explicit nullptr.
    auto swap = std::move(updates_.pendingSwap);
    updates_.pendingSwap = nullptr;
    swap();
}

void PanelStore::cancelPendingUpdate() {
    // Only a finished staging can be cancelled here; one still running has set no swap yet.
    if (!updates_.pendingSwap) return;
    updates_.pendingSwap = nullptr;
    if (updates_.pendingStage) installer_.removeStage(*updates_.pendingStage);
    updates_.pendingStage = std::nullopt;
    // From here a new install may be staged, by the user or by the timer.
    updates_.installing.set(false);
}

void PanelStore::setUpdateDeferred(bool deferred) {
    updates_.deferred.set(deferred);
}

void PanelStore::setUpdateWhenQuiet(bool whenQuiet) {
    updates_.whenQuiet.set(whenQuiet);
}

}  // namespace omx
