/*
 * Copies the store's shared-folder state into a plain SharedFoldersInput and wraps the store's
 * methods in the callbacks of SharedFoldersActions, so that their user needs no PanelStore. Data
 * goes out through input, requests come back through the closures, and observe tells the caller
 * when to take a new input. Nothing is cached here: an input is a snapshot and does not follow
 * later changes of the store.
 */
#include "shared/SharedFoldersFromStore.h"

#include "store/PanelStore.h"

namespace omx::SharedFoldersFromStore {

SharedFoldersInput input(const PanelStore& store) {
    SharedFoldersInput in;
    const auto& shared = store.shared();
    in.folders = shared.folders.get();
    in.blockedDevices = shared.blockedDevices.get();
    in.unlockRequests = shared.unlockRequests.get();
    in.lockAllOnLockout = shared.lockAllOnLockout.get();
    // Read in the same call as the lock-outs it dates. A newer asOf beside older lists would make
    // the time left come out wrong.
    in.asOf = shared.asOf;
    in.peers = shared.peers.get();
    in.otherDevices = store.account().otherDevices.get();
    return in;
}

Subscription observe(PanelStore& store, std::function<void()> changed) {
    return store.observeChanges(std::move(changed));
}

SharedFoldersActions actions(PanelStore& store) {
    SharedFoldersActions out;
    // The capture refers to the store object itself, not to the parameter, so the closure still
    // works after this function has returned.
    out.refresh = [&store] { store.refreshShared(); };
    out.pickFolder = [&store](std::function<void(std::optional<std::string>)> done) {
        store.pickFolderToShare(std::move(done));
    };
    out.addFolder = [&store](const std::string& path, const std::string& kind,
                             const std::string& secret, const std::string& mode,
                             const std::string& name, SharedFoldersActions::Done done) {
        store.addSharedFolder(path, kind, secret, mode, name, std::move(done));
    };
    out.changeSecret = [&store](const std::string& id, const std::string& oldSecret,
                                const std::string& kind, const std::string& secret,
                                SharedFoldersActions::Done done) {
        store.changeSharedSecret(id, oldSecret, kind, secret, std::move(done));
    };
    out.checkSecret = [&store](const std::string& kind, const std::string& secret,
                               std::function<void(std::optional<std::string>)> done) {
        store.checkSharedSecret(kind, secret, std::move(done));
    };
    out.lock = [&store](const SharedFolder& folder) { store.lockSharedFolder(folder); };
    out.unlock = [&store](const SharedFolder& folder) { store.unlockSharedFolder(folder); };
    // weak_from_this gives an empty pointer unless a shared_ptr already owns the store;
    // removeFolder would then do nothing, without an error. The inner store hides the outer one
    // and keeps the object alive during the call.
    out.removeFolder = [weak = store.weak_from_this()](const SharedFolder& folder) {
        if (auto store = weak.lock()) store->removeSharedFolder(folder);
    };
    out.resetLockedDevice = [&store](const LockedDevice& device) {
        store.resetLockedDevice(device);
    };
    out.setLockAllOnLockout = [&store](bool on) { store.setLockAllOnLockout(on); };
    out.answerRequest = [&store](const UnlockRequest& request) {
        store.answerUnlockRequest(request);
    };
    out.dismissRequest = [&store](const UnlockRequest& request) {
        store.dismissUnlockRequest(request);
    };
    // Closing is a change of state in the store, not a call on a view.
    out.close = [&store] { store.setShowShared(false); };

    out.refreshPeers = [&store] { store.refreshPeers(); };
    out.refreshDevices = [&store] { store.refreshDevices(); };
    out.enrol = [&store](const std::string& deviceId, const std::string& code, bool both,
                         SharedFoldersActions::Done done) {
        store.enrolComputer(deviceId, code, both, std::move(done));
    };
    out.makeInviteCode = [&store](SharedFoldersActions::RecordDone<InviteCode> done) {
        store.makeInviteCode(std::move(done));
    };
    out.cancelInviteCode = [&store] { store.cancelInviteCode(); };
    // Held weakly like removeFolder, with the same need for a store owned by a shared_ptr.
    out.removePeer = [weak = store.weak_from_this()](const SharedPeer& peer,
                                                     const std::string& role) {
        if (auto store = weak.lock()) store->removePeer(peer, role);
    };
    out.netCheck = [&store](SharedFoldersActions::RecordDone<NetCheckResult> done) {
        store.netCheck(std::move(done));
    };
    return out;
}

}  // namespace omx::SharedFoldersFromStore
