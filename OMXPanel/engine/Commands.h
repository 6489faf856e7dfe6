#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The requests the panel sends the engine, one builder per command. The control client adds
// "reqId"; everything else a request holds is made here, so the wire format of every command
// is in one place.
namespace omx::commands {

using Json = nlohmann::json;

// Connection and engine health.
Json subscribe();
Json ping();
Json shutdown();

// State the engine keeps.
Json settings();
Json setDestRoot(const std::string& path);
Json updateStatus();
Json updateCheck();
Json sharedStatus();
Json sharedUnlockRequests();
Json probes();
Json contacts();
Json listJobs();
Json standingApprovals();
Json devices();

// Account, contacts and devices.
Json authRequest(const std::string& email);
Json authVerify(const std::string& email, const std::string& code);
Json signOut();
Json dismissOtherSignIn(const std::string& deviceId, double endsAt);
// An empty label is left out.
Json addContact(const std::string& email, const std::string& label = "");
Json updateContact(const std::string& id, const std::string& email, const std::string& label);
Json removeContact(const std::string& id);
Json setStandingApproval(const std::string& email, bool on);
Json keepStandingApproval(const std::string& email);
Json setDeviceName(const std::string& name);

// Incoming requests and clashes.
Json declineRequest(const std::string& requestId);
// Accepted on another of the user's computers.
Json acceptRequestOn(const std::string& requestId, const std::string& deviceId);
// Accepted here; startAt in ms since 1970, fraction kept. Each part that is none is left out.
struct AcceptHere {
    std::optional<double> startAt = std::nullopt;
    std::optional<std::string> destRoot = std::nullopt;
    std::optional<std::string> when = std::nullopt;
};
Json acceptRequest(const std::string& requestId, const AcceptHere& here);
Json keepRequest(const std::string& requestId);
Json resolveSpace(const std::string& id, const std::string& action,
                  const std::optional<std::string>& destRoot);
Json resolveCollision(const std::string& id, const std::string& decision, bool applyToAll,
                      const std::optional<std::string>& destRoot = std::nullopt);
Json answerRemoteCollision(const std::string& key, const std::string& decision, bool applyToAll);

// Send intents and confirming a send.
Json composeSend(const std::vector<std::string>& paths, const std::string& source);
Json claimIntent(const std::string& intentId);
Json checkHidden(const std::string& intentId);
// Without a token the engine gets null.
Json cancelIntent(const std::string& intentId, const std::optional<std::string>& claimToken);
Json checkDuplicates(const std::string& intentId, const std::vector<std::string>& emails,
                     bool separately);
struct Recipient {
    std::string email;
    std::string label;
    std::string group;
};
struct ResolveIntent {
    std::string intentId;
    std::string claimToken;
    std::vector<Recipient> recipients = {};
    std::string priority;
    bool separately = false;
    std::optional<Json> schedule = std::nullopt;
    // Each part that is none, and includeHidden when false, is left out.
    std::optional<std::string> note = std::nullopt;
    std::optional<std::string> duplicates = std::nullopt;
    bool includeHidden = false;
    std::string inviteVia = "own";
};
Json resolveIntent(const ResolveIntent& resolve);

// Invitations.
Json invitePreview(const std::string& intentId, const std::string& email, const std::string& note);
Json inviteByHub(const std::string& id);

// Transfers and scheduled sends.
Json togglePause(const std::string& id);
Json priority(const std::string& id, const std::string& level);
Json proposeNow(const std::string& id);
Json proposeReschedule(const std::string& id, const Json& schedule);
Json cancelChange(const std::string& id);
Json askNow(const std::string& id);
Json answerAsk(const std::string& id, bool accept);
Json retryTransfer(const std::string& id);
Json extendSend(const std::string& id);
Json cancel(const std::string& id, bool keepPartial);
// Without a direction, both directions.
Json clearFinished(const std::optional<std::string>& direction);
Json runJobNow(const std::string& id);
Json deleteJob(const std::string& id);

}  // namespace omx::commands
