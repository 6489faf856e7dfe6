#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Sharing.h"

namespace omx::devengine {

// Events for the subscribed connections, each the object under "event".
using Events = std::vector<nlohmann::json>;

struct Settings {
    std::string destRoot;
    std::string defaultDestRoot;
    bool destRootConfigured = false;
};

// A transfer as the model keeps it: the record the wire carries and what the engine knows
// beside it.
struct TransferEntry {
    nlohmann::json record;
    // A send's chosen items, normalised: earlier sends are found by them.
    std::vector<std::string> paths;
    // Moved forward by the ticks. Records seeded from fixtures are served as given.
    bool driven = false;
    // Where a paused transfer goes back to.
    std::string resumeState = "queued";
};

// A send intent: the record the wire carries, its claim token once claimed, and its items.
struct IntentEntry {
    nlohmann::json record;
    std::string claimToken;
    std::vector<std::string> paths;

    bool open() const;
};

// A scheduled send and the send each of its runs makes.
struct JobEntry {
    nlohmann::json record;
    TransferEntry run;  // without id and times
};

// A downloaded build that the engine offers to the application.
struct UpdateOffer {
    std::string archive;  // absolute path of the zip archive
    std::int64_t build = 0;
    std::optional<std::string> version;
    std::optional<std::string> notes;  // the release notes, plain text
};

// The account, the address book and the people and computers around them.
struct Account {
    nlohmann::json hub = {{"configured", false}, {"online", false}};
    // The address that "auth_request" sent a code to, until it is verified.
    std::optional<std::string> codeSentTo;
    nlohmann::json contacts = nlohmann::json::array();
    nlohmann::json approvals = nlohmann::json::array();
    nlohmann::json otherDevices = nlohmann::json::array();
    // Lower-cased addresses that have an account at the service; anyone else is invited.
    std::set<std::string> accounts;

    bool hasAccount(std::string_view email) const;
    nlohmann::json* contact(std::string_view id);
    nlohmann::json* contactByEmail(std::string_view email);
};

// What the engine knows, in memory only; commands read and change it, ticks move its
// transfers forward, and both report the changes as events. It starts empty, with the demo
// state, or seeded from a folder of record fixtures (tests/fixtures).
class Model {
public:
    // Ticks a running transfer takes from its first byte to its last.
    static constexpr int kProgressTicks = 20;
    // How long a recipient has to answer a send.
    static constexpr std::int64_t kAnswerTime = 14LL * 24 * 60 * 60 * 1000;
    static constexpr std::int64_t kExtension = 7LL * 24 * 60 * 60 * 1000;

    Model(const std::filesystem::path& home, std::int64_t buildNumber);

    // Takes the snapshot's records from the fixture files in folder: the transfers, requests,
    // name clashes and send intents of "Transfer.json", "IncomingRequest.json",
    // "RemoteCollision.json" and "SendIntent.json" (each file's "valid" records and its
    // "defaultsOnly" one), the account and the statistics from the first "valid" record of
    // "HubStatus.json" and "ManagerStats.json". A missing file leaves its part as it is; false
    // with a message when the folder or a file cannot be read.
    bool seed(const std::filesystem::path& folder, std::string& error);
    // Signed in, with transfers in several states, one incoming request and another that
    // arrives after a few ticks.
    void seedDemo();
    // The account's notices: this computer's sign-in ends in a few days, a phone's sign-in
    // ends soon and a laptop's has ended, and a standing approval is up for review.
    void seedNotices();
    // A transfer held at each question a row asks, and scheduled sends in every state; signs
    // in when nothing did.
    void seedQuestions();

    nlohmann::json settingsJson() const;
    // "disabled" unless a build is offered: then "ready" with that build and its archive.
    nlohmann::json updateStatus() const;
    void offerUpdate(UpdateOffer offer) { updateOffer_ = std::move(offer); }
    nlohmann::json sharedStatus() const;
    Sharing& sharing() { return sharing_; }
    // The "snapshot" event object pushed to a connection that subscribes.
    nlohmann::json snapshot() const;

    Settings& settings() { return settings_; }
    Account& account() { return account_; }
    // This computer as "devices" lists it.
    nlohmann::json thisComputer() const;

    // Milliseconds since 1970.
    static std::int64_t now();
    // prefix, "-" and a number, for an id that no record has.
    std::string newId(std::string_view prefix);

    std::vector<TransferEntry>& transfers() { return transfers_; }
    TransferEntry* transfer(std::string_view id);
    void addTransfer(TransferEntry entry, Events& events);
    // Stamps "updatedAt" and reports the record as "updated".
    void changed(TransferEntry& entry, Events& events);
    // Takes out the finished transfers that match, reporting each as "removed".
    template <class Match>
    void removeFinished(Match match, Events& events);
    // Recounts the statistics; reports "stats" when they changed.
    void refreshStats(Events& events);

    std::vector<IntentEntry>& intents() { return intents_; }
    IntentEntry* intent(std::string_view id);

    nlohmann::json& incoming() { return incoming_; }
    nlohmann::json* request(std::string_view requestId);
    // Appends a request and reports "incoming_request".
    void addIncoming(nlohmann::json request, Events& events);
    // Takes a request out and reports "incoming_resolved" with the decision.
    void resolveRequest(std::string_view requestId, std::string_view decision, Events& events);
    nlohmann::json& remoteCollisions() { return remoteCollisions_; }
    // Removes the name clash with this key; false when there is none.
    bool removeRemoteCollision(const std::string& key);

    std::vector<JobEntry>& jobs() { return jobs_; }
    JobEntry* job(std::string_view id);
    nlohmann::json jobsJson() const;
    // Adds the job's next run: its send, queued until at.
    TransferEntry& queueRun(JobEntry& job, std::int64_t at, Events& events);

    // Books a run of the job that reached a final state and queues the next one of a repeat;
    // a one-time job is done with its run.
    void endRun(const std::string& jobId, std::string_view state, Events& events);
    // Whether the transfer waits for the user to answer a question.
    static bool waitsForAnswer(const nlohmann::json& record);

    // True while a tick has something to move or to deliver.
    bool needsTicks() const;
    // One step of progress; tickMs is the time between ticks, for the reported rates.
    void tick(std::int64_t tickMs, Events& events);

    static bool isFinal(std::string_view state);
    // A transfer's state as the application reads it: "queued" when the record has none.
    static std::string stateOf(const nlohmann::json& record);
    // "send" or, as the application reads it, no direction at all; anything else receives.
    static bool isSend(const nlohmann::json& record);

private:
    struct Arrival {
        std::int64_t tick;
        nlohmann::json request;
    };

    bool advance(TransferEntry& entry, std::int64_t now, std::int64_t tickMs);

    Settings settings_;
    std::int64_t buildNumber_;
    std::optional<UpdateOffer> updateOffer_;
    std::string computerName_;
    std::vector<TransferEntry> transfers_;
    nlohmann::json incoming_ = nlohmann::json::array();
    nlohmann::json remoteCollisions_ = nlohmann::json::array();
    std::vector<IntentEntry> intents_;
    std::vector<JobEntry> jobs_;
    Account account_;
    Sharing sharing_;
    nlohmann::json stats_;
    std::vector<Arrival> arrivals_;
    std::int64_t ticks_ = 0;
    std::int64_t nextId_ = 1;
};

template <class Match>
void Model::removeFinished(Match match, Events& events) {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (isFinal(stateOf(it->record)) && match(it->record)) {
            events.push_back({{"type", "removed"}, {"id", it->record["id"]}});
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace omx::devengine
