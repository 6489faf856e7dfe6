#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "install/SelfUpdate.h"
#include "engine/Contact.h"
#include "engine/HubStatus.h"
#include "engine/IncomingRequest.h"
#include "engine/ManagerStats.h"
#include "engine/ScheduledJob.h"
#include "engine/SendIntent.h"
#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"
#include "engine/Transfer.h"
#include "engine/UpdateInfo.h"
#include "kit/HoverTipPointer.h"
#include "kit/PanelMetrics.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"
#include "store/EngineLink.h"

namespace omx {

class BackgroundWork;
class DaemonControl;
class Defaults;
class Dialogs;
class NotificationCenter;
class Processes;
class PanelLog;
class Pasteboard;
class Workspace;

enum class TransferTab { send, receive, scheduled, shared };

// Transfers are shared, immutable records: the list is rebuilt after every event, and copying
// pointers keeps that cheap however many transfers there are.
using TransferRef = std::shared_ptr<const Transfer>;
using TransferList = std::vector<TransferRef>;

// The application's state and its operations. One object, made by the application shell and
// held by every view; main thread only. Its feature operations live in files of their own.
class PanelStore : public std::enable_shared_from_this<PanelStore> {
public:
    static inline const std::string kWantsPanelOpen = "omxWantsPanelOpen";
    static inline const std::string kWantsSimpleSend = "omxWantsSimpleSend";

    static inline const std::string kNewestFirstKey = "omx.newestFirst";
    static inline const std::string kTextScaleKey = "omx.textScale";
    static inline const std::string kHoverTipsKey = "omx.hoverTips";
    static inline const std::string kHoverTipSecondsKey = "omx.hoverTipSeconds";
    static inline const std::string kInviteConfirmedKey = "inviteConfirmed";

    static constexpr double kCommandTimeout = 30;
    static constexpr double kPingTimeout = 4;
    static constexpr double kReplacementShutdownTimeout = 1;
    static constexpr Millis kJobsPeriod{10000};
    static constexpr Millis kHealthPeriod{5000};
    static constexpr Millis kStartingServiceEnd{45000};
    static constexpr Millis kReplacementDelay{1500};
    static constexpr Millis kMinReplacementGap{20000};
    static constexpr Millis kQuitFallback{1000};
    static constexpr Millis kHoverTipTick{1000};
    static constexpr int kSilentPingsBeforeReplacement = 3;
    static constexpr int kOfflineChecksPerProbe = 2;
    static constexpr std::int64_t kMinServiceLevel = 22;
    static constexpr int kMaxStaleServiceRestarts = 2;
    static constexpr std::int64_t kHoverTipLimitSeconds = 600;
    static constexpr std::size_t kMaxSettled = 4;

    static inline const std::string kQuitMessage = "A transfer is still in progress";
    static inline const std::string kQuitInformative =
        "Quitting now will interrupt it. You can wait for it to finish instead, or quit anyway.";
    static inline const std::string kQuitWait = "Wait";
    static inline const std::string kQuitAnyway = "Quit Anyway";
    static inline const std::string kQuitCancel = "Cancel";

    // What the store is built on. The references must outlive the store, and daemon must
    // also outlive the work given to background.
    struct Services {
        std::shared_ptr<EngineLink> client;
        Scheduler& scheduler;
        Defaults& defaults;
        NotificationCenter& notifications;
        DaemonControl& daemon;
        BackgroundWork& background;
        Dialogs& dialogs;
        // The application's own folder: an engine on mounted media is replaced only when the
        // application does not run from mounted media itself.
        std::filesystem::path applicationPath;
        // The height of the main screen's visible frame; none without a screen.
        std::optional<double> mainScreenHeight;
        // Revealing received files, opening invitation mails; none leaves them undone.
        Workspace* workspace = nullptr;
        // Copied invitation texts; none leaves them uncopied.
        Pasteboard* pasteboard = nullptr;
        // The account's log lines; none writes none.
        PanelLog* log = nullptr;
    };

    // Builds the store and starts it: reads the view settings, installs the client's
    // callbacks, starts the client and the timers.
    static std::shared_ptr<PanelStore> create(Services services);
    ~PanelStore();
    PanelStore(const PanelStore&) = delete;
    PanelStore& operator=(const PanelStore&) = delete;

    // Told once per turn of the scheduler in which any published field was assigned.
    Subscription observeChanges(std::function<void()> observer) {
        return changes_.observe(std::move(observer));
    }

    EngineLink& client() const { return *client_; }

    // Engine state, changed by the store only.
    const Published<bool>& connected() const { return connected_; }
    const Published<bool>& startingService() const { return startingService_; }
    // Newest update first; equal update times by id, so rows keep their places.
    const Published<TransferList>& transfers() const { return transfers_; }
    const Published<ManagerStats>& stats() const { return stats_; }
    // In arrival order.
    const Published<std::vector<IncomingRequest>>& incoming() const { return incoming_; }
    const Published<HubStatus>& hub() const { return hub_; }
    const Published<std::vector<RemoteCollision>>& remoteCollisions() const {
        return remoteCollisions_;
    }
    // Newest first, at most four.
    const Published<std::vector<SettledAlert>>& settled() const { return settled_; }
    const Published<std::vector<DeviceEntry>>& otherDevices() const { return otherDevices_; }
    // E-mail to the instant (ms since 1970) its invitation was confirmed as sent.
    const Published<std::map<std::string, std::int64_t>>& inviteConfirmed() const {
        return inviteConfirmed_;
    }
    const Published<double>& textScale() const { return textScale_; }
    const Published<bool>& hoverTips() const { return hoverTips_; }

    // View state, set by the views and the shell.
    // The offline view's "Start service" sets it while it waits for the engine.
    Published<bool>& startingService() { return startingService_; }
    Published<TransferTab>& activeTab() { return activeTab_; }
    Published<std::optional<std::string>>& selectedTransferId() { return selectedTransferId_; }
    // The panel writes "omx.newestFirst" when it changes this.
    Published<bool>& newestFirst() { return newestFirst_; }
    Published<PanelMetrics>& metrics() { return metrics_; }
    Published<bool>& showTextSize() { return showTextSize_; }
    Published<bool>& showAddressBook() { return showAddressBook_; }
    Published<std::optional<std::string>>& lastError() { return lastError_; }
    // The folder chosen for an incoming request, by request id.
    Published<std::map<std::string, std::string>>& saveTo() { return saveTo_; }
    HoverTipState& tips() { return tips_; }
    // Until when the panel may pick a tab by itself after sign-in (ms since 1970).
    std::optional<std::int64_t>& signInPickUntil() { return signInPickUntil_; }
    // Whether the panel is on screen; false until the shell says otherwise.
    void setPanelVisibility(std::function<bool()> isPanelVisible);
    // Called before a file picker opens and after it closes; installed by the shell, which
    // hides the panel meanwhile.
    std::function<void()> pickerWillOpen;
    std::function<void()> pickerDidClose;

    // Derived, computed on each read.
    TransferList sending() const;
    TransferList receiving() const;
    TransferList sendingAll() const;
    TransferList receivingAll() const;
    bool hasActiveTransfers() const;
    bool askWaiting() const;
    std::optional<std::string> pendingCollisionDirection() const;
    // The counts the status item's tooltip adds after the product name: " 2↑ 1↓".
    std::string statusTitle() const;
    bool needsAttention() const;

    // The arrival number of a request ("r:" and its id) or clash ("c:" and its key).
    std::optional<std::int64_t> arrivalNumber(const std::string& key) const;
    void dismissSettled(const std::string& id);

    // The engine's pid from its last greeting.
    std::optional<std::int64_t> daemonPid() const { return daemonPid_; }
    int silentChecks() const { return silentChecks_; }
    int offlineChecks() const { return offlineChecks_; }
    int staleServiceRestarts() const { return staleServiceRestarts_; }
    // None while no replacement was made.
    std::optional<std::int64_t> lastReplace() const { return lastReplace_; }

    // Decides whether the application may terminate; reply gets true to terminate, false to
    // stay. A quit parked by "Wait" that a later "Wait" replaces is never answered.
    void requestQuit(std::function<void(bool)> reply);
    // The same without asking anyone (a signal, the session ending): the engine is told to
    // shut down and the reply gets true.
    void quitWithoutAsking(std::function<void(bool)> reply);
    bool hasPendingQuit() const { return static_cast<bool>(pendingQuit_); }

    // -1 for smaller, +1 for larger; writes "omx.textScale" when the level changes.
    void stepTextScale(int delta);
    void setHoverTips(bool on);
    // Called once by the shell after it installs the panel visibility.
    void startHoverTipClock();
    std::int64_t hoverTipSeconds() const { return hoverTipSeconds_; }

    // Send intents.
    static inline const std::string kEngineNeverStarted =
        "The transfer service didn't start, so Ombrix couldn't open the send sheet.";
    static constexpr Millis kComposeRetry{250};
    static constexpr int kComposeAttempts = 240;
    void compose(const std::vector<std::string>& paths, const std::string& source);
    // Callers pass attempt 0; retries until the engine is connected, about a minute.
    void composeWhenReady(const std::vector<std::string>& paths, const std::string& source,
                          int attempt = 0);
    // Newest claim first; the first entry is the active intent.
    const Published<std::vector<QueuedIntent>>& intentQueue() const { return intentQueue_; }
    std::optional<SendIntent> activeIntent() const;
    std::optional<std::string> claimToken() const;
    const Published<std::map<std::string, HiddenItems>>& hiddenItems() const {
        return hiddenItems_;
    }
    void cancelIntent();
    Published<std::optional<bool>>& simpleMode() { return simpleMode_; }

    // Transfer operations.
    void togglePause(const Transfer& t);
    void setPriority(const Transfer& t, const std::string& level);
    void sendNow(const Transfer& t);
    void reschedule(const Transfer& t, const Json& schedule);
    void takeBackChange(const Transfer& t);
    void askToSendNow(const Transfer& t);
    void answerAsk(const Transfer& t, bool accept);
    void keepAsScheduled(const IncomingRequest& request);
    void retry(const Transfer& t);
    void extend(const Transfer& t);
    void stop(const Transfer& t, bool keepPartial);
    void clearFinished(const std::optional<std::string>& direction);
    void runJobNow(const ScheduledJob& job);
    void deleteJob(const ScheduledJob& job);
    void refreshJobs();
    bool isRepeating(const Transfer& t) const;
    // Shows the received items in the file manager; only folders are ever opened.
    void showInFinder(const Transfer& t);
    const Published<std::vector<ScheduledJob>>& jobs() const { return jobs_; }

    // Answering incoming requests and clashes.
    void decline(const IncomingRequest& request);
    void accept(const IncomingRequest& request, const DeviceEntry& device);
    void accept(const IncomingRequest& request, const std::optional<std::string>& when);
    // at: ms since 1970, fraction kept.
    void acceptLater(const IncomingRequest& request, double at);
    void resolveSpace(const Transfer& t, const std::string& action,
                      const std::optional<std::string>& destRoot);
    void resolveCollision(const Transfer& t, const std::string& decision,
                          const std::optional<std::string>& destRoot, bool applyToAll);
    void resolveCollisionElsewhere(const Transfer& t, bool applyToAll);
    void answerRemoteCollision(const RemoteCollision& c, const std::string& decision,
                               bool applyToAll);
    void setDestFolder(const std::string& path);
    void chooseDestFolder();
    bool senderIsNew(const IncomingRequest& request) const;
    // done gets false when the user cancelled the folder picker; it may run at once.
    void ensureDestFolderChosen(std::function<void(bool)> done);
    bool destFolderUsable() const;
    // Whether to add a new sender to the address book, by request id; absent means yes.
    Published<std::map<std::string, bool>>& addSender() { return addSender_; }
    const Published<std::string>& destFolder() const { return destFolder_; }
    const Published<std::string>& defaultDestFolder() const { return defaultDestFolder_; }
    const Published<bool>& destRootConfigured() const { return destRootConfigured_; }

    // Confirming a send.
    static inline const std::string kNoRecipientsLeft =
        "Nothing was sent: the people you chose are no longer in your address book.";
    static constexpr Millis kScheduledRefreshDelay{500};
    void requestConfirm(const std::vector<Contact>& recipients, const std::string& priority,
                        bool separately, const std::optional<Json>& schedule,
                        const std::string& note);
    // "keep" or "replace".
    void answerDuplicate(const std::string& answer);
    Published<std::optional<DuplicatePrompt>>& duplicatePrompt() { return duplicatePrompt_; }
    Published<std::set<std::string>>& includeHidden() { return includeHidden_; }
    // The new recipient's address typed in the send sheet.
    std::optional<std::string>& inviteTarget() { return inviteTarget_; }
    bool checkingDuplicates() const { return checkingDuplicates_; }

    // Invitations.
    static constexpr std::int64_t kPendingInviteMillis = 1800 * 1000;
    static constexpr std::size_t kMaxStoredConfirmations = 200;
    struct PendingInvite {
        InviteMode mode = InviteMode::email;
        std::int64_t at = 0;  // ms since 1970
    };
    Published<InviteMode>& inviteMode() { return inviteMode_; }
    const std::map<std::string, PendingInvite>& pendingInvites() const { return pendingInvites_; }
    const Published<std::set<std::string>>& inviteStarted() const { return inviteStarted_; }
    const Published<std::set<std::string>>& inviteAutoCopied() const { return inviteAutoCopied_; }
    const Published<std::optional<InviteDraft>>& invitePreview() const { return invitePreview_; }
    void inviteConfirm(const std::string& email);
    void loadInvitePreview(const std::string& email, const std::string& note);
    void inviteByHub(const Transfer& t);

    // Account, contacts and devices.
    static inline const std::string kLastSignedInEmailKey = "lastSignedInEmail";
    static inline const std::string kUnexpectedReply = "Unexpected reply from the service";
    using Done = std::function<void(std::optional<CommandError>)>;
    void requestCode(const std::string& email, Done done);
    void verifyCode(const std::string& email, const std::string& code, Done done);
    void signOut();
    void dismissOtherSignIn(const OtherSignIn& notice);
    void refreshContacts();
    void addContact(const std::string& email, const std::string& name,
                    std::function<void(std::optional<Contact>, std::optional<CommandError>)> done);
    void updateContact(const Contact& contact, const std::string& email, const std::string& name,
                       Done done);
    void removeContact(const Contact& contact);
    std::string nameFor(const std::optional<std::string>& email) const;
    void refreshTrusted();
    void setTrusted(const std::string& email, bool on);
    void keepTrusted(const std::string& email);
    void refreshDevices();
    // done gets the name the engine took, or the error.
    void setDeviceName(
        const std::string& name,
        std::function<void(std::optional<std::string>, std::optional<CommandError>)> done);
    const Published<std::vector<Contact>>& contacts() const { return contacts_; }
    const Published<std::vector<std::string>>& trusted() const { return trusted_; }
    // The shared-folder state of the signed-in account, forgotten when the account changes.
    const Published<std::vector<SharedFolder>>& sharedFolders() const { return sharedFolders_; }
    const Published<bool>& sharedEnabled() const { return sharedEnabled_; }
    const Published<bool>& showShared() const { return showShared_; }
    const Published<std::optional<SharedPeers>>& sharedPeers() const { return sharedPeers_; }
    const Published<std::vector<DownloadJobInfo>>& remoteJobs() const { return remoteJobs_; }

private:
    using Json = nlohmann::json;

    // Newest update first, then by id.
    struct NewestFirst {
        bool operator()(const TransferRef& a, const TransferRef& b) const;
    };

    explicit PanelStore(Services services);
    void begin();

    // Connection and engine health.
    void connectionChanged(bool up);
    void greeted(std::optional<std::int64_t> pid, std::optional<std::string> exe);
    void setConnected(bool up);
    void checkDaemonHealth();
    void pingAnswered(const CommandResult& result);
    void replaceDaemon();
    bool replacementUnderWay() const;

    // Refreshes whose replies the features that own them read.
    void refreshSettings();
    void refreshUpdate();
    void refreshShared();
    void refreshUnlockRequests();
    void refreshProbes();
    void ask(const char* command);

    // Event handling.
    void handle(const Json& message);
    void afterEvent();
    void onSnapshot(const Json& event);
    void onTransfer(const Json& event);
    void onRemoved(const Json& event);
    void onStats(const Json& event);
    void onIncomingRequest(const Json& event);
    void onIncomingResolved(const Json& event);
    void onRemoteCollision(const Json& event);
    void onRemoteCollisionResolved(const Json& event);
    void onContactsChanged(const Json& event);
    void onDevices(const Json& event);
    void onHub(const Json& event);
    void onSharedFolderLocked(const Json& event);
    void onSharedUnlockRequest(const Json& event);
    void onIntent(const Json& event);
    void putTransfer(Transfer transfer);
    void dropFromList(TransferList& list, const TransferRef& transfer) const;
    void rebuildTransfers();
    void assignHub(HubStatus status);
    void noteArrival(const std::string& key);
    void addSettled(SettledAlert alert);

    // Quit.
    void answerQuitAlert(std::optional<std::size_t> answer, std::function<void(bool)> reply);
    void firePendingQuitWhenIdle();
    void shutdownDaemonThenReply(std::function<void(bool)> reply);

    void hoverTipTick();

    // Sends with the command time-out; the completion runs only while the store exists.
    void command(Json request, std::function<void(PanelStore&, const CommandResult&)> reply);
    void failWithPrefix(Json request, std::string prefix);

    // Send intents.
    void consider(const SendIntent& intent);
    void claimed(const CommandResult& result);
    void hiddenChecked(const std::string& intentId, const CommandResult& result);

    // Answering incoming requests.
    void answerRequest(const IncomingRequest& request, Json answer);
    void acceptHere(const IncomingRequest& request, const std::optional<std::string>& when,
                    std::optional<double> startAt);
    void sendAcceptHere(const IncomingRequest& request, const std::optional<std::string>& when,
                        std::optional<double> startAt, const std::optional<std::string>& destRoot);
    void addSenderIfWanted(const IncomingRequest& request);
    void pickDestFolder(const std::string& message,
                        std::function<void(std::optional<std::string>)> done);
    void applySettings(const std::optional<Json>& result);
    bool stillIncoming(const std::string& requestId) const;

    // Confirming a send.
    void confirmIntent(const std::vector<Contact>& recipients, const std::string& priority,
                       bool separately, const std::optional<Json>& schedule,
                       const std::string& note, const std::optional<std::string>& duplicates);

    // Invitations.
    void runPendingInvites();

    std::shared_ptr<EngineLink> client_;
    Scheduler& scheduler_;
    Defaults& defaults_;
    NotificationCenter& notifications_;
    DaemonControl& daemon_;
    BackgroundWork& background_;
    Dialogs& dialogs_;
    std::filesystem::path applicationPath_;
    CoalescedSignal changes_{scheduler_};

    Published<bool> connected_{changes_, false};
    Published<bool> startingService_{changes_, true};
    Published<TransferList> transfers_{changes_};
    Published<ManagerStats> stats_{changes_};
    Published<TransferTab> activeTab_{changes_, TransferTab::send};
    std::optional<std::int64_t> signInPickUntil_;
    TimerHandle jobsTimer_;
    Published<std::vector<IncomingRequest>> incoming_{changes_};
    Published<std::optional<std::string>> selectedTransferId_{changes_};
    Published<bool> newestFirst_;
    Published<double> textScale_;
    Published<PanelMetrics> metrics_;
    Published<bool> showTextSize_{changes_, false};
    HoverTipState tips_{scheduler_, false};
    Published<bool> hoverTips_;
    std::int64_t hoverTipSeconds_;
    TimerHandle hoverTipTimer_;
    std::function<bool()> isPanelVisible_ = [] { return false; };
    Published<std::map<std::string, std::string>> saveTo_{changes_};
    Published<HubStatus> hub_{changes_};
    Published<std::vector<RemoteCollision>> remoteCollisions_{changes_};
    Published<std::vector<SettledAlert>> settled_{changes_};
    std::map<std::string, std::int64_t> arrival_;
    std::int64_t arrivalCounter_ = 0;
    Published<std::vector<DeviceEntry>> otherDevices_{changes_};
    Published<bool> showAddressBook_{changes_, false};
    Published<std::map<std::string, std::int64_t>> inviteConfirmed_;
    Published<std::optional<std::string>> lastError_{changes_};
    // The transfers by id. transfers_ holds the same records in list order, kept sorted as
    // they change, so that the rebuild after an event costs no sort and no copy.
    std::unordered_map<std::string, TransferRef> byId_;
    std::function<void()> pendingQuit_;
    TimerHandle healthTimer_;
    std::optional<std::int64_t> daemonPid_;
    int silentChecks_ = 0;
    int offlineChecks_ = 0;
    std::optional<std::int64_t> lastReplace_;
    int staleServiceRestarts_ = 0;
    TimerHandle startingServiceEnd_;

    // ---- Self-update: its state, the checks and the staging (Update.cpp) ----
public:
    static inline const std::string kUpdateFailedBuildKey = "omx.updateFailedBuild";
    static constexpr double kUpdateCheckTimeout = 120;
    static constexpr Millis kUpdatePeriod{30000};
    static inline const std::string kCheckFailedPrefix = "Could not check: ";
    static inline const std::string kUpdatesDisabledNote =
        "Updates are not available in this copy.";
    static inline const std::string kCheckErrorPrefix = "Could not check for updates: ";
    static inline const std::string kUnknownError = "unknown error";
    static inline const std::string kUpToDateNote = "Ombrix is up to date.";

    // What installing needs of the shell: the processes that start the swap script, and the
    // request to terminate the application once a build is staged. Until the shell installs
    // them, a staged build is kept but nothing quits.
    void setUpdateShell(Processes& processes, std::function<void()> terminate);

    const Published<UpdateInfo>& update() const { return update_; }
    const Published<bool>& installingUpdate() const { return installingUpdate_; }
    // Set by the update card's "Later" and "When transfers finish".
    Published<bool>& updateDeferred() { return updateDeferred_; }
    Published<bool>& updateWhenQuiet() { return updateWhenQuiet_; }
    const Published<std::optional<std::string>>& updateNote() const { return updateNote_; }
    const Published<bool>& checkingUpdate() const { return checkingUpdate_; }
    std::int64_t updateCheckToken() const { return updateCheckToken_; }
    // The panel scrolls the update card into view when this changes.
    const Published<std::int64_t>& updateCheckTick() const { return updateCheckTick_; }
    // Starts the swap script; set once a build is staged.
    const std::function<void()>& pendingUpdateSwap() const { return pendingUpdateSwap_; }
    const std::optional<std::string>& pendingUpdateStage() const { return pendingUpdateStage_; }

    // Nothing is going on that an automatic restart would disturb.
    bool quietEnough() const;
    void installUpdateIfIdle();
    // The settings menu's "Check for updates…".
    void checkForUpdates();
    // The update card's "Update now" passes true; the automatic path false.
    void installUpdate(bool userAsked);
    // At quit, when it goes ahead: starts the prepared swap, once.
    void runPendingUpdateSwap();
    // When a quit is cancelled: drops the prepared swap and its stage folder.
    void cancelPendingUpdate();

private:
    void beginUpdates();
    void onUpdate(const Json& event);
    void checkAnswered(std::int64_t token, const CommandResult& result);
    void stagingEnded(std::int64_t build, pid_t pid, const std::string& app,
                      std::variant<StagedUpdate, UpdateError> outcome);

    Published<UpdateInfo> update_{changes_};
    Published<bool> installingUpdate_{changes_, false};
    Published<bool> updateDeferred_{changes_, false};
    Published<bool> updateWhenQuiet_{changes_, false};
    Published<std::optional<std::string>> updateNote_{changes_};
    Published<bool> checkingUpdate_{changes_, false};
    std::int64_t updateCheckToken_ = 0;
    Published<std::int64_t> updateCheckTick_{changes_, 0};
    std::function<void()> pendingUpdateSwap_;
    std::optional<std::string> pendingUpdateStage_;
    TimerHandle updateTimer_;
    Processes* updateProcesses_ = nullptr;
    std::function<void()> terminate_;
    Workspace* workspace_;
    Pasteboard* pasteboard_;
    PanelLog* log_;

    // Send intents.
    Published<std::vector<QueuedIntent>> intentQueue_{changes_};
    std::set<std::string> claiming_;
    Published<std::map<std::string, HiddenItems>> hiddenItems_{changes_};
    Published<std::optional<bool>> simpleMode_{changes_};

    // Transfer operations.
    Published<std::vector<ScheduledJob>> jobs_{changes_};

    // Answering incoming requests.
    Published<std::map<std::string, bool>> addSender_{changes_};
    Published<std::string> destFolder_{changes_};
    Published<std::string> defaultDestFolder_{changes_};
    Published<bool> destRootConfigured_{changes_, false};

    // Confirming a send.
    bool checkingDuplicates_ = false;
    Published<std::optional<DuplicatePrompt>> duplicatePrompt_{changes_};
    Published<std::set<std::string>> includeHidden_{changes_};
    std::optional<std::string> inviteTarget_;
    TimerHandle scheduledRefresh_;

    // Invitations.
    Published<InviteMode> inviteMode_{changes_, InviteMode::email};
    std::map<std::string, PendingInvite> pendingInvites_;
    Published<std::set<std::string>> inviteStarted_{changes_};
    Published<std::set<std::string>> inviteAutoCopied_{changes_};
    Published<std::optional<InviteDraft>> invitePreview_{changes_};
    std::uint64_t invitePreviewSeq_ = 0;

    // Account, contacts and devices.
    Published<std::vector<Contact>> contacts_{changes_};
    Published<std::vector<std::string>> trusted_{changes_};
    Published<std::vector<SharedFolder>> sharedFolders_{changes_};
    Published<bool> sharedEnabled_{changes_, false};
    Published<bool> showShared_{changes_, false};
    Published<std::optional<SharedPeers>> sharedPeers_{changes_};
    Published<std::vector<DownloadJobInfo>> remoteJobs_{changes_};
};

}  // namespace omx
