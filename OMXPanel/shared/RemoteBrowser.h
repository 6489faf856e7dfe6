#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/SharedCommands.h"
#include "engine/SharedPeers.h"
#include "platform/Scheduler.h"
#include "shared/SharedTabPort.h"

namespace omx {

// What the remote browser knows of one paired computer (a host): its shares as last listed,
// the folder chosen and shown, the picks, and the requests under way.
struct RemoteBrowserState {
    std::vector<RemoteShare> shares;
    bool connecting = true;
    bool lockShown = false;
    // When shares was received (ms since 1970); the countdowns count from here.
    std::int64_t listAsOf = 0;
    std::optional<std::string> problem;
    std::optional<NetCheckResult> network;
    bool checking = false;
    std::optional<std::string> shareId;
    // Folder names from the chosen share's root down to the folder shown.
    std::vector<std::string> path;
    std::vector<SharedEntry> entries;
    std::int64_t total = 0;
    // The picks: relative path to kind; ordered, so they go out sorted.
    std::map<std::string, std::string> chosen;
    bool loading = false;
    std::string secret;
    bool opening = false;
    bool asking = false;
    std::optional<std::string> askNote;

    // The chosen share, when it is still listed.
    const RemoteShare* current() const;
};

// One paired computer's folders: lists them, unlocks them with a PIN or password, asks the
// owner, browses an open one, picks items and asks for them to be copied here. The engine
// decides every secret and lock-out; this only shows what it says. What reaches the application
// state goes through the actions. Main thread only.
//
// Replies and timers hold the browser weakly: once it is gone they do nothing. Listings carry
// a generation, raised by every new listing and by a new host, so a reply for a folder the
// user has left is dropped.
class RemoteBrowser : public std::enable_shared_from_this<RemoteBrowser> {
public:
    static constexpr std::int64_t kTickMs = 1000;
    static constexpr std::int64_t kAfterExpiryMs = 1000;
    static constexpr std::int64_t kPadlockCloseMs = 250;

    static std::shared_ptr<RemoteBrowser> create(RemoteActions actions, Scheduler& scheduler,
                                                 SharedPeer host);
    ~RemoteBrowser();
    RemoteBrowser(const RemoteBrowser&) = delete;
    RemoteBrowser& operator=(const RemoteBrowser&) = delete;

    const RemoteBrowserState& state() const { return state_; }
    const SharedPeer& host() const { return host_; }
    // Told after every change of the state.
    std::function<void()> onChange;

    // The view appeared: list the host and start the once-a-second job tick.
    void start(RemoteInput input = {});
    // The application state changed: a moved remote-change counter refreshes quietly.
    void update(RemoteInput input);
    // The same view for another host.
    void setHost(SharedPeer host);
    // The remote-change counter moved.
    void remoteChanged();
    // Once a second: follows running copy jobs.
    void tick();

    void connect();
    void refreshQuietly();
    void checkNetwork();
    void choose(const RemoteShare& share);
    void backToFolders();
    void setSecret(const std::string& secret);
    void open();
    void requestAccess();
    // Browsing the open folder.
    void reload();
    void openEntry(const SharedEntry& entry);
    void up();
    void toggle(const SharedEntry& entry);
    // A tap on a row: opens a folder, picks anything else that can be picked.
    void tapEntry(const SharedEntry& entry);
    void clearPicks();
    void bring();
    void lock();
    void cancelJob(const std::string& id);

    // The picks as they are sent: sorted by relative path.
    std::vector<commands::Pick> picks() const;
    // The relative path of an entry of the folder shown.
    std::string rel(const SharedEntry& entry) const;
    // Number of the latest planned expiry refresh.
    std::int64_t expiryToken() const { return expiryToken_; }

private:
    RemoteBrowser(RemoteActions actions, Scheduler& scheduler, SharedPeer host);
    void scheduleExpiryRefresh();
    void changed();
    void markOpen(const std::string& id, bool open);
    template <class F>
    auto guarded(F f);

    RemoteActions actions_;
    Scheduler& scheduler_;
    SharedPeer host_;
    RemoteInput input_;
    RemoteBrowserState state_;
    std::int64_t expiryToken_ = 0;
    std::int64_t listingGeneration_ = 0;
    TimerHandle ticker_;
    TimerHandle expiryRefresh_;
    TimerHandle padlockClose_;
    std::vector<TimerHandle> messageClears_;
};

}  // namespace omx
