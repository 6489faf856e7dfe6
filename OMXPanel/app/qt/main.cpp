/*
 * Starts the panel program and ties its parts together. A layout preview, a start handed to a
 * running instance or a missing graphical session ends the process before the application object
 * exists. Otherwise main builds the platform services, the delegate with its store, and the shell,
 * which reaches the store through hooks. Most of these parts hold references to one another, so
 * the order of the locals in main is also the order of their lifetimes. Signals and the end of the
 * session take the same quit path without a question, and the client is stopped and the log
 * flushed after the event loop.
 */
#include <unistd.h>

#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AppDelegate.h"
#include "app/SendUrl.h"
#include "app/qt/PanelRoot.h"
#include "app/qt/Shell.h"
#include "desktop/FileManagerActions.h"
#include "desktop/FinderExtension.h"
#include "desktop/LoginItem.h"
#include "desktop/SingleInstance.h"
#include "desktop/UrlHandlerEntry.h"
#include "desktop/qt/InstanceServer.h"
#include "diagnostics/DiagnosticsText.h"
#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "engine/PanelLog.h"
#include "install/DiskImageCheck.h"
#include "install/Installer.h"
#include "install/SelfUpdateInstaller.h"
#include "panel/ReactionsBeforeView.h"
#include "panel/qt/PanelContext.h"
#include "platform/Bundle.h"
#include "platform/Defaults.h"
#include "platform/Home.h"
#include "platform/NotificationCenter.h"
#include "platform/Processes.h"
#include "platform/qt/PortalAppearance.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtPasteboard.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtScreens.h"
#include "platform/qt/QtWorkspace.h"
#include "platform/qt/SessionBus.h"
#include "platform/qt/UnixSignals.h"
#include "preview/qt/PreviewRender.h"
#include "simple/qt/SimpleWindows.h"
#include "store/BackgroundWork.h"
#include "store/DaemonControl.h"
#include "store/EngineLink.h"
#include "store/PanelStore.h"

namespace {

constexpr std::chrono::milliseconds kForwardTimeout{5000};

// One instance per user: a later start hands its arguments to the running one.
struct Instance {
    // Empty when no usable place was found; this start then runs on without a lock or a socket.
    std::optional<std::filesystem::path> folder;
    // Held as long as the Instance in main, so until the process ends, unless the hand-over to a
    // moved copy releases it first.
    std::optional<omx::SingleInstance::Lock> lock;
    // Why the usual place was passed over, for the log.
    std::string note;
    // Set when this start ends here.
    std::optional<int> exitStatus;
};

// Tries the lock first and the socket second. Getting the lock makes this the running instance;
// failing to get it means another process holds it, and the arguments are sent there. The exit
// status is then 0 if they were delivered and 1 if not, and it stays empty when this start should
// go on.
Instance claimInstance(const omx::InstanceMessage& arguments) {
    Instance instance;
    auto place =
        omx::SingleInstance::place(std::getenv("XDG_RUNTIME_DIR"), ::getuid(), omx::homeFolder());
    instance.folder = std::move(place.folder);
    instance.note = std::move(place.note);
    // The log doesn't exist yet at this point, so the note goes to stderr here and main writes it
    // to the log later.
    if (!instance.note.empty()) std::fprintf(stderr, "OMXPanel: %s\n", instance.note.c_str());
    if (!instance.folder) return instance;
    instance.lock = omx::SingleInstance::Lock::acquire(*instance.folder);
    if (instance.lock) return instance;
    // The user id goes along with the request, and the wait is limited to the timeout, so that a
    // hung instance can't block this start for good.
    if (omx::SingleInstance::forward(*instance.folder / omx::SingleInstance::kSocketName, arguments,
                                     ::getuid(), kForwardTimeout)) {
        instance.exitStatus = 0;
        return instance;
    }
    std::fprintf(stderr, "OMXPanel: another instance is running but does not answer.\n");
    instance.exitStatus = 1;
    return instance;
}

// With both a Wayland and an X display, windows placed at the pointer and the top right of the
// screen need X11 positions, which Wayland does not give: run on XWayland unless the user chose.
void preferX11WithWayland() {
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // With WAYLAND_DISPLAY=wayland-0, DISPLAY=:0 and no QT_QPA_PLATFORM, the result is xcb. With
    // QT_QPA_PLATFORM=wayland nothing changes.
    if (set("WAYLAND_DISPLAY") && set("DISPLAY") && !set("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
}

// QT_QPA_PLATFORM counts too, so that a platform which needs no display, such as offscreen, can be
// chosen without the other two. Checking here allows a plain message, where QApplication would
// abort the process without a display.
bool hasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* value = std::getenv(name); value && *value) return true;
    }
    return false;
}

void nameApplication() {
    QApplication::setApplicationName("Ombrix");
    QApplication::setDesktopFileName("ombrix");
    // The program lives on behind its icon; without this, closing the last window would end it.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The available geometry leaves out the desktop's bars where the platform reports them. Needs the
// QApplication, and gives nothing when no screen is connected.
std::optional<double> mainScreenHeight() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry().height();
    }
    return std::nullopt;
}

// The connection's changes of state go to the log, beside the engine health's.
omx::ControlClient::Options clientOptions(omx::PanelLog& log) {
    omx::ControlClient::Options options;
    // Holds the log by reference, so the log must outlive the client that gets these options.
    options.log = [&log](const std::string& line) { log.write(line); };
    return options;
}

// What the application runs on. The store's services live as long as the delegate; the
// background thread also outlives the work the store gives it.
struct Platform {
    // The members below are built in the order of their declaration, and many take an earlier one:
    // the log needs the scheduler, the launcher needs the processes and the bundle, and the client
    // needs the scheduler and the log. Moving one above what it uses would hand it an object that
    // isn't built yet.
    explicit Platform(QObject& mainContext) : scheduler(&mainContext) {}

    omx::QtScheduler scheduler;
    omx::PosixProcesses processes;
    const omx::Bundle bundle = omx::Bundle::running();
    omx::PanelLog log{scheduler};
    omx::DaemonLauncher launcher{processes, bundle};
    omx::NotificationCenter notifications;
    omx::PortalAppearance appearance;
    // The log is declared above, so it is ready for messages that come while the settings are
    // being read.
    omx::JsonFileDefaults defaults{omx::JsonFileDefaults::standardPath(),
                                   [this](const std::string& message) { log.write(message); }};
    omx::LauncherDaemonControl daemon{launcher};
    omx::BackgroundThread background;
    omx::QtDialogs dialogs;
    omx::QtWorkspace workspace;
    omx::QtPasteboard pasteboard;
    omx::SelfUpdateInstaller updates{processes};
    // Shared, because the store's link to the engine holds the client as well.
    std::shared_ptr<omx::ControlClient> client = omx::ControlClient::create(
        omx::expandTilde(omx::DaemonLauncher::kSocketPath), scheduler, clientOptions(log));
};

// After the icon, and on the worker: the desktop's tools take tens of milliseconds.
void registerUrlHandlerOnceShown(omx::Shell& shell, Platform& platform) {
    // Only stores the work; the shell runs it later. Everything is reached through the platform,
    // which main declares before the shell and so destroys after it.
    shell.statusItemShown = [&platform] {
        omx::UrlHandlerEntry::installInBackground(
            [&platform](std::function<void()> job) { platform.background.run(std::move(job)); },
            platform.scheduler, platform.processes,
            platform.bundle.resourcesFolder() / omx::UrlHandlerEntry::kFileName,
            platform.bundle.root() / "OMXPanel",
            omx::UrlHandlerEntry::applicationsFolder(std::getenv("XDG_DATA_HOME"),
                                                     omx::homeFolder()),
            [&platform](omx::UrlHandlerEntry::Installed outcome) {
                // Only a failure is worth a log line; the program goes on without being the
                // handler.
                if (outcome == omx::UrlHandlerEntry::Installed::failed) {
                    platform.log.write("could not register as the handler of ombrix URLs");
                }
            });
    };
}

// Hands the platform's own objects to the store, so the platform must outlive the delegate that
// owns the store. The screen height is read once, here, and doesn't follow later changes of the
// screen.
omx::PanelStore::Services storeServices(Platform& platform) {
    return {.client = std::make_shared<omx::ClientLink>(platform.client),
            .scheduler = platform.scheduler,
            .defaults = platform.defaults,
            .notifications = platform.notifications,
            .daemon = platform.daemon,
            .background = platform.background,
            .dialogs = platform.dialogs,
            .updates = platform.updates,
            .applicationPath = platform.bundle.root(),
            .mainScreenHeight = mainScreenHeight(),
            .workspace = &platform.workspace,
            .pasteboard = &platform.pasteboard,
            .log = &platform.log};
}

// The application folder's information keys the panel shows: About, and the service's
// invitation sender address.
nlohmann::json panelInfo(const omx::Bundle& bundle) {
    // Starts as an empty object, so that the result is {} and not null when the bundle has none of
    // the keys.
    nlohmann::json info = nlohmann::json::object();
    for (const char* key : {"CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleVersion",
                            "OMXBuildInfo", "OMXInviteSenderAddress"}) {
        // A key the bundle lacks is left out, not stored as null or an empty string.
        if (auto value = bundle.info(key)) info[key] = *value;
    }
    return info;
}

// The callbacks keep references to the delegate and its store, so the context must not be used
// after the delegate is gone. The actions of the file manager extension aren't set here, because
// that object is built from the store later; main adds them.
omx::PanelContext panelContext(omx::AppDelegate& delegate, Platform& platform) {
    omx::PanelStore& store = delegate.store();
    return {.store = store,
            .scheduler = platform.scheduler,
            .dialogs = platform.dialogs,
            .defaults = platform.defaults,
            .startService = [&store] { store.startEngine(); },
            .loginItem = {.isOn = [&delegate] { return delegate.startsAtLogin(); },
                          .set = [&delegate](bool on) { delegate.setStartAtLogin(on); }},
            .info = panelInfo(platform.bundle),
            .pasteboard = &platform.pasteboard,
            .openFixGuide =
                [&platform] {
                    omx::FixGuide::open(platform.bundle.resourcesFolder(), platform.workspace);
                }};
}

// Gives the shell its view of the store as functions, most of which ask the store anew at each
// call, so the shell sees the current state and not a copy. The store, the panel context and the
// reactions are held by reference and must outlive the shell; main declares all three before it.
omx::Shell::Hooks shellHooks(omx::PanelStore& store, omx::PanelContext& panel,
                             omx::ReactionsBeforeView& reactions) {
    using Paths = std::vector<std::string>;
    return {
        .statusTitle = [&store] { return store.statusTitle(); },
        .needsAttention = [&store] { return store.needsAttention(); },
        .simpleMode = [&store] { return store.view().simpleMode.get() == true; },
        .textScale = [&store] { return store.view().textScale.get(); },
        .metrics = [&store] { return store.view().metrics.get(); },
        .setMetrics = [&store](const omx::PanelMetrics& value) { store.setMetrics(value); },
        .compose = [&store](Paths paths, std::string source) { store.compose(paths, source); },
        .composeWhenReady = [&store](Paths paths,
                                     std::string source) { store.composeWhenReady(paths, source); },
        .quit =
            {
                .requestQuit =
                    [&store](omx::QuitGate::Reply reply) { store.requestQuit(std::move(reply)); },
                .quitWithoutAsking =
                    [&store](omx::QuitGate::Reply reply) {
                        store.quitWithoutAsking(std::move(reply));
                    },
                .takeUpdateSwap =
                    [&store] {
                        // An empty function tells the caller that no update is waiting. Both
                        // returns spell out the type, because a lambda without a declared return
                        // type needs them to agree.
                        if (!store.updates().pendingSwap) return std::function<void()>();
                        return std::function<void()>([&store] { store.runPendingUpdateSwap(); });
                    },
                .cancelPendingUpdate = [&store] { store.cancelPendingUpdate(); },
                .terminate = [] { QApplication::quit(); },
            },
        .buildPanel =
            [&panel, &reactions](omx::PanelRoot& root) {
                // The reactions hand over before the panel is shown; keep this order.
                reactions.handOver();
                root.showPanel(panel);
            },
        .tellLeftOut =
            [&store](const std::string& text, bool restSent) {
                // In the send sheet of the rest, which covers the panel; alone, in the panel.
                if (store.view().simpleMode.get() == true) {
                    store.pushSimpleNotice(
                        {"send-left-out", omx::SendUrlHandler::kLeftOutTitle, text, 12});
                } else if (restSent) {
                    store.noteNextFinderSend(text);
                } else {
                    store.setLastError(text);
                }
            }};
}

// Later starts reach this instance through its socket while it holds the lock.
void listenForLaterStarts(const Instance& instance, omx::InstanceServer& server) {
    // Both are needed: without the lock another process may be the running instance, and the
    // socket path belongs to the one that holds it.
    if (instance.folder && instance.lock) {
        server.listen(*instance.folder / omx::SingleInstance::kSocketName);
    }
}

// The moved copy must find neither the lock nor the socket, or it would hand its start back
// to this instance, which then quits.
omx::InstanceHandOver handOver(Instance& instance, omx::InstanceServer& server) {
    return {.release =
                [&instance, &server] {
                    // The socket stops before the lock goes. The other way round, a copy could
                    // take the lock while this process still answered at the same path.
                    server.stop();
                    instance.lock.reset();
                },
            .reclaim =
                [&instance, &server] {
                    if (!instance.folder) return;
                    // This may give nothing if another process took the lock in the meantime; the
                    // next call then doesn't listen. The lock comes back before the socket, the
                    // reverse of the release.
                    instance.lock = omx::SingleInstance::Lock::acquire(*instance.folder);
                    listenForLaterStarts(instance, server);
                }};
}

// Signals and the end of the session quit without asking: nobody is there to answer an alert.
void quitWithoutAskingOnSessionEnd(QApplication& app, omx::Shell& shell) {
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&shell](QSessionManager&) { shell.quit().requestWithoutAsking(); });
}

}  // namespace

int main(int argc, char** argv) {
    // The layout preview comes before everything else: no instance lock, no engine, no icon,
    // no settings; it leaves when its pictures are written.
    if (const auto preview = omx::LayoutPreview::request(std::getenv)) {
        return omx::LayoutPreview::run(argc, argv, *preview);
    }
    // Skips the program's own name in argv[0]; the same message serves for forwarding and for this
    // start.
    const omx::InstanceMessage arguments{std::vector<std::string>(argv + 1, argv + argc)};
    // Comes before the check for a graphical session, so a start from a plain terminal can still
    // hand its arguments to the running instance.
    Instance instance = claimInstance(arguments);
    if (instance.exitStatus) return *instance.exitStatus;

    if (!hasGraphicalSession()) {
        std::fprintf(stderr,
                     "OMXPanel: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set); start it from a desktop session.\n");
        return 1;
    }
    // Must come before the QApplication, which reads QT_QPA_PLATFORM as it is built.
    preferX11WithWayland();
    QApplication app(argc, argv);
    nameApplication();
    omx::connectSessionBusWithoutLaunching();

    // Declared before the platform, whose scheduler is given its address, and so destroyed after
    // it.
    QObject mainContext;
    Platform platform(mainContext);
    if (!instance.note.empty()) platform.log.write(instance.note);

    omx::AppDelegate delegate(storeServices(platform),
                              omx::LoginItem(omx::LoginItem::standardFolder(),
                                             (platform.bundle.root() / "OMXPanel").string()));
    omx::PanelStore& store = delegate.store();
    const auto helper = platform.bundle.plugInsFolder() / "OMXFinder";
    const auto nautilusModule = platform.bundle.plugInsFolder() / "libomxfinder-nautilus.so";
    omx::UserFileManagerActions actions(
        {.dataFolder = omx::UserFileManagerActions::dataFolder(std::getenv("XDG_DATA_HOME"),
                                                               omx::homeFolder()),
         .configFolder = omx::UserFileManagerActions::configFolder(std::getenv("XDG_CONFIG_HOME"),
                                                                   omx::homeFolder()),
         .helper = helper,
         .nautilusModule = nautilusModule,
         .installedNautilusModule =
             std::filesystem::path(OMX_NAUTILUS_EXTENSIONS) / nautilusModule.filename(),
         .processes = &platform.processes});
    // Needs the state kept in the store, so it can be built only once the delegate exists.
    omx::FinderExtension finder(
        {.scheduler = platform.scheduler,
         .defaults = platform.defaults,
         .notifications = platform.notifications,
         .processes = platform.processes,
         .actions = actions,
         .state = store.finderExtension(),
         .helper = helper,
         .buildVersion = platform.bundle.info("CFBundleVersion").value_or(""),
         .log = &platform.log});
    delegate.setFinderExtension(&finder);
    omx::PanelContext panel = panelContext(delegate, platform);
    // Completes the context while the shell that shows the panel isn't built yet.
    panel.finderExtension = {.restartFinder = [&finder] { finder.restartFinder(); },
                             .turnOn = [&finder] { finder.turnOnFinderExtension(); },
                             .snooze = [&finder] { finder.snoozeFinderPrompt(); }};
    omx::ReactionsBeforeView reactions(store, platform.scheduler);
    auto hooks = shellHooks(store, panel, reactions);
    // Set here because the finder isn't among the things passed to shellHooks.
    hooks.becameActive = [&finder] { finder.refreshFinderExtension(); };
    omx::Shell shell(platform.scheduler, platform.notifications, platform.appearance, platform.log,
                     platform.bundle, std::move(hooks));
    registerUrlHandlerOnceShown(shell, platform);

    // The handler refers to the shell, so the shell has to exist first. Building the server
    // doesn't open the socket; listen does.
    omx::InstanceServer instances(::getuid(),
                                  [&](omx::InstanceMessage message) { shell.handle(message); });
    omx::Installer installer(platform.processes, platform.bundle);
    omx::DiskImageCheck diskImage(platform.bundle, installer, platform.dialogs,
                                  handOver(instance, instances));
    // The delegate gets the disk image check as a function to call, and the check reports through
    // done with a bool.
    delegate.launch(shell, arguments.arguments,
                    [&](std::function<void(bool)> done) { return diskImage.run(std::move(done)); });
    omx::QtScreens screens;
    omx::SimpleWindows simple(store, platform.scheduler, platform.notifications,
                              platform.appearance, screens, omx::homeFolder().string(),
                              {.showPanel = [&shell] { shell.panel().show(); },
                               .closePanel = [&shell] { shell.panel().close(); }});
    // Comes after the shell and the simple windows are built, so that a message from a later start
    // finds both.
    listenForLaterStarts(instance, instances);
    // Posted to the scheduler instead of being called here. The references stay valid, because
    // main's locals last until after the event loop.
    platform.scheduler.post([&] { shell.openUrls(arguments.urls()); });

    // Takes the same path as the end of the session, so a kill or Ctrl+C doesn't wait on a
    // question.
    omx::UnixSignals quitSignals({SIGINT, SIGTERM, SIGHUP},
                                 [&](int) { shell.quit().requestWithoutAsking(); });
    quitWithoutAskingOnSessionEnd(app, shell);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [&] { platform.log.write("quitting"); });

    const int status = QApplication::exec();
    // The client writes its changes of state to the log, so it stops first; flushing earlier could
    // miss its last lines.
    platform.client->stop();
    platform.log.flush();
    return status;
}
