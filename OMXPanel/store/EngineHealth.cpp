// Connection steps, the greeting, the health check and the replacement of the engine.
#include "store/EngineHealth.h"

#include <utility>

#include "engine/Commands.h"
#include "engine/JsonInteger.h"
#include "engine/PanelLog.h"
#include "platform/MountedMedia.h"
#include "store/BackgroundWork.h"
#include "store/DaemonControl.h"
#include "store/PanelStore.h"

namespace omx {

std::string_view name(EngineHealth::State state) {
    switch (state) {
        case EngineHealth::State::starting:
            return "starting";
        case EngineHealth::State::connected:
            return "connected";
        case EngineHealth::State::unanswered:
            return "unanswered";
        case EngineHealth::State::offline:
            return "offline";
        case EngineHealth::State::replacing:
            return "replacing";
    }
    return "?";
}

// A move to the current state returns before the log, so repeated checks that find the same thing
// add no lines.
void PanelStore::moveHealth(EngineHealth::State next, std::string_view reason) {
    const auto previous = health_.state;
    if (next == previous) return;
    health_.state = next;
    if (log_) {
        log_->write("engine " + std::string(name(previous)) + " -> " + std::string(name(next)) +
                    " (" + std::string(reason) + ")");
    }
}

void PanelStore::setConnected(bool up) {
    health_.connected.set(up);
    // Cleared on the way up as well as down: a reply on the previous connection proves nothing
    // about this one.
    health_.answered.set(false);
    if (up) health_.startingService.set(false);
    if (up) {
        moveHealth(EngineHealth::State::connected, "connection up");
    } else if (health_.state != EngineHealth::State::replacing) {
        // During a replacement the drop is expected, so the state stays at replacing until the new
        // engine connects or checkDaemonHealth gives up on it.
        moveHealth(EngineHealth::State::offline, "connection down");
    }
}

void PanelStore::engineAnswered() {
    // Both ping replies and decoded events lead here. Only the first on a connection counts, and
    // one handled after the connection went down is ignored.
    if (!health_.connected.get() || health_.answered.get()) return;
    health_.answered.set(true);
    if (log_) log_->write("engine answered");
}

void PanelStore::startingServiceEnded() {
    health_.startingService.set(false);
    if (health_.state == EngineHealth::State::starting) {
        moveHealth(EngineHealth::State::offline, "no connection at start");
    }
}

void PanelStore::startEngine() {
    // An engine's socket in a folder others control could be replaced or moved away.
    auto problem = daemon_.folderProblem();
    // The health check comes back here again and again while offline, so the reason is logged only
    // when it differs from the last one.
    if (problem != health_.folderProblem.get() && problem && log_) {
        log_->write("engine not started: " + *problem);
    }
    health_.folderProblem.set(problem);
    if (problem) {
        health_.startingService.set(false);
        return;
    }
    // Set only once nothing stands in the way of the start; connectionChanged clears it when a
    // connection comes up.
    health_.awaitingOwnEngine = true;
    daemon_.start();
}

// Going down keeps every list and record until later events replace them.
void PanelStore::connectionChanged(bool up) {
    setConnected(up);
    if (!up) return;
    health_.awaitingOwnEngine = false;
    // The slot is emptied before the call, so a shutdown left over from quitting runs once and not
    // again on a later reconnection.
    if (auto shutdown = std::exchange(quitting_.shutdownWhenConnected, nullptr)) shutdown();
    client_->sendWithoutReply(commands::subscribe());
    refreshSettings();
    refreshUpdate();
    refreshShared();
}

void PanelStore::greeted(std::optional<std::int64_t> pid, std::optional<std::string> exe) {
    // Stored even when the greeting has none, so that a replacement cannot aim at the pid of an
    // earlier engine.
    health_.daemonPid = pid;
    // An engine started from mounted media gives way to the installed application's own.
    if (exe && isOnMountedMedia(*exe) && !isOnMountedMedia(applicationPath_.string())) {
        replaceDaemon("it runs from mounted media");
    }
}

// Runs on every health period. Connected, it only sends a ping and pingAnswered judges the
// outcome; offline, it probes on every second check, so about every 10 seconds with a 5-second
// period. Each branch clears the other's counter, which makes both count consecutive checks.
void PanelStore::checkDaemonHealth() {
    if (health_.connected.get()) {
        health_.offlineChecks = 0;
        std::weak_ptr<PanelStore> weak = weak_from_this();
        client_->send(commands::ping(), EngineHealth::kPingTimeout,
                      [weak](const CommandResult& result) {
                          if (auto self = weak.lock()) self->pingAnswered(result);
                      });
        return;
    }
    health_.silentChecks = 0;
    if (++health_.offlineChecks < EngineHealth::kOfflineChecksPerProbe) return;
    health_.offlineChecks = 0;
    // A replacement starts its own engine; a second one would race it for the socket.
    if (replacementUnderWay()) return;
    // The gap has passed without a connection, so the replacement is given up and a normal start
    // may follow.
    if (health_.state == EngineHealth::State::replacing) {
        moveHealth(EngineHealth::State::offline, "the replacement did not connect");
    }
    // Something that already listens is left for the client to reach; an engine is started only
    // when nothing does.
    if (!daemon_.listening()) startEngine();
}

void PanelStore::pingAnswered(const CommandResult& result) {
    if (!result.ok()) {
        // A ping that fails because the connection went down says nothing about a silent engine;
        // the offline branch of the check deals with that.
        if (!health_.connected.get()) return;
        if (health_.state == EngineHealth::State::connected) {
            moveHealth(EngineHealth::State::unanswered, "ping failed");
        }
        // The first two failures in a row only count up and the third replaces the engine. With
        // pings 5 seconds apart that each run into the 4-second limit, that is about 14 seconds
        // after the first was sent.
        if (++health_.silentChecks < EngineHealth::kSilentPingsBeforeReplacement) return;
        health_.silentChecks = 0;
        replaceDaemon("it stopped answering");
        return;
    }
    engineAnswered();
    health_.silentChecks = 0;
    if (health_.state == EngineHealth::State::unanswered) {
        moveHealth(EngineHealth::State::connected, "ping answered");
    }
    const auto& value = result.value();
    // Level 22 or higher ends the check here. Level 21, a missing level, one that is no integer,
    // or a reply that is no object all fall through and count as too old.
    if (value && value->is_object()) {
        const auto level = value->find("serviceLevel");
        if (level != value->end()) {
            const auto n = jsonInteger(*level);
            if (n && *n >= EngineHealth::kMinServiceLevel) return;
        }
    }
    // Too old: replaced only while nothing is sent or received, and only twice per process.
    if (hasActiveTransfers() ||
        health_.staleServiceRestarts >= EngineHealth::kMaxStaleServiceRestarts) {
        return;
    }
    ++health_.staleServiceRestarts;
    replaceDaemon("its service level is too old");
}

// Judged by time alone: it stays true for the whole gap, even if the new engine connects sooner.
bool PanelStore::replacementUnderWay() const {
    return health_.lastReplace &&
           scheduler_.now() - *health_.lastReplace < EngineHealth::kMinReplacementGap.count();
}

void PanelStore::replaceDaemon(std::string_view reason) {
    const auto now = scheduler_.now();
    if (health_.lastReplace &&
        now - *health_.lastReplace <= EngineHealth::kMinReplacementGap.count()) {
        return;
    }
    health_.lastReplace = now;
    moveHealth(EngineHealth::State::replacing, reason);
    // The engine is first asked to exit by itself. The reply is ignored because the kill follows
    // in either case, after a delay longer than this time-out.
    client_->send(commands::shutdown(), EngineHealth::kReplacementShutdownTimeout,
                  [](const CommandResult&) {});
    // Taken now and not when the timer fires: a greeting in between could store another engine's
    // pid, and the kill is meant for the one being replaced.
    const auto pid = health_.daemonPid;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    // The engine's exit ends the connection; the client reconnects to the new one by itself.
    scheduler_.after(EngineHealth::kReplacementDelay, [weak, pid] {
        auto self = weak.lock();
        if (!self) return;
        // The task refers to the daemon control and not to the store, so it can finish after the
        // store is gone; the control itself has to live until then.
        DaemonControl& daemon = self->daemon_;
        // The kill blocks, so it runs off the main thread, and the start shares its task so that
        // it cannot overtake the kill.
        self->background_.run([&daemon, pid] {
            daemon.kill(pid);
            daemon.start();
        });
    });
}

void PanelStore::setStartingService(bool starting) {
    health_.startingService.set(starting);
}

}  // namespace omx
