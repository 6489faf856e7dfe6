#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Defaults.h"
#include "platform/Dialogs.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "store/BackgroundWork.h"
#include "store/DaemonControl.h"
#include "store/EngineLink.h"
#include "store/PanelStore.h"
#include "store/UpdateInstaller.h"

namespace omx {

// What a sample store runs on: nothing here reaches the engine, starts a process, writes a
// file or lets time pass. One per picture.
namespace Sample {

// A clock that stands still. Posted work runs when drained; delayed and repeating work is
// kept but never runs, so no timer of a sample store ever fires.
class StillScheduler final : public Scheduler {
public:
    explicit StillScheduler(std::int64_t now) : now_(now) {}

    void post(std::function<void()> work) override { posted_.push_back(std::move(work)); }
    TimerHandle after(Millis, std::function<void()>) override { return held(); }
    TimerHandle every(Millis, std::function<void()>) override { return held(); }
    std::int64_t now() const override { return now_; }

    // Runs posted work, and the work it posts, until none is left.
    void drain();
    // The delayed and repeating work asked for so far, none of which has run.
    std::size_t timersAsked() const { return timers_; }

private:
    TimerHandle held();

    std::int64_t now_;
    std::deque<std::function<void()>> posted_;
    std::size_t timers_ = 0;
};

// User settings in memory, starting from the given values; nothing is saved.
class MemoryDefaults final : public Defaults {
public:
    explicit MemoryDefaults(std::map<std::string, nlohmann::json> values)
        : values_(std::move(values)) {}

protected:
    std::optional<nlohmann::json> load(const std::string& key) const override;
    void store(const std::string& key, nlohmann::json value) override;
    void erase(const std::string& key) override;

private:
    std::map<std::string, nlohmann::json> values_;
};

// The engine as the samples show it: never connected unless told, and answering only the
// address book and the claim of a send, from the sample data. Every other request is
// dropped unanswered; its completion never runs.
class Link final : public EngineLink {
public:
    // answers: the reply's result per command name.
    Link(Scheduler& scheduler, std::map<std::string, nlohmann::json> answers)
        : scheduler_(scheduler), answers_(std::move(answers)) {}

    void install(Callbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void start() override {}
    void send(Message request, double timeoutSeconds, Completion completion) override;

    void connection(bool up);
    void event(nlohmann::json event);

    // The commands the store sent, in order.
    const std::vector<std::string>& commands() const { return commands_; }

private:
    Scheduler& scheduler_;
    std::map<std::string, nlohmann::json> answers_;
    Callbacks callbacks_;
    std::vector<std::string> commands_;
};

class NoDaemon final : public DaemonControl {
public:
    bool listening() override { return false; }
    void start() override {}
    void kill(std::optional<std::int64_t>) override {}
};

class NoBackground final : public BackgroundWork {
public:
    void run(std::function<void()>) override {}
};

class NoDialogs final : public Dialogs {
public:
    void alert(AlertRequest, std::function<void(std::optional<std::size_t>)>) override {}
    void pickFolder(FolderRequest,
                    std::function<void(std::optional<std::filesystem::path>)>) override {}
    void raiseOpen() override {}
    void beep() override {}
};

class NoUpdates final : public UpdateInstaller {
public:
    bool isInstalledCopy(const std::string&) override { return false; }
    std::variant<StagedUpdate, UpdateError> stage(const std::string&, std::int64_t,
                                                  const std::string&) override {
        return UpdateError{"not in the layout preview"};
    }
    void spawnSwap(pid_t, const std::string&, const StagedUpdate&) override {}
    void removeStage(const std::string&) override {}
};

// Everything one sample store is built on, and the store.
struct World {
    // level: the text size the store starts with; screenHeight: the imitated screen's;
    // answers: what the link answers, per command.
    World(std::int64_t now, double level, std::optional<double> screenHeight,
          std::map<std::string, nlohmann::json> answers);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    StillScheduler scheduler;
    MemoryDefaults defaults;
    NotificationCenter notifications;
    NoDaemon daemon;
    NoBackground background;
    NoDialogs dialogs;
    NoUpdates updates;
    std::shared_ptr<Link> link;
    std::shared_ptr<PanelStore> store;
};

}  // namespace Sample
}  // namespace omx
