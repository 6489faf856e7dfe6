// This computer's shared folders, pairing, the folders of paired computers and their copy
// jobs. The engine does the work and keeps the secrets; the store asks and publishes.
#include <algorithm>
#include <cmath>

#include "engine/Commands.h"
#include "engine/Events.h"
#include "engine/PanelLog.h"
#include "engine/SharedCommands.h"
#include "platform/Dialogs.h"
#include "store/PanelStore.h"
#include "store/ShellPort.h"

namespace omx {

namespace {

// Sends the panel's sharing requests to the engine and publishes what comes back through shared_.
// A status reply ends in applyShared, which stamps asOf, writes the folder state and plans the
// next lock-out refresh; sharedCall leads changes to this computer's folders there, through the
// reply itself or a fresh refreshShared. remoteCall, remoteDone and listingCall hand their outcome
// to the caller's callback instead of publishing it. The callbacks made here that need the store
// capture it weakly, so a late reply does not keep it alive. The event handlers near the end start
// the same refreshes or change a published value directly.
std::optional<CommandError> errorOf(const CommandResult& result) {
    if (result.ok()) return std::nullopt;
    return result.error();
}

// The store's decoding step: only an object or an array can be a record.
const Json* usable(const CommandResult& result) {
    // A successful reply may still carry no value, so both are tested before the dereference. The
    // returned pointer looks into the result and must not be kept beyond the callback that
    // received it.
    if (!result.ok() || !result.value()) return nullptr;
    const Json& value = *result.value();
    return value.is_object() || value.is_array() ? &value : nullptr;
}

// A whole list: one element that fails fails the list.
template <class R>
std::optional<std::vector<R>> decodeList(const Json* value) {
    // Null is let through so that the outcome of usable can be passed in unchecked: a failed reply
    // and an unreadable one both come out as no list.
    if (!value) return std::nullopt;
    std::vector<R> list;
    if (!wire::Reader<std::vector<R>>::read(*value, list)) return std::nullopt;
    return list;
}

// Announces the value whether or not it differs, where a reply counts as news in itself.
template <class T>
void assignAlways(Published<T>& published, T value) {
    published.modify([&](T& held) { held = std::move(value); });
}

}  // namespace

// Status and unlock requests are two separate commands, and either may fail without holding up the
// other. A failed status leaves the published state and the planned lock-out refresh as they are.
void PanelStore::refreshShared() {
    command(commands::sharedStatus(), [](PanelStore& self, const CommandResult& result) {
        if (result.ok()) self.applyShared(result.value());
    });
    refreshUnlockRequests();
}

void PanelStore::refreshUnlockRequests() {
    command(commands::sharedUnlockRequests(), [](PanelStore& self, const CommandResult& result) {
        auto list = decodeList<UnlockRequest>(usable(result));
        // No list means a failed or unreadable reply, and the requests already shown stay. An
        // equal list is not written, so a refresh that brings no news causes no change.
        if (list && *list != self.shared_.unlockRequests.get()) {
            self.shared_.unlockRequests.set(std::move(*list));
        }
    });
}

// A missing or undecodable status returns before the first write, so asOf, the four published
// values and the planned refresh stay those of the last good status.
void PanelStore::applyShared(const std::optional<Json>& value) {
    if (!value) return;
    const auto status = decode<SharedStatus>(*value);
    if (!status) return;
    // asOf is a plain field and announces nothing itself. It is set before the published values so
    // that whoever reacts to them counts down from the new moment and not the old one.
    shared_.asOf = scheduler_.now();
    // Written even when unchanged: the countdowns start again from the new moment.
    assignAlways(shared_.enabled, status->enabled);
    assignAlways(shared_.folders, status->shares);
    // A status without a blocked list means that no device is blocked; the empty list clears the
    // devices of an earlier status.
    assignAlways(shared_.blockedDevices, status->blocked.value_or(std::vector<LockedDevice>{}));
    assignAlways(shared_.lockAllOnLockout, status->lockAll());
    scheduleLockoutRefresh(*status);
}

// Collects each lock-out that ends by itself, from the blocked devices, the folders and the
// devices locked out of single folders, and plans one refresh for the shortest. That refresh comes
// back here through applyShared, so longer lock-outs get their turn from the next status.
void PanelStore::scheduleLockoutRefresh(const SharedStatus& status) {
    // Cancelled before anything is examined: a status without lock-outs must also remove the
    // earlier plan, and a second timer must not run beside the new one.
    shared_.lockoutRefresh.cancel();
    shared_.lockoutRefresh = TimerHandle();
    std::vector<double> waits;
    const auto addDevices = [&](const std::vector<LockedDevice>& devices) {
        for (const auto& device : devices) {
            // The flag may be absent, which counts as not manual here. A device locked by hand is
            // left out even when it carries a retry time.
            if (device.manual != true && device.retryAfterMs) waits.push_back(*device.retryAfterMs);
        }
    };
    addDevices(status.blocked.value_or(std::vector<LockedDevice>{}));
    for (const auto& folder : status.shares) {
        // A folder's own wait counts while it is locked and neither flag marks the lock as made by
        // hand or by the owner. Its locked devices are added below in any case, since they can be
        // locked out while the folder itself is open.
        if (folder.locked && folder.lockedManually != true && folder.lockedByOwner != true &&
            folder.retryAfterMs) {
            waits.push_back(*folder.retryAfterMs);
        }
        addDevices(folder.lockedDevices.value_or(std::vector<LockedDevice>{}));
    }
    // Written as a negation so that NaN goes too, along with zero and negative waits; NaN would
    // upset the search for the minimum. Dropping zero also keeps a status that reports no time
    // left from planning one refresh after another.
    std::erase_if(waits, [](double w) { return !(w > 0); });
    if (waits.empty()) return;
    const double shortest = *std::min_element(waits.begin(), waits.end());
    std::weak_ptr<PanelStore> weak = weak_from_this();
    // Whole milliseconds up, so the refresh never comes before the lock-out has ended; a
    // wait beyond any real one is held at a bound a timer can take.
    const auto wait = Millis(static_cast<std::int64_t>(std::min(std::ceil(shortest), 9.0e15)));
    // With waits of 90000 and 30000.4 ms, the shorter is rounded up to 30001 and the extra second
    // makes the refresh come after 31001 ms. The timer holds the store weakly and does nothing
    // once it is gone.
    shared_.lockoutRefresh =
        scheduler_.after(wait + secondsToMillis(SharedFolders::kAfterLockoutSeconds), [weak] {
            if (auto self = weak.lock()) self->refreshShared();
        });
}

// Carries the commands that change this computer's folders. done may be empty, and it is called
// with no error on success. If the store is gone when the reply comes, done is not called at all.
void PanelStore::sharedCall(Json request, Done done) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    client_->send(std::move(request), kCommandTimeout,
                  [weak, done = std::move(done)](const CommandResult& result) {
                      auto self = weak.lock();
                      if (!self) return;
                      if (!result.ok()) {
                          // A refusal also asks for the status, because the panel may already show
                          // a value the engine did not take, as after setLockAllOnLockout. done
                          // gets the error without waiting for that status.
                          self->refreshShared();
                          if (done) done(result.error());
                          return;
                      }
                      const auto& value = result.value();
                      // A reply that holds "shares" is taken as a full status and applied before
                      // done runs, which saves a second request. Any other successful reply says
                      // nothing about the new state, so the status is asked for.
                      if (value && value->is_object() && value->contains("shares")) {
                          self->applyShared(value);
                      } else {
                          self->refreshShared();
                      }
                      if (done) done(std::nullopt);
                  });
}

// Sends a request whose reply is one record of type R and gives done either the record or an
// error, never both. done is called without a test, so it must not be empty. The template is
// defined here, so its callers belong in this source file.
template <class R>
void PanelStore::remoteCall(Json request, double timeout, RecordDone<R> done) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    client_->send(std::move(request), timeout,
                  [weak, done = std::move(done)](const CommandResult& result) {
                      if (!result.ok()) {
                          done(std::nullopt, result.error());
                          return;
                      }
                      const Json* value = usable(result);
                      // A store that is gone is treated like an unreadable reply: done still runs,
                      // with kUnexpectedReply, so a waiting caller gets an end. An engine error
                      // was passed on above without asking about the store.
                      auto record = weak.lock() && value ? decode<R>(*value) : std::nullopt;
                      if (record) {
                          done(std::move(record), std::nullopt);
                      } else {
                          done(std::nullopt, CommandError{kUnexpectedReply});
                      }
                  });
}

// For requests where success or failure is the whole answer; a value in the reply is ignored. The
// store is not captured, so done runs even after the store is gone.
void PanelStore::remoteDone(Json request, double timeout, Done done) {
    client_->send(std::move(request), timeout,
                  [done = std::move(done)](const CommandResult& result) { done(errorOf(result)); });
}

// Takes the record apart for callers that want entries and total. On failure they get an empty
// list, a total of 0 and the error, so the error has to be looked at before an empty list is read
// as an empty folder.
void PanelStore::listingCall(Json request, double timeout, ListingDone done) {
    remoteCall<SharedListing>(std::move(request), timeout,
                              [done = std::move(done)](std::optional<SharedListing> listing,
                                                       std::optional<CommandError> error) {
                                  if (!listing) {
                                      done({}, 0, std::move(error));
                                      return;
                                  }
                                  done(std::move(listing->entries), listing->total, std::nullopt);
                              });
}

void PanelStore::setSharedEnabled(bool on) {
    PanelLog* log = log_;
    command(commands::sharedEnable(on), [on, log](PanelStore& self, const CommandResult& result) {
        if (result.ok()) {
            self.applyShared(result.value());
        } else if (log) {
            // The switch just stays as it was; the log at least says why.
            log->write(std::string("sharing could not be switched ") + (on ? "on" : "off") + ": " +
                       result.error().message);
        }
        // Reached after success and failure alike: a request to switch off closes the
        // shared-folders screen once the reply is in, while switching on does not open it.
        if (!on) self.shared_.show.set(false);
    });
}

// done receives nothing when the secret is accepted, and otherwise a text to show. For example, a
// reply with ok false and the reason "Too short" gives "Too short", while one with neither a true
// ok nor a reason gives kCannotBeUsed.
void PanelStore::checkSharedSecret(const std::string& kind, const std::string& secret,
                                   std::function<void(std::optional<std::string>)> done) {
    client_->send(commands::sharedCheckSecret(kind, secret), kCommandTimeout,
                  [done = std::move(done)](const CommandResult& result) {
                      if (!result.ok()) {
                          done(result.error().message);
                          return;
                      }
                      const auto& value = result.value();
                      if (value && value->is_object()) {
                          const auto ok = value->find("ok");
                          // Only a real boolean true accepts. The type is tested before the value
                          // is read, so a number or a string under this key falls through to the
                          // refusal.
                          if (ok != value->end() && ok->is_boolean() && ok->get<bool>()) {
                              done(std::nullopt);
                              return;
                          }
                          const auto reason = value->find("reason");
                          if (reason != value->end() && reason->is_string()) {
                              done(reason->get<std::string>());
                              return;
                          }
                      }
                      done(SharedFolders::kCannotBeUsed);
                  });
}

// The status that follows brings the new folder into the published list; nothing is added to it
// here beforehand.
void PanelStore::addSharedFolder(const std::string& path, const std::string& kind,
                                 const std::string& secret, const std::string& mode,
                                 const std::string& name, Done done) {
    sharedCall(commands::sharedAdd(path, kind, secret, mode, name), std::move(done));
}

void PanelStore::changeSharedSecret(const std::string& id, const std::string& oldSecret,
                                    const std::string& kind, const std::string& secret, Done done) {
    sharedCall(commands::sharedChangeSecret(id, oldSecret, kind, secret), std::move(done));
}

void PanelStore::lockSharedFolder(const SharedFolder& folder) {
    sharedCall(commands::sharedLock(folder.id), nullptr);
}

void PanelStore::unlockSharedFolder(const SharedFolder& folder) {
    sharedCall(commands::sharedUnlock(folder.id), nullptr);
    // The requests are asked for as well because applyShared does not touch unlockRequests, and
    // one for this folder may have been settled by the unlock.
    refreshUnlockRequests();
}

void PanelStore::removeSharedFolder(const SharedFolder& folder) {
    sharedCall(commands::sharedRemove(folder.id), nullptr);
}

void PanelStore::resetLockedDevice(const LockedDevice& device) {
    sharedCall(commands::sharedResetDevice(device.deviceId), nullptr);
}

void PanelStore::setLockAllOnLockout(bool on) {
    // Shown at once, before the engine has answered. The status that sharedCall applies or asks
    // for then puts the engine's own value in its place, also after a refusal.
    shared_.lockAllOnLockout.set(on);
    sharedCall(commands::sharedLockAll(on), nullptr);
}

void PanelStore::browseShared(const std::string& id, const std::string& path, ListingDone done) {
    listingCall(commands::sharedBrowse(id, path), kCommandTimeout, std::move(done));
}

// Takes the request off the published list alone and tells the engine nothing; an unknown id
// removes nothing.
void PanelStore::dropUnlockRequest(const std::string& id) {
    shared_.unlockRequests.modify(
        [&](auto& list) { std::erase_if(list, [&](const auto& r) { return r.id == id; }); });
}

void PanelStore::answerUnlockRequest(const UnlockRequest& request) {
    dropUnlockRequest(request.id);
    // The refresh brings back a request that the engine still lists.
    command(commands::sharedUnlockAnswer(request.id),
            [](PanelStore& self, const CommandResult&) { self.refreshShared(); });
}

void PanelStore::dismissUnlockRequest(const UnlockRequest& request) {
    dropUnlockRequest(request.id);
    // The reply is ignored and no refresh follows. If the engine still holds the request, it
    // reappears with the next refreshUnlockRequests.
    command(commands::sharedUnlockDismiss(request.id), [](PanelStore&, const CommandResult&) {});
}

// Only chooses a folder; sharing it is a separate call to addSharedFolder. done gets nothing when
// the user cancels.
void PanelStore::pickFolderToShare(std::function<void(std::optional<std::string>)> done) {
    if (shell_) shell_->pickerWillOpen();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    dialogs_.pickFolder(
        FolderRequest{.message = SharedFolders::kPickMessage, .prompt = SharedFolders::kPickPrompt},
        [weak, done = std::move(done)](std::optional<std::filesystem::path> folder) {
            // The shell is told first, so that the panel's hiding for the picker has ended when
            // done runs. Store and shell are both tested again because the dialog may outlast
            // them; done runs either way.
            if (auto self = weak.lock(); self && self->shell_) self->shell_->pickerDidClose();
            done(folder ? std::optional<std::string>(folder->string()) : std::nullopt);
        });
}

void PanelStore::refreshPeers() {
    command(commands::sharedPeers(), [](PanelStore& self, const CommandResult& result) {
        const Json* value = usable(result);
        // An unreadable reply keeps the last known peers. The decoded value stays wrapped in its
        // optional because assignAlways needs exactly the type that the field holds.
        if (auto peers = value ? decode<SharedPeers>(*value) : std::nullopt) {
            // Told even when equal: the pairing section redraws its code's time from it.
            assignAlways(self.shared_.peers, std::move(peers));
        }
    });
}

// The code goes to the caller and is not stored here. The peers are asked for after failure too,
// and before done, which does not wait for their reply.
void PanelStore::makeInviteCode(RecordDone<InviteCode> done) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    remoteCall<InviteCode>(commands::sharedInvite(), kCommandTimeout,
                           [weak, done = std::move(done)](std::optional<InviteCode> code,
                                                          std::optional<CommandError> error) {
                               if (auto self = weak.lock()) self->refreshPeers();
                               done(std::move(code), std::move(error));
                           });
}

void PanelStore::cancelInviteCode() {
    command(commands::sharedInviteCancel(),
            [](PanelStore& self, const CommandResult&) { self.refreshPeers(); });
}

// The list is not edited here. The peers are asked for again after success and failure alike, so a
// refused removal leaves the computer listed.
void PanelStore::removePeer(const SharedPeer& peer, const std::string& role) {
    command(commands::sharedPeerRemove(role, peer.id),
            [](PanelStore& self, const CommandResult&) { self.refreshPeers(); });
}

void PanelStore::enrolComputer(const std::string& deviceId, const std::string& code, bool both,
                               Done done) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    remoteDone(commands::sharedEnrol(deviceId, code, both), SharedFolders::kRemoteTimeout,
               [weak, done = std::move(done)](std::optional<CommandError> error) {
                   // Asked for even after an error: a timeout, for one, does not prove that the
                   // pairing failed to take place.
                   if (auto self = weak.lock()) self->refreshPeers();
                   done(std::move(error));
               });
}

void PanelStore::netCheck(RecordDone<NetCheckResult> done) {
    remoteCall<NetCheckResult>(commands::sharedNetCheck(), SharedFolders::kNetCheckTimeout,
                               std::move(done));
}

// The shares are handed over and not kept in the store, so a view showing them must ask again when
// remoteSharedTick moves.
void PanelStore::remoteShares(const std::string& hostId, RecordDone<RemoteShares> done) {
    remoteCall<RemoteShares>(commands::sharedRemoteShares(hostId), SharedFolders::kRemoteTimeout,
                             std::move(done));
}

void PanelStore::remoteBrowse(const std::string& hostId, const std::string& shareId,
                              const std::string& path, ListingDone done) {
    listingCall(commands::sharedRemoteBrowse(hostId, shareId, path), SharedFolders::kRemoteTimeout,
                std::move(done));
}

void PanelStore::remoteUnlock(const std::string& hostId, const std::string& shareId,
                              const std::string& secret, Done done) {
    remoteDone(commands::sharedRemoteUnlock(hostId, shareId, secret), SharedFolders::kRemoteTimeout,
               std::move(done));
}

void PanelStore::remoteRequestUnlock(const std::string& hostId, const std::string& shareId,
                                     RecordDone<UnlockAsk> done) {
    remoteCall<UnlockAsk>(commands::sharedRemoteRequestUnlock(hostId, shareId),
                          SharedFolders::kRemoteTimeout, std::move(done));
}

// For callers that need no outcome: a failure is not reported. The overload below sends the same
// command and tells done how it ended.
void PanelStore::remoteLock(const std::string& hostId, const std::string& shareId) {
    client_->sendWithoutReply(commands::sharedRemoteLock(hostId, shareId));
}

void PanelStore::remoteLock(const std::string& hostId, const std::string& shareId, Done done) {
    remoteDone(commands::sharedRemoteLock(hostId, shareId), kCommandTimeout, std::move(done));
}

void PanelStore::remoteDownload(const std::string& hostId, const std::string& shareId,
                                const std::vector<commands::Pick>& picks, Done done) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    remoteDone(commands::sharedRemoteDownload(hostId, shareId, picks),
               SharedFolders::kRemoteTimeout,
               [weak, done = std::move(done)](std::optional<CommandError> error) {
                   // The new jobs enter remoteJobs through this refresh, and later SharedJob
                   // events update them. It also runs after an error, since the engine may have
                   // started a copy whose reply was lost.
                   if (auto self = weak.lock()) self->refreshRemoteJobs();
                   done(std::move(error));
               });
}

// Element by element: one job the engine cannot describe does not hide the others.
void PanelStore::refreshRemoteJobs() {
    command(commands::sharedRemoteJobs(), [](PanelStore& self, const CommandResult& result) {
        // Anything but an array keeps the jobs already shown, whereas an empty array clears them.
        // The engine's order is taken over unchanged.
        if (!result.ok() || !result.value() || !result.value()->is_array()) return;
        auto jobs = decodeEach<DownloadJobInfo>(*result.value());
        if (jobs != self.shared_.remoteJobs.get()) self.shared_.remoteJobs.set(std::move(jobs));
    });
}

void PanelStore::cancelRemoteJob(const std::string& id) {
    command(commands::sharedRemoteCancel(id),
            [](PanelStore& self, const CommandResult&) { self.refreshRemoteJobs(); });
}

// The event's content is not used. A full status also brings the retry times from which the
// lock-out refresh is planned.
void PanelStore::on(event::SharedFolderLocked&) {
    refreshShared();
}

void PanelStore::on(event::SharedUnlockRequest&) {
    refreshUnlockRequests();
}

void PanelStore::on(event::SharedRemoteChanged&) {
    // The number itself means nothing; only its change matters, so each event has to give a value
    // different from the last.
    shared_.remoteSharedTick.set(shared_.remoteSharedTick.get() + 1);
}

void PanelStore::on(event::SharedJob& e) {
    shared_.remoteJobs.modify([&](auto& jobs) {
        const auto it = std::find_if(jobs.begin(), jobs.end(),
                                     [&](const auto& job) { return job.id == e.job.id; });
        // A known job is replaced where it stands and a new one goes to the front. With B and A
        // listed, news of A keeps the order B, A, and a first event for C gives C, B, A. The job
        // is moved out of the event, which must not be read for it afterwards.
        if (it != jobs.end()) {
            *it = std::move(e.job);
        } else {
            jobs.insert(jobs.begin(), std::move(e.job));
        }
    });
}

void PanelStore::setShowShared(bool shown) {
    shared_.show.set(shown);
}

}  // namespace omx
