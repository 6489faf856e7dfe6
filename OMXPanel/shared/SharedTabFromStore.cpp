/*
 * Links the Shared tab and the browser of a paired computer to PanelStore. Each has its own pair
 * of functions, one that copies state out into plain values and one that wraps store methods in
 * callbacks, and both can use observe to learn when to read again. Results of a request come back
 * through its done callback, while the inputs carry the state that the store keeps.
 */
#include "shared/SharedTabFromStore.h"

#include "store/PanelStore.h"

namespace omx::SharedTabFromStore {

SharedTabInput input(const PanelStore& store) {
    SharedTabInput in;
    in.folders = store.shared().folders.get();
    in.peers = store.shared().peers.get();
    return in;
}

SharedTabActions actions(PanelStore& store) {
    SharedTabActions out;
    // Sets the same flag that the sheet's close action clears.
    out.showSheet = [&store] { store.setShowShared(true); };
    out.refreshPeers = [&store] { store.refreshPeers(); };
    out.refreshJobs = [&store] { store.refreshRemoteJobs(); };
    out.lock = [&store](const SharedFolder& folder) { store.lockSharedFolder(folder); };
    out.unlock = [&store](const SharedFolder& folder) { store.unlockSharedFolder(folder); };
    // SharedTree::toggle calls this with a done that holds the tree weakly, so a late reply is
    // harmless to a tree that is gone.
    out.browse = [&store](const std::string& id, const std::string& path, SharedListingDone done) {
        store.browseShared(id, path, std::move(done));
    };
    return out;
}

RemoteInput remoteInput(const PanelStore& store) {
    RemoteInput in;
    in.jobs = store.shared().remoteJobs.get();
    in.remoteSharedTick = store.shared().remoteSharedTick.get();
    return in;
}

RemoteActions remoteActions(PanelStore& store) {
    RemoteActions out;
    out.shares = [&store](const std::string& hostId, RemoteActions::RecordDone<RemoteShares> done) {
        store.remoteShares(hostId, std::move(done));
    };
    out.netCheck = [&store](RemoteActions::RecordDone<NetCheckResult> done) {
        store.netCheck(std::move(done));
    };
    // The ids and the secret are all strings, so swapped arguments would still compile. Keep the
    // order the same here, in RemoteActions and in the store's method.
    out.unlock = [&store](const std::string& hostId, const std::string& shareId,
                          const std::string& secret, RemoteActions::Done done) {
        store.remoteUnlock(hostId, shareId, secret, std::move(done));
    };
    out.requestUnlock = [&store](const std::string& hostId, const std::string& shareId,
                                 RemoteActions::RecordDone<UnlockAsk> done) {
        store.remoteRequestUnlock(hostId, shareId, std::move(done));
    };
    out.browse = [&store](const std::string& hostId, const std::string& shareId,
                          const std::string& path, SharedListingDone done) {
        store.remoteBrowse(hostId, shareId, path, std::move(done));
    };
    out.lock = [&store](const std::string& hostId, const std::string& shareId,
                        RemoteActions::Done done) {
        store.remoteLock(hostId, shareId, std::move(done));
    };
    out.download = [&store](const std::string& hostId, const std::string& shareId,
                            const std::vector<commands::Pick>& picks, RemoteActions::Done done) {
        store.remoteDownload(hostId, shareId, picks, std::move(done));
    };
    out.refreshJobs = [&store] { store.refreshRemoteJobs(); };
    out.cancelJob = [&store](const std::string& id) { store.cancelRemoteJob(id); };
    out.openCopiedFolder = [&store](const std::string& folder) { store.openCopiedFolder(folder); };
    return out;
}

Subscription observe(PanelStore& store, std::function<void()> changed) {
    // Not narrowed to the fields read above, so changed may run when neither input differs.
    // SharedTree::follow copes with that by comparing the folders itself.
    return store.observeChanges(std::move(changed));
}

}  // namespace omx::SharedTabFromStore
