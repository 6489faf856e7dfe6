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
#include <string_view>
#include <variant>
#include <vector>

#include "store/Account.h"
#include "store/ConnectionTest.h"
#include "store/EngineHealth.h"
#include "store/EngineLink.h"
#include "store/FinderExtensionState.h"
#include "store/Intents.h"
#include "store/Invitations.h"
#include "store/Quitting.h"
#include "store/Requests.h"
#include "store/SharedFolders.h"
#include "store/SimpleMode.h"
#include "store/Transfers.h"
#include "store/UpdateInstaller.h"
#include "store/Updates.h"
#include "store/ViewSettings.h"

namespace omx {

// Only named here, so that a view including the store does not compile the engine's protocol.
namespace event {
struct Snapshot;
struct TransferChanged;
struct TransferRemoved;
struct Stats;
struct IncomingRequestArrived;
struct IncomingResolved;
struct RemoteCollisionArrived;
struct RemoteCollisionResolved;
struct ContactsChanged;
struct Devices;
struct Hub;
struct SharedFolderLocked;
struct SharedUnlockRequest;
struct SharedRemoteChanged;
struct SharedJob;
struct ProbeIncoming;
struct ProbeResolved;
struct ProbeProgress;
struct ProbeDone;
struct IntentChanged;
struct Update;
struct Ignored;
}  // namespace event
namespace commands {
struct Pick;
}  // namespace commands

class BackgroundWork;
class DaemonControl;
class Defaults;
class Dialogs;
class NotificationCenter;
class PanelLog;
class Pasteboard;
class ShellPort;
class Workspace;

// The application's state and its operations. One object, made by the application shell and
// held by every view; main thread only. Each feature keeps its state in a struct of its own
// (the headers included above) and its operations in a file of its own; what one feature
// does to another's state is done here, in the store's operations.
class PanelStore : public std::enable_shared_from_this<PanelStore> {
public:
    static inline const std::string kWantsPanelOpen = "omxWantsPanelOpen";
    static inline const std::string kWantsSimpleSend = "omxWantsSimpleSend";
    static constexpr double kCommandTimeout = 30;
    // Shown once a run, where the panel shows errors, followed by the reason.
    static inline const std::string kSettingsNotSavedPrefix = "Your settings could not be saved: ";

    // What the store is built on. The references must outlive the store, and daemon and
    // updates must also outlive the work given to background.
    struct Services {
        std::shared_ptr<EngineLink> client;
        Scheduler& scheduler;
        Defaults& defaults;
        NotificationCenter& notifications;
        DaemonControl& daemon;
        BackgroundWork& background;
        Dialogs& dialogs;
        UpdateInstaller& updates;
        // The application's own folder: an engine on mounted media is replaced only when the
        // application does not run from mounted media itself.
        std::filesystem::path applicationPath;
        // The height of the main screen's visible frame; none without a screen.
        std::optional<double> mainScreenHeight;
        // The panel's visibility, the file pickers and quitting; none: no panel is seen, and
        // a staged update waits for the next quit.
        std::shared_ptr<ShellPort> shell = nullptr;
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
    Scheduler& scheduler() const { return scheduler_; }

    // Each feature's state, changed by the store only.
    const EngineHealth& health() const { return health_; }
    const Transfers& transfers() const { return transfers_; }
    const Requests& requests() const { return requests_; }
    const Intents& intents() const { return intents_; }
    const Invitations& invitations() const { return invitations_; }
    const Account& account() const { return account_; }
    const SharedFolders& shared() const { return shared_; }
    const ConnectionTest& connectionTest() const { return connectionTest_; }
    const Diagnosis& diagnose() const { return diagnose_; }
    const Updates& updates() const { return updates_; }
    const ViewSettings& view() const { return view_; }
    const SimpleMode& simple() const { return simple_; }

    // Read-only shortcuts to the fields that views and the shell change through the named
    // operations below.
    const Published<bool>& startingService() const { return health_.startingService; }
    const Published<TransferTab>& activeTab() const { return transfers_.activeTab; }
    const Published<std::optional<std::string>>& selectedTransferId() const {
        return transfers_.selectedTransferId;
    }
    const Published<bool>& newestFirst() const { return transfers_.newestFirst; }
    const std::optional<std::int64_t>& signInPickUntil() const {
        return transfers_.signInPickUntil;
    }
    const Published<std::map<std::string, std::string>>& saveTo() const { return requests_.saveTo; }
    const Published<std::map<std::string, bool>>& addSender() const { return requests_.addSender; }
    const Published<std::optional<DuplicatePrompt>>& duplicatePrompt() const {
        return intents_.duplicatePrompt;
    }
    const Published<std::set<std::string>>& includeHidden() const { return intents_.includeHidden; }
    const Published<InviteMode>& inviteMode() const { return invitations_.mode; }
    const std::optional<std::string>& inviteTarget() const { return invitations_.target; }
    const Published<bool>& showAddressBook() const { return account_.showAddressBook; }
    const Published<bool>& showShared() const { return shared_.show; }
    const Published<bool>& updateDeferred() const { return updates_.deferred; }
    const Published<bool>& updateWhenQuiet() const { return updates_.whenQuiet; }
    const Published<PanelMetrics>& metrics() const { return view_.metrics; }
    const Published<bool>& showTextSize() const { return view_.showTextSize; }
    const Published<std::optional<bool>>& simpleMode() const { return view_.simpleMode; }
    const Published<bool>& modeChoicePending() const { return simple_.modeChoicePending; }
    const Published<std::set<std::string>>& simpleDismissedIds() const {
        return simple_.dismissedIds;
    }
    // The error line shown in the panel.
    const Published<std::optional<std::string>>& lastError() const { return lastError_; }
    void setLastError(std::optional<std::string> text);
    // The hover tips' own state, which the tips drive as the pointer moves.
    HoverTipState& tips() { return view_.tips; }
    const HoverTipState& tips() const { return view_.tips; }
    // Kept by the desktop integration, which is given it to write; shown by the panel's cards.
    FinderExtensionState& finderExtension() { return finderExtension_; }
    const FinderExtensionState& finderExtension() const { return finderExtension_; }
    // The panel's card put the offer to restart the file manager away.
    void dismissFinderRestart();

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
    // Nothing is going on that an automatic restart would disturb.
    bool quietEnough() const;
    // The arrival number of a request ("r:" and its id) or clash ("c:" and its key).
    std::optional<std::int64_t> arrivalNumber(const std::string& key) const;
    std::optional<SendIntent> activeIntent() const;
    std::optional<std::string> claimToken() const;
    std::string nameFor(const std::optional<std::string>& email) const;
    bool isRepeating(const Transfer& t) const;
    bool senderIsNew(const IncomingRequest& request) const;
    bool destFolderUsable() const;

    // Quit (Quit.cpp). Decides whether the application may terminate; reply gets true to
    // terminate, false to stay. A quit parked by "Wait" that a later "Wait" replaces is never
    // answered.
    void requestQuit(std::function<void(bool)> reply);
    // The same without asking anyone (a signal, the session ending): the engine is told to
    // shut down and the reply gets true.
    void quitWithoutAsking(std::function<void(bool)> reply);
    bool hasPendingQuit() const { return static_cast<bool>(quitting_.pending); }

    // View settings (ViewSettings.cpp). -1 for smaller, +1 for larger; writes
    // "omx.textScale" when the level changes.
    void stepTextScale(int delta);
    void setHoverTips(bool on);
    // Called once by the shell when the panel can be seen.
    void startHoverTipClock();
    // The shell tells when the panel appeared or went away: the hover-tip clock runs only
    // while the panel is seen.
    void panelVisibilityChanged();
    void setMetrics(const PanelMetrics& metrics);
    void setShowTextSize(bool shown);

    // Starts the engine process. A quit before its first connection waits for that
    // connection, within the quit's second, so that the engine is told to shut down too.
    void startEngine();
    // The offline view's "Start service" sets it while it waits for the engine.
    void setStartingService(bool starting);

    // Send intents (SendIntents.cpp).
    void setDuplicatePrompt(std::optional<DuplicatePrompt> prompt);
    // Whether the intent's send takes the hidden items too.
    void setIncludeHidden(const std::string& intentId, bool included);
    void compose(const std::vector<std::string>& paths, const std::string& source);
    // Callers pass attempt 0; retries until the engine is connected, about a minute.
    void composeWhenReady(const std::vector<std::string>& paths, const std::string& source,
                          int attempt = 0);
    void cancelIntent();
    // The sheet of the next send from the file manager tells this beside its warnings.
    void noteNextFinderSend(const std::string& text);

    // Transfer operations (TransferOps.cpp).
    void setActiveTab(TransferTab tab);
    void selectTransfer(std::optional<std::string> id);
    void setNewestFirst(bool on);
    void setSignInPickUntil(std::optional<std::int64_t> until);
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
    // Shows the received items in the file manager; only folders are ever opened.
    void showInFinder(const Transfer& t);

    // Answering incoming requests and clashes (Requests.cpp).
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
    // done gets false when the user cancelled the folder picker; it may run at once.
    void ensureDestFolderChosen(std::function<void(bool)> done);
    // The folder picker with this message, starting in the receive folder; done gets none when
    // the user cancelled. The panel hides meanwhile.
    void pickDestFolder(const std::string& message,
                        std::function<void(std::optional<std::string>)> done);
    void dismissSettled(const std::string& id);
    // The folder picked for a request, and whether its sender is to be added to the book.
    void chooseSaveTo(const std::string& requestId, const std::string& folder);
    void chooseAddSender(const std::string& requestId, bool add);

    // Confirming a send (ConfirmSend.cpp).
    void requestConfirm(const std::vector<Contact>& recipients, const std::string& priority,
                        bool separately, const std::optional<Json>& schedule,
                        const std::string& note);
    // "keep" or "replace".
    void answerDuplicate(const std::string& answer);

    // Invitations (Invitations.cpp).
    void inviteConfirm(const std::string& email);
    void loadInvitePreview(const std::string& email, const std::string& note);
    void inviteByHub(const Transfer& t);
    // The invitation help's own buttons: each counts as the user having started the e-mail.
    void openInviteMail(const InviteDraft& draft);
    void copyInviteText(const InviteDraft& draft);
    void setInviteMode(InviteMode mode);
    // The address the next confirmed send invites, if any.
    void setInviteTarget(std::optional<std::string> email);

    // Account, contacts and devices (Account.cpp).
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
    void refreshTrusted();
    // done, when given, gets the command's error after the approvals were asked for again.
    void setTrusted(const std::string& email, bool on, Done done = nullptr);
    void keepTrusted(const std::string& email);
    void refreshDevices();
    // done gets the name the engine took, or the error.
    void setDeviceName(
        const std::string& name,
        std::function<void(std::optional<std::string>, std::optional<CommandError>)> done);
    void setShowAddressBook(bool shown);

    // Shared folders (Sharing.cpp). No operation here writes lastError: failures go to the
    // view that asked, through done, which runs on the main thread.
    template <class R>
    using RecordDone = std::function<void(std::optional<R>, std::optional<CommandError>)>;
    // A folder listing: its first entries, how many it holds in all, or the error.
    using ListingDone = std::function<void(std::vector<SharedEntry> entries, std::int64_t total,
                                           std::optional<CommandError>)>;
    // This computer's folders.
    void refreshShared();
    void refreshUnlockRequests();
    void setSharedEnabled(bool on);
    // done gets none when the engine would take the secret, else the reason to show.
    void checkSharedSecret(const std::string& kind, const std::string& secret,
                           std::function<void(std::optional<std::string>)> done);
    // An empty name is the engine's to choose.
    void addSharedFolder(const std::string& path, const std::string& kind,
                         const std::string& secret, const std::string& mode,
                         const std::string& name, Done done);
    void changeSharedSecret(const std::string& id, const std::string& oldSecret,
                            const std::string& kind, const std::string& secret, Done done);
    void lockSharedFolder(const SharedFolder& folder);
    void unlockSharedFolder(const SharedFolder& folder);
    void removeSharedFolder(const SharedFolder& folder);
    void resetLockedDevice(const LockedDevice& device);
    void setLockAllOnLockout(bool on);
    // path: inside the folder, "/"-joined, empty for the folder itself.
    void browseShared(const std::string& id, const std::string& path, ListingDone done);
    void answerUnlockRequest(const UnlockRequest& request);
    void dismissUnlockRequest(const UnlockRequest& request);
    // The chosen folder's path; none when the user cancelled.
    void pickFolderToShare(std::function<void(std::optional<std::string>)> done);
    // Pairing and the folders of paired computers; hostId is a paired host's id.
    void refreshPeers();
    void makeInviteCode(RecordDone<InviteCode> done);
    void cancelInviteCode();
    // role: "host" or "visitor".
    void removePeer(const SharedPeer& peer, const std::string& role);
    void enrolComputer(const std::string& deviceId, const std::string& code, bool both, Done done);
    void netCheck(RecordDone<NetCheckResult> done);
    void remoteShares(const std::string& hostId, RecordDone<RemoteShares> done);
    void remoteBrowse(const std::string& hostId, const std::string& shareId,
                      const std::string& path, ListingDone done);
    void remoteUnlock(const std::string& hostId, const std::string& shareId,
                      const std::string& secret, Done done);
    void remoteRequestUnlock(const std::string& hostId, const std::string& shareId,
                             RecordDone<UnlockAsk> done);
    void remoteLock(const std::string& hostId, const std::string& shareId);
    // The same, waiting for the answer, so that a lock the host refused is not shown as done.
    void remoteLock(const std::string& hostId, const std::string& shareId, Done done);
    void remoteDownload(const std::string& hostId, const std::string& shareId,
                        const std::vector<commands::Pick>& picks, Done done);
    void refreshRemoteJobs();
    void cancelRemoteJob(const std::string& id);
    // Shows where a copy job put its copies, only when that is a folder inside this computer's
    // receive folder: a path another computer's engine named could be a file that would run.
    // False when nothing was opened.
    bool openCopiedFolder(const std::string& folder);
    void setShowShared(bool shown);

    // Simple mode (SimpleMode.cpp).
    // The mode-choice card and the settings menu's switch: saves the choice for good.
    void setSimpleMode(bool on);
    void pushSimpleNotice(SimpleNotice notice);
    // The notice window's buttons.
    void removeSimpleNotice(const std::string& id);
    // Whether the incoming-file window may present the request.
    bool simpleReceivable(const IncomingRequest& request) const;
    // The incoming-file window's Accept.
    void simpleAccept(const IncomingRequest& request);
    // The mode as shown, without writing the choice down (setSimpleMode writes it).
    void showSimpleMode(std::optional<bool> on);
    void setModeChoicePending(bool pending);
    void setSimpleDismissedIds(std::set<std::string> ids);

    // The connection test and the self-diagnosis (ConnectionTest.cpp).
    // The menu's "Test connection…": the sheet, on the pick page unless a test runs.
    void openConnectionTest();
    void closeConnectionTest();
    // Tests with the address, trimmed; one without an "@" is not sent, the error line asks
    // for an address instead.
    void startConnectionTest(const std::string& email);
    // A stop asked for before the engine named the test is sent when the name arrives.
    void stopConnectionTest();
    void answerConnectionTest(const ProbeAsk& ask, bool allow);
    // The report's "Done": a report held meanwhile is shown next, else the pick page, and the
    // sheet closes unless requests wait.
    void finishReadingConnectionTest();
    // The menu's "Diagnose connection…": the sheet and a new check.
    void openDiagnosis();
    // A new check; only the latest check's reply counts.
    void runDiagnosis();
    void closeDiagnosis();

    // Self-update (Update.cpp).
    void installUpdateIfIdle();
    // The settings menu's "Check for updates…".
    void checkForUpdates();
    // The update card's "Update now" passes true; the automatic path false.
    void installUpdate(bool userAsked);
    // The update card's "Cancel" while checking: the running check's answer is dropped.
    void cancelUpdateCheck();
    void dismissUpdateNote();
    // At quit, when it goes ahead: starts the prepared swap, once.
    void runPendingUpdateSwap();
    // When a quit is cancelled: drops the prepared swap and its stage folder.
    void cancelPendingUpdate();
    // The panel's update card: put off, and whether until the computer is quiet.
    void setUpdateDeferred(bool deferred);
    void setUpdateWhenQuiet(bool whenQuiet);

private:
    explicit PanelStore(Services services);
    void begin();

    // Sends with the command time-out; the completion runs only while the store exists.
    void command(Json request, std::function<void(PanelStore&, const CommandResult&)> reply);
    void failWithPrefix(Json request, std::string prefix);
    // The shell's answer, false without a shell.
    bool panelVisible() const;

    // Connection and engine health (EngineHealth.cpp).
    void connectionChanged(bool up);
    void greeted(std::optional<std::int64_t> pid, std::optional<std::string> exe);
    void setConnected(bool up);
    // The first reply or event of a connection.
    void engineAnswered();
    void startingServiceEnded();
    void checkDaemonHealth();
    void pingAnswered(const CommandResult& result);
    void replaceDaemon(std::string_view reason);
    bool replacementUnderWay() const;
    // The one way the health state changes; each change is logged with its reason.
    void moveHealth(EngineHealth::State next, std::string_view reason);

    // Refreshes whose replies the features that own them read (Refreshes.cpp).
    void refreshSettings();
    void refreshUpdate();
    void refreshProbes();

    // Event handling (EventHandling.cpp): each event changes one feature's state, then the
    // same steps follow every event.
    void handle(const Json& message);
    void afterEvent();
    void on(event::Snapshot& e);
    void on(event::TransferChanged& e);
    void on(event::TransferRemoved& e);
    void on(event::Stats& e);
    void on(event::IncomingRequestArrived& e);
    void on(event::IncomingResolved& e);
    void on(event::RemoteCollisionArrived& e);
    void on(event::RemoteCollisionResolved& e);
    void on(event::ContactsChanged& e);
    void on(event::Devices& e);
    void on(event::Hub& e);
    void on(event::SharedFolderLocked& e);
    void on(event::SharedUnlockRequest& e);
    void on(event::SharedRemoteChanged& e);
    void on(event::SharedJob& e);
    void on(event::ProbeIncoming& e);
    void on(event::ProbeResolved& e);
    void on(event::ProbeProgress& e);
    void on(event::ProbeDone& e);
    void on(event::IntentChanged& e);
    void on(event::Update& e);
    void on(event::Ignored& e);
    void putTransfer(Transfer transfer);
    void dropFromList(TransferList& list, const TransferRef& transfer) const;
    void rebuildTransfers();
    void noteArrival(const std::string& key);
    void addSettled(SettledAlert alert);

    // Account (Account.cpp): an account change forgets the shared-folder state.
    void assignHub(HubStatus status);

    // Shared folders (Sharing.cpp): the three ways a reply comes back.
    // The reply brings the new sharing status, or it is asked for.
    void sharedCall(Json request, Done done);
    template <class R>
    void remoteCall(Json request, double timeout, RecordDone<R> done);
    void remoteDone(Json request, double timeout, Done done);
    void listingCall(Json request, double timeout, ListingDone done);
    void applyShared(const std::optional<Json>& value);
    void scheduleLockoutRefresh(const SharedStatus& status);
    void dropUnlockRequest(const std::string& id);

    // Quit (Quit.cpp).
    void answerQuitAlert(std::optional<std::size_t> answer, std::function<void(bool)> reply);
    void firePendingQuitWhenIdle();
    void shutdownDaemonThenReply(std::function<void(bool)> reply);

    // View settings (ViewSettings.cpp).
    void hoverTipTick();
    // Runs the hover-tip clock while it counts: started, tips on, an account, the panel seen.
    void updateHoverTipClock();

    // Send intents (SendIntents.cpp).
    void consider(const SendIntent& intent);
    void claimed(const CommandResult& result);
    void hiddenChecked(const std::string& intentId, const CommandResult& result);

    // Answering incoming requests (Requests.cpp).
    // accepting: a refused answer also gives back the request's add-sender choice.
    void answerRequest(const IncomingRequest& request, Json answer, bool accepting = false);
    void acceptHere(const IncomingRequest& request, const std::optional<std::string>& when,
                    std::optional<double> startAt);
    void sendAcceptHere(const IncomingRequest& request, const std::optional<std::string>& when,
                        std::optional<double> startAt, const std::optional<std::string>& destRoot);
    void addSenderIfWanted(const IncomingRequest& request);
    void applySettings(const std::optional<Json>& result);
    bool stillIncoming(const std::string& requestId) const;

    // Confirming a send (ConfirmSend.cpp).
    void confirmIntent(const std::vector<Contact>& recipients, const std::string& priority,
                       bool separately, const std::optional<Json>& schedule,
                       const std::string& note, const std::optional<std::string>& duplicates);

    // Invitations (Invitations.cpp).
    void runPendingInvites();

    // Simple mode (SimpleMode.cpp).
    void settleSimpleModeChoice();
    void simpleTransition(const std::shared_ptr<const Transfer>& old, const Transfer& now);
    void pushSentNotice(const SendIntent& intent, const std::vector<Contact>& recipients);
    void sentFailed(const std::string& intentId, const std::string& message);
    void simpleAcceptHere(const IncomingRequest& request);

    // The connection test and the self-diagnosis (ConnectionTest.cpp).
    void followConnectionTest();
    void giveUpConnectionTest(std::int64_t token);
    void cancelConnectionTest(const std::string& requestId);
    void connectionTestAsked(const ProbeAsk& ask);
    void connectionTestDone(const ProbeResult& report);
    void diagnosisAnswered(std::int64_t token, const std::optional<Json>& value,
                           const std::optional<std::string>& error);

    // Self-update (Update.cpp).
    void beginUpdates();
    void checkAnswered(std::int64_t token, const CommandResult& result);
    void stagingEnded(std::int64_t build, pid_t pid, const std::string& app,
                      std::variant<StagedUpdate, UpdateError> outcome);

    std::shared_ptr<EngineLink> client_;
    Scheduler& scheduler_;
    Defaults& defaults_;
    NotificationCenter& notifications_;
    DaemonControl& daemon_;
    BackgroundWork& background_;
    Dialogs& dialogs_;
    UpdateInstaller& installer_;
    std::filesystem::path applicationPath_;
    std::shared_ptr<ShellPort> shell_;
    Workspace* workspace_;
    Pasteboard* pasteboard_;
    PanelLog* log_;
    CoalescedSignal changes_{scheduler_};

    EngineHealth health_{changes_};
    Transfers transfers_;
    Requests requests_{changes_};
    Intents intents_{changes_};
    Invitations invitations_;
    Account account_{changes_};
    SharedFolders shared_{changes_, scheduler_.now()};
    Updates updates_{changes_};
    ViewSettings view_;
    SimpleMode simple_{changes_};
    Quitting quitting_;
    Published<std::optional<std::string>> lastError_{changes_};
    bool settingsFailureShown_ = false;
    ConnectionTest connectionTest_{changes_};
    Diagnosis diagnose_{changes_};
    FinderExtensionState finderExtension_{changes_};
};

}  // namespace omx
