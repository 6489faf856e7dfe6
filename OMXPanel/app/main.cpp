#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "engine/PanelLog.h"
#include "platform/Bundle.h"
#include "platform/Home.h"
#include "platform/Processes.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/UnixSignals.h"

namespace {

bool hasGraphicalSession() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* value = std::getenv(name); value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!hasGraphicalSession()) {
        std::fprintf(stderr,
                     "OMXPanel: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set); start it from a desktop session.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ombrix");
    QApplication::setQuitOnLastWindowClosed(false);

    QObject mainContext;
    omx::QtScheduler scheduler(&mainContext);
    omx::PosixProcesses processes;
    const auto bundle = omx::Bundle::running();
    omx::PanelLog log(scheduler);
    omx::DaemonLauncher launcher(processes, bundle);

    auto client =
        omx::ControlClient::create(omx::expandTilde(omx::DaemonLauncher::kSocketPath), scheduler);
    client->onConnection = [](bool) {};
    client->onEvent = [](const omx::ControlClient::Message&) {};
    client->onHello = [](std::optional<std::int64_t>, std::optional<std::string>) {};
    client->start();

    log.write("started (build " + bundle.info("CFBundleVersion").value_or("?") + ")");
    if (!launcher.listening()) launcher.start();

    bool quitting = false;
    omx::UnixSignals quitSignals({SIGINT, SIGTERM}, [&](int) {
        if (quitting) return;
        quitting = true;
        log.write("quitting");
        client->send({{"cmd", "shutdown"}}, 30,
                     [](const omx::CommandResult&) { QApplication::quit(); });
        scheduler.after(omx::Millis{1000}, [] { QApplication::quit(); });
    });

    const int status = QApplication::exec();
    client->stop();
    log.flush();
    return status;
}
