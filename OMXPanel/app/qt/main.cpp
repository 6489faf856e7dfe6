#include <unistd.h>

#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AppDelegate.h"
#include "app/qt/PanelRoot.h"
#include "app/qt/Shell.h"
#include "desktop/LoginItem.h"
#include "desktop/SingleInstance.h"
#include "desktop/UrlHandlerEntry.h"
#include "desktop/qt/InstanceServer.h"
#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "engine/PanelLog.h"
#include "install/DiskImageCheck.h"
#include "install/Installer.h"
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
#include "platform/qt/QtWorkspace.h"
#include "platform/qt/UnixSignals.h"
#include "store/BackgroundWork.h"
#include "store/DaemonControl.h"
#include "store/EngineLink.h"
#include "store/PanelStore.h"

namespace {

constexpr std::chrono::milliseconds kForwardTimeout{5000};

bool hasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* value = std::getenv(name); value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const omx::InstanceMessage arguments{std::vector<std::string>(argv + 1, argv + argc)};

    // One instance per user: a later start hands its arguments to the running one.
    const auto instanceFolder =
        omx::SingleInstance::folder(std::getenv("XDG_RUNTIME_DIR"), ::getuid());
    std::optional<omx::SingleInstance::Lock> instanceLock;
    if (instanceFolder) {
        instanceLock = omx::SingleInstance::Lock::acquire(*instanceFolder);
        if (!instanceLock) {
            if (omx::SingleInstance::forward(*instanceFolder / omx::SingleInstance::kSocketName,
                                             arguments, ::getuid(), kForwardTimeout)) {
                return 0;
            }
            std::fprintf(stderr, "OMXPanel: another instance is running but does not answer.\n");
            return 1;
        }
    } else {
        std::fprintf(stderr,
                     "OMXPanel: no private runtime folder; later starts cannot reach this one.\n");
    }

    if (!hasGraphicalSession()) {
        std::fprintf(stderr,
                     "OMXPanel: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set); start it from a desktop session.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ombrix");
    QApplication::setDesktopFileName("ombrix");
    QApplication::setQuitOnLastWindowClosed(false);

    QObject mainContext;
    omx::QtScheduler scheduler(&mainContext);
    omx::PosixProcesses processes;
    const auto bundle = omx::Bundle::running();
    omx::PanelLog log(scheduler);
    omx::DaemonLauncher launcher(processes, bundle);
    omx::NotificationCenter notifications;
    omx::PortalAppearance appearance;

    // The store's services live as long as the delegate; the background thread also outlives
    // the work the store gives it.
    omx::JsonFileDefaults defaults(omx::JsonFileDefaults::standardPath(),
                                   [&log](const std::string& message) { log.write(message); });
    omx::LauncherDaemonControl daemon(launcher, processes);
    omx::BackgroundThread background;
    omx::QtDialogs dialogs;
    omx::QtWorkspace workspace;
    omx::QtPasteboard pasteboard;
    const auto client =
        omx::ControlClient::create(omx::expandTilde(omx::DaemonLauncher::kSocketPath), scheduler);
    std::optional<double> mainScreenHeight;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        mainScreenHeight = screen->availableGeometry().height();
    }
    omx::AppDelegate delegate({.client = std::make_shared<omx::ClientLink>(client),
                               .scheduler = scheduler,
                               .defaults = defaults,
                               .notifications = notifications,
                               .daemon = daemon,
                               .background = background,
                               .dialogs = dialogs,
                               .applicationPath = bundle.root(),
                               .mainScreenHeight = mainScreenHeight,
                               .workspace = &workspace,
                               .pasteboard = &pasteboard,
                               .log = &log});
    omx::PanelStore& store = delegate.store();

    const omx::LoginItem loginItem(omx::LoginItem::standardFolder(),
                                   (bundle.root() / "OMXPanel").string());
    nlohmann::json info = nlohmann::json::object();
    for (const char* key :
         {"CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleVersion", "OMXBuildInfo"}) {
        if (auto value = bundle.info(key)) info[key] = *value;
    }
    omx::PanelContext panel{.store = store,
                            .scheduler = scheduler,
                            .dialogs = dialogs,
                            .defaults = defaults,
                            .startService = [&] { daemon.start(); },
                            .loginItem = {[&] { return loginItem.isOn(); },
                                          // A failed change only beeps; the menu shows the
                                          // entry as it is.
                                          [&](bool on) {
                                              if (!loginItem.set(on)) QApplication::beep();
                                          }},
                            .info = std::move(info)};

    omx::Shell::Hooks hooks{
        [&] { return store.statusTitle(); },
        [&] { return store.needsAttention(); },
        [] { return false; },
        [&] { return store.textScale().get(); },
        [&] { return store.metrics().get(); },
        [&](const omx::PanelMetrics& value) { store.metrics().set(value); },
        nullptr,
        nullptr,
        [&](std::vector<std::string> paths, std::string source) { store.compose(paths, source); },
        [&](std::vector<std::string> paths, std::string source) {
            store.composeWhenReady(paths, source);
        },
        {[&](omx::QuitGate::Reply reply) { store.requestQuit(std::move(reply)); },
         [&](omx::QuitGate::Reply reply) { store.quitWithoutAsking(std::move(reply)); },
         [&] {
             if (!store.pendingUpdateSwap()) return std::function<void()>();
             return std::function<void()>([&] { store.runPendingUpdateSwap(); });
         },
         [&] { store.cancelPendingUpdate(); }, [] { QApplication::quit(); }},
        [&](omx::PanelRoot& root) { root.showPanel(panel); }};
    omx::Shell shell(scheduler, notifications, appearance, log, bundle, std::move(hooks));
    // After the icon, and on the worker: the desktop's tools take tens of milliseconds.
    shell.statusItemShown = [&] {
        omx::UrlHandlerEntry::installInBackground(
            [&](std::function<void()> job) { background.run(std::move(job)); }, scheduler,
            processes, bundle.resourcesFolder() / omx::UrlHandlerEntry::kFileName,
            bundle.root() / "OMXPanel",
            omx::UrlHandlerEntry::applicationsFolder(std::getenv("XDG_DATA_HOME"),
                                                     omx::homeFolder()),
            [&](omx::UrlHandlerEntry::Installed outcome) {
                if (outcome == omx::UrlHandlerEntry::Installed::failed) {
                    log.write("could not register as the handler of ombrix URLs");
                }
            });
    };
    // A staged update asks to quit through the same decision as the user's own quit.
    store.setUpdateShell(processes, [&] { shell.quit().request(); });

    omx::InstanceServer instances(::getuid(),
                                  [&](omx::InstanceMessage message) { shell.handle(message); });
    const auto listenForLaterStarts = [&] {
        if (instanceFolder && instanceLock) {
            instances.listen(*instanceFolder / omx::SingleInstance::kSocketName);
        }
    };

    // The moved copy must find neither the lock nor the socket, or it would hand its start
    // back to this instance, which then quits.
    omx::InstanceHandOver handOver{[&] {
                                       instances.stop();
                                       instanceLock.reset();
                                   },
                                   [&] {
                                       if (!instanceFolder) return;
                                       instanceLock =
                                           omx::SingleInstance::Lock::acquire(*instanceFolder);
                                       listenForLaterStarts();
                                   }};
    omx::Installer installer(processes, bundle);
    omx::DiskImageCheck diskImage(bundle, installer, dialogs, std::move(handOver));
    delegate.launch(shell, arguments.arguments,
                    [&](std::function<void(bool)> done) { return diskImage.run(std::move(done)); });
    listenForLaterStarts();
    scheduler.post([&] { shell.openUrls(arguments.urls()); });

    omx::UnixSignals quitSignals({SIGINT, SIGTERM, SIGHUP},
                                 [&](int) { shell.quit().requestWithoutAsking(); });
    // The session ends: nobody is there to answer an alert.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { shell.quit().requestWithoutAsking(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] { log.write("quitting"); });

    const int status = QApplication::exec();
    client->stop();
    log.flush();
    return status;
}
