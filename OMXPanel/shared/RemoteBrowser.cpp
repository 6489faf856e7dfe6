/*
 * Drives the view of one host's shared folders: it fetches the list, opens a folder with its
 * secret, walks and picks entries, starts copies and locks the folder again. Methods change
 * state_, report it through changed() and hand the work to actions_, whose replies come back
 * through guarded callbacks. Replies can arrive late, so share lists are matched by host id and
 * listings by listingGeneration_. start has to be called first, since it sets the ticker going and
 * makes the first connect.
 */
#include "shared/RemoteBrowser.h"

#include <algorithm>
#include <cmath>

#include "shared/CopyJobs.h"
#include "shared/RemoteBrowsing.h"

namespace omx {

// The pointer leads into state_.shares and goes stale when a new list replaces it, so callers copy
// the id before they wait for a reply. It is null when no folder is chosen and also when the
// chosen one is missing from the latest list.
const RemoteShare* RemoteBrowserState::current() const {
    if (!shareId) return nullptr;
    const auto it = std::find_if(shares.begin(), shares.end(),
                                 [&](const RemoteShare& s) { return s.id == *shareId; });
    return it == shares.end() ? nullptr : &*it;
}

std::shared_ptr<RemoteBrowser> RemoteBrowser::create(RemoteActions actions, Scheduler& scheduler,
                                                     SharedPeer host) {
    // guarded relies on weak_from_this, which works only once a shared_ptr owns the browser. That
    // is why the ticker and the first request wait for start instead of running in the
    // constructor.
    return std::shared_ptr<RemoteBrowser>(
        new RemoteBrowser(std::move(actions), scheduler, std::move(host)));
}

RemoteBrowser::RemoteBrowser(RemoteActions actions, Scheduler& scheduler, SharedPeer host)
    : actions_(std::move(actions)), scheduler_(scheduler), host_(std::move(host)) {
    state_.listAsOf = scheduler_.now();
}

RemoteBrowser::~RemoteBrowser() {
    ticker_.cancel();
    expiryRefresh_.cancel();
    padlockClose_.cancel();
    for (auto& clear : messageClears_)
        clear.cancel();
}

// Runs f on the browser only while it is alive.
template <class F>
auto RemoteBrowser::guarded(F f) {
    // The weak reference means a waiting reply does not keep the browser alive. The shared one
    // taken for the call does, so f can finish even if onChange lets go of the last other owner.
    return [weak = weak_from_this(), f = std::move(f)](auto&&... args) {
        if (auto self = weak.lock()) f(*self, std::forward<decltype(args)>(args)...);
    };
}

void RemoteBrowser::changed() {
    if (onChange) onChange();
}

void RemoteBrowser::start(RemoteInput input) {
    input_ = std::move(input);
    ticker_.cancel();
    ticker_ = scheduler_.every(Millis(kTickMs), guarded([](RemoteBrowser& self) { self.tick(); }));
    connect();
}

void RemoteBrowser::setHost(SharedPeer host) {
    // The same host with new details, such as another name, keeps the open folder and the picks.
    if (host.id == host_.id) {
        host_ = std::move(host);
        changed();
        return;
    }
    host_ = std::move(host);
    ++listingGeneration_;
    state_.shareId.reset();
    state_.path.clear();
    state_.entries.clear();
    state_.chosen.clear();
    connect();
}

void RemoteBrowser::update(RemoteInput input) {
    // Compared before input_ is replaced; afterwards the two ticks would always be equal.
    const bool moved = input.remoteSharedTick != input_.remoteSharedTick;
    input_ = std::move(input);
    if (moved) remoteChanged();
}

void RemoteBrowser::remoteChanged() {
    refreshQuietly();
}

void RemoteBrowser::tick() {
    // Polling lasts only as long as the jobs last handed in include a running one, on any host.
    if (anyJobRunning(input_.jobs)) actions_.refreshJobs();
}

void RemoteBrowser::connect() {
    // While this is set refreshQuietly stands back, so it starts no second request for the same
    // list.
    state_.connecting = true;
    state_.problem.reset();
    state_.network.reset();
    changed();
    // Copied, because host_ may be another host by the time the reply comes.
    const std::string hostId = host_.id;
    actions_.shares(hostId, guarded([hostId](RemoteBrowser& self, std::optional<RemoteShares> reply,
                                             std::optional<CommandError> error) {
                        // A reply about a host this view no longer shows.
                        if (self.host_.id != hostId) return;
                        auto& s = self.state_;
                        s.connecting = false;
                        if (!reply) {
                            // problem is set even without a message, so an empty text still marks
                            // a failure.
                            s.problem = error ? error->message : std::string();
                        } else {
                            s.shares = std::move(reply->shares);
                            s.listAsOf = self.scheduler_.now();
                            self.scheduleExpiryRefresh();
                            if (reply->enabled && s.shares.empty()) {
                                s.problem = "Nothing is shared on " + self.host_.name + " yet.";
                            } else if (!reply->enabled) {
                                s.problem = self.host_.name + " has OM-Share switched off.";
                            }
                        }
                        self.changed();
                    }));
}

// Fetches the list as connect does, but shows no connecting state and keeps quiet about failures:
// the old list simply stays. It does nothing while a folder is open, since a new list would
// replace the entry the user is working in.
void RemoteBrowser::refreshQuietly() {
    if (state_.connecting) return;
    if (const auto* share = state_.current(); share && share->open) return;
    const std::string hostId = host_.id;
    actions_.shares(hostId, guarded([hostId](RemoteBrowser& self, std::optional<RemoteShares> reply,
                                             std::optional<CommandError>) {
                        if (self.host_.id != hostId || !reply || !reply->enabled) return;
                        // A folder opened while the refresh was under way stays as the user has
                        // it.
                        if (const auto* share = self.state_.current(); share && share->open) return;
                        auto& s = self.state_;
                        s.shares = std::move(reply->shares);
                        s.listAsOf = self.scheduler_.now();
                        // An empty list keeps the message that connect may have set about nothing
                        // being shared.
                        if (!s.shares.empty()) s.problem.reset();
                        self.scheduleExpiryRefresh();
                        self.changed();
                    }));
}

// Plans one quiet refresh for just after the soonest timed lock runs out. That refresh plans the
// next one when its list arrives, so several locks are handled one after another. With waits of
// 1200.4 and 30000 ms it takes 1200.4, rounds up to 1201 and adds kAfterExpiryMs.
void RemoteBrowser::scheduleExpiryRefresh() {
    // A callback from an earlier plan that still runs finds a newer token and does nothing.
    const std::int64_t k = ++expiryToken_;
    expiryRefresh_.cancel();
    std::optional<double> smallest;
    for (const auto& share : state_.shares) {
        if (!share.locked || share.lockedManually == true || share.lockedByOwner == true) continue;
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // waits.
        if (!share.retryAfterMs || !(*share.retryAfterMs > 0)) continue;
        smallest = smallest ? std::min(*smallest, *share.retryAfterMs) : *share.retryAfterMs;
    }
    if (!smallest) return;
    // The cap keeps a huge or infinite wait within the range of the integer it is cast to, with
    // room for the addition below.
    const auto wait = static_cast<std::int64_t>(std::min(std::ceil(*smallest), 9.0e15));
    expiryRefresh_ =
        scheduler_.after(Millis(wait + kAfterExpiryMs), guarded([k](RemoteBrowser& self) {
                             if (self.expiryToken_ == k) self.refreshQuietly();
                         }));
}

void RemoteBrowser::checkNetwork() {
    if (state_.checking) return;
    state_.checking = true;
    changed();
    actions_.netCheck(guarded(
        [](RemoteBrowser& self, std::optional<NetCheckResult> result, std::optional<CommandError>) {
            self.state_.checking = false;
            // A failed check leaves network as it was and shows no error.
            if (result) self.state_.network = std::move(result);
            self.changed();
        }));
}

void RemoteBrowser::choose(const RemoteShare& share) {
    if (share.unavailable == true) return;
    // Makes the reply to a listing still under way count as outdated, so it cannot fill the newly
    // chosen folder.
    ++listingGeneration_;
    auto& s = state_;
    s.shareId = share.id;
    s.path.clear();
    s.entries.clear();
    s.total = 0;
    s.chosen.clear();
    s.secret.clear();
    s.problem.reset();
    s.askNote.reset();
    // The outdated reply will no longer clear this, so it is cleared here.
    s.loading = false;
    if (share.open) {
        reload();
    } else {
        changed();
    }
}

void RemoteBrowser::backToFolders() {
    ++listingGeneration_;
    // Path, entries and picks are left as they are; the next choose clears them.
    state_.shareId.reset();
    state_.problem.reset();
    state_.loading = false;
    connect();
}

void RemoteBrowser::setSecret(const std::string& secret) {
    state_.secret = secret;
}

void RemoteBrowser::open() {
    const auto* share = state_.current();
    // The opening flag lets one unlock run at a time, so a second press sends nothing.
    if (!share || state_.secret.empty() || state_.opening) return;
    state_.opening = true;
    state_.problem.reset();
    changed();
    const std::string id = share->id;
    actions_.unlock(host_.id, id, state_.secret,
                    guarded([id](RemoteBrowser& self, std::optional<CommandError> error) {
                        auto& s = self.state_;
                        s.opening = false;
                        // Cleared after success and failure alike, so each attempt needs the
                        // secret typed again.
                        s.secret.clear();
                        if (error) {
                            const std::string message = error->message;
                            s.problem = message;
                            // A message that names a waiting time removes itself when that time is
                            // over: with a wait of 30 it goes after 30 seconds. Other errors stay
                            // until something else clears them.
                            if (const auto wait = lockoutWaitSeconds(message)) {
                                self.messageClears_.push_back(self.scheduler_.after(
                                    secondsToMillis(static_cast<double>(*wait)),
                                    self.guarded([message](RemoteBrowser& me) {
                                        // A different message has taken its place since and must
                                        // not be cleared by this timer.
                                        if (me.state_.problem != message) return;
                                        me.state_.problem.reset();
                                        me.state_.secret.clear();
                                        me.changed();
                                    })));
                            }
                            self.changed();
                            return;
                        }
                        // Set before the listing is asked for, because the open flag holds back
                        // quiet refreshes and is what lock looks for.
                        self.markOpen(id, true);
                        self.reload();
                    }));
}

void RemoteBrowser::requestAccess() {
    const auto* share = state_.current();
    if (!share || state_.asking) return;
    state_.asking = true;
    state_.problem.reset();
    changed();
    actions_.requestUnlock(
        host_.id, share->id,
        guarded([](RemoteBrowser& self, std::optional<UnlockAsk> ask,
                   std::optional<CommandError> error) {
            auto& s = self.state_;
            s.asking = false;
            if (!ask) {
                s.problem = error ? error->message : std::string();
            } else if (ask->locked && ask->sent) {
                s.askNote = "Asked " + self.host_.name +
                            ". Once it is unlocked there, go back and enter the PIN or password.";
            } else if (ask->locked) {
                s.askNote = RemoteText::alreadyAsked;
            } else {
                s.askNote = RemoteText::notLockedAnyMore;
                // The list held here still shows the folder as locked, so it is fetched again.
                // connect leaves askNote alone and calls changed itself, hence the return.
                self.connect();
                return;
            }
            self.changed();
        }));
}

// Gives the entry's path from the top of the share: path "a", "b" and entry "c.txt" make
// "a/b/c.txt". These are the keys of chosen, so picks made in several folders can stand side by
// side.
std::string RemoteBrowser::rel(const SharedEntry& entry) const {
    std::string joined;
    for (const auto& part : state_.path)
        joined += part + "/";
    return joined + entry.name;
}

void RemoteBrowser::reload() {
    if (!state_.shareId) return;
    const std::string s = *state_.shareId;
    // Each reload takes a new number and only the latest one's reply counts. If the user opens two
    // folders quickly, the first listing is ignored even when it arrives last, and loading stays
    // on until the second answers.
    const std::int64_t generation = ++listingGeneration_;
    state_.loading = true;
    state_.problem.reset();
    changed();
    std::string p;
    // Joined without a slash at the end; the top of the share is the empty string.
    for (std::size_t i = 0; i < state_.path.size(); ++i)
        p += (i ? "/" : "") + state_.path[i];
    actions_.browse(host_.id, s, p,
                    guarded([generation, s](RemoteBrowser& self, std::vector<SharedEntry> entries,
                                            std::int64_t total, std::optional<CommandError> error) {
                        // The user has gone to another folder, share or host since.
                        if (self.listingGeneration_ != generation || self.state_.shareId != s)
                            return;
                        auto& st = self.state_;
                        st.loading = false;
                        if (error) {
                            // The entries go but the path stays, so up still leads back out of a
                            // folder that could not be listed.
                            st.entries.clear();
                            st.total = 0;
                            st.problem = error->message;
                            // Some errors mean the folder is no longer open. Marking it closed
                            // here also lets quiet refreshes run again.
                            if (closesFolder(error->message)) self.markOpen(s, false);
                        } else {
                            st.entries = std::move(entries);
                            st.total = total;
                        }
                        self.changed();
                    }));
}

void RemoteBrowser::openEntry(const SharedEntry& entry) {
    if (!openable(entry)) return;
    // The picks are kept when moving down or up, so one copy can gather entries from several
    // folders.
    state_.path.push_back(entry.name);
    reload();
}

void RemoteBrowser::up() {
    if (state_.path.empty()) return;
    state_.path.pop_back();
    reload();
}

void RemoteBrowser::toggle(const SharedEntry& entry) {
    if (!pickable(entry)) return;
    const std::string key = rel(entry);
    // erase returns how many keys it removed; zero means the entry was not picked yet, so it is
    // added with its kind.
    if (!state_.chosen.erase(key)) state_.chosen[key] = entry.kind;
    changed();
}

void RemoteBrowser::tapEntry(const SharedEntry& entry) {
    // A tap on a folder goes into it, so picking a whole folder takes a direct call to toggle.
    if (entry.kind == "folder") {
        openEntry(entry);
    } else {
        toggle(entry);
    }
}

void RemoteBrowser::clearPicks() {
    state_.chosen.clear();
    changed();
}

std::vector<commands::Pick> RemoteBrowser::picks() const {
    // std::map orders its keys bytewise, which is plain text order.
    std::vector<commands::Pick> list;
    for (const auto& [path, kind] : state_.chosen)
        list.push_back({path, kind});
    return list;
}

void RemoteBrowser::bring() {
    const auto* share = state_.current();
    if (!share || state_.chosen.empty()) return;
    actions_.download(host_.id, share->id, picks(),
                      guarded([](RemoteBrowser& self, std::optional<CommandError> error) {
                          if (error) {
                              self.state_.problem = error->message;
                          } else {
                              // The picks are dropped only once the request succeeds; after an
                              // error they remain for another try.
                              self.state_.chosen.clear();
                          }
                          self.changed();
                      }));
}

void RemoteBrowser::lock() {
    const auto* share = state_.current();
    // lockShown also blocks a second lock while the padlock is still on show.
    if (!share || !share->open || state_.lockShown) return;
    const std::string id = share->id;
    // The folder shows as closed at once; a refusal is told, not hidden behind it.
    actions_.lock(host_.id, id, guarded([](RemoteBrowser& self, std::optional<CommandError> error) {
                      if (!error) return;
                      self.state_.problem = error->message;
                      self.changed();
                  }));
    state_.lockShown = true;
    changed();
    // The folder is marked closed when this timer fires, whether or not the reply has come. The
    // timer leaves problem alone, so a refusal that arrived earlier stays visible.
    padlockClose_ = scheduler_.after(Millis(kPadlockCloseMs), guarded([id](RemoteBrowser& self) {
                                         self.markOpen(id, false);
                                         self.state_.chosen.clear();
                                         self.state_.lockShown = false;
                                         self.changed();
                                     }));
}

void RemoteBrowser::cancelJob(const std::string& id) {
    actions_.cancelJob(id);
}

// Changes only the local copy of the list, which holds until the next list from the host replaces
// it. An id that is no longer listed changes nothing.
void RemoteBrowser::markOpen(const std::string& id, bool open) {
    const auto it = std::find_if(state_.shares.begin(), state_.shares.end(),
                                 [&](const RemoteShare& s) { return s.id == id; });
    if (it != state_.shares.end()) it->open = open;
}

}  // namespace omx
