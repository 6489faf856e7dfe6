/*
 * Starts the panel process and runs it until it quits. It first takes the per-user instance lock
 * or forwards its arguments to the holder, then checks for a display, and only then creates Qt,
 * the engine client and the shell. The shell reaches the engine and the metrics through closures
 * over locals of main, so those locals are declared before it and outlive it. Later starts,
 * signals and the end of the session all come in through the event loop and end up in the same
 * shell.
 */
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/UrlHandlerEntry.h"
#include "app/InstanceServer.h"
#include "app/Shell.h"
#include "app/SingleInstance.h"
#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "engine/PanelLog.h"
#include "platform/Bundle.h"
#include "platform/Home.h"
#include "platform/NotificationCenter.h"
#include "platform/Processes.h"
#include "platform/qt/PortalAppearance.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/UnixSignals.h"

namespace {

constexpr std::chrono::milliseconds kForwardTimeout{5000};

bool hasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        // A variable that is set but empty counts as missing. QT_QPA_PLATFORM alone is enough,
        // since Qt can then run on a platform that needs no display.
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
    // Declared outside the block below so that the lock object lives until main returns, not just
    // until the check is done.
    std::optional<omx::SingleInstance::Lock> instanceLock;
    if (instanceFolder) {
        instanceLock = omx::SingleInstance::Lock::acquire(*instanceFolder);
        if (!instanceLock) {
            // Forwarding comes before the display check, so a start without a graphical session
            // can still hand its URLs to the running panel. Failing to get an answer ends this
            // start with status 1 rather than making a second panel.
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

    // This must come before QApplication is constructed: Qt aborts the process when it finds no
    // display to connect to, and the message would never be printed.
    if (!hasGraphicalSession()) {
        std::fprintf(stderr,
                     "OMXPanel: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set); start it from a desktop session.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ombrix");
    QApplication::setDesktopFileName("ombrix");
    // The panel is hidden most of the time and file pickers come and go; with Qt's default,
    // closing the last window would end the application.
    QApplication::setQuitOnLastWindowClosed(false);

    QObject mainContext;
    omx::QtScheduler scheduler(&mainContext);
    omx::PosixProcesses processes;
    const auto bundle = omx::Bundle::running();
    omx::PanelLog log(scheduler);
    omx::DaemonLauncher launcher(processes, bundle);
    omx::NotificationCenter notifications;
    omx::PortalAppearance appearance;

    omx::UrlHandlerEntry::install(
        bundle.resourcesFolder() / omx::UrlHandlerEntry::kFileName, bundle.root() / "OMXPanel",
        omx::UrlHandlerEntry::applicationsFolder(std::getenv("XDG_DATA_HOME"), omx::homeFolder()),
        processes);

    auto client =
        omx::ControlClient::create(omx::expandTilde(omx::DaemonLauncher::kSocketPath), scheduler);
    client->onConnection = [](bool) {};
    client->onEvent = [](const omx::ControlClient::Message&) {};
    client->onHello = [](std::optional<std::int64_t>, std::optional<std::string>) {};
    client->start();

    // Until the store exists: the default text size, no counts, no attention, no compose,
    // and quitting asks the engine to shut down, waiting for its answer 1 s at most.
    omx::PanelMetrics metrics;
    // Both the engine's answer and the timer call once. Its copies share one flag, so whichever
    // comes first replies and the other does nothing: an answer after 200 ms replies then, and the
    // timer at 1000 ms finds the flag set. The reply is true either way, so a silent engine cannot
    // hold up quitting.
    const auto shutdownThenReply = [&](omx::QuitGate::Reply reply) {
        auto answered = std::make_shared<bool>(false);
        auto once = [answered, reply] {
            if (*answered) return;
            *answered = true;
            reply(true);
        };
        client->send({{"cmd", "shutdown"}}, 30, [once](const omx::CommandResult&) { once(); });
        scheduler.after(omx::Millis{1000}, once);
    };
    // The entries are matched to the members of Hooks by position, so their order here must follow
    // the declaration. The null ones are optional closures, which the shell tests before use.
    omx::Shell::Hooks hooks{
        [] { return std::string(); },
        [] { return false; },
        [] { return false; },
        [] { return 1.0; },
        [&] { return metrics; },
        [&](const omx::PanelMetrics& value) { metrics = value; },
        nullptr,
        nullptr,
        [](std::vector<std::string>, std::string) {},
        [](std::vector<std::string>, std::string) {},
        {shutdownThenReply, shutdownThenReply, [] { return std::function<void()>(); }, [] {},
         [] { QApplication::quit(); }}};
    omx::Shell shell(scheduler, notifications, appearance, log, bundle, std::move(hooks));

    // The status item comes first because refreshStatus returns at once without one, and the
    // popover precedes everything that posts to the panel, since such requests are dropped while
    // there is no panel.
    shell.createStatusItem();
    shell.createPopover();
    shell.refreshStatus();
    shell.observePanelRequests();
    shell.observeDesktopsAndActivation();
    if (!launcher.listening()) launcher.start();
    const bool hidden = std::find(arguments.arguments.begin(), arguments.arguments.end(),
                                  omx::InstanceMessage::kHidden) != arguments.arguments.end();
    shell.registerHotKey();
    shell.scheduleVisibilityCheck(hidden);

    omx::InstanceServer instances(::getuid(),
                                  [&](omx::InstanceMessage message) { shell.handle(message); });
    if (instanceFolder) instances.listen(*instanceFolder / omx::SingleInstance::kSocketName);
    // Posted, so this start's own URLs are handled once the event loop runs, through the same
    // openUrls as forwarded ones.
    scheduler.post([&] { shell.openUrls(arguments.urls()); });

    omx::UnixSignals quitSignals({SIGINT, SIGTERM, SIGHUP},
                                 [&](int) { shell.quit().requestWithoutAsking(); });
    // The session ends: nobody is there to answer an alert.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { shell.quit().requestWithoutAsking(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] { log.write("quitting"); });

    const int status = QApplication::exec();
    // The flush comes last so that the "quitting" line written on aboutToQuit is included.
    client->stop();
    log.flush();
    return status;
}
