/*
 * Handles a send from the moment files are picked until it becomes transfers. compose_send scans
 * the paths and stores a pending intent, claim_intent marks it claimed and hands out a token, and
 * resolve_intent demands that token before it creates a transfer or a scheduled job per recipient.
 * The checks and the invite preview only read the model and may run at any point while the intent
 * is open. Handlers validate their input before changing the model, and leave events to
 * pushAfterReply so that the reply goes out first.
 */
#include "IntentCommands.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "Engine.h"
#include "Params.h"
#include "Schedule.h"
#include "SourceScan.h"

namespace omx::devengine {

namespace {

using nlohmann::json;

// Serves both the check in readChoices and the text of its error, so the two cannot disagree.
const std::vector<std::string_view> kPriorities{"high", "default", "low"};

// Joins four random numbers, each as eight hex digits, into 32 characters. Zero padding keeps the
// length fixed: a draw of 255 adds "000000ff". The ninth byte of the buffer holds the terminator.
std::string newClaimToken() {
    std::random_device random;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        token += part;
    }
    return token;
}

// The record is copied into the event, so an event waiting for the reply keeps the state it was
// built with even if the intent changes afterwards.
json intentEvent(const char* type, const IntentEntry& entry) {
    return {{"type", type}, {"intent", entry.record}};
}

// The open intent that "intentId" names; none with the reason.
IntentEntry* openIntent(Model& model, const json& request, std::string& error) {
    const auto id = textParam(request, "intentId", error);
    if (!id) return nullptr;
    IntentEntry* entry = model.intent(*id);
    if (!entry) {
        error = "no such send: " + *id;
    } else if (!entry->open()) {
        error = "that send is no longer open: " + *id;
        // Clearing the pointer leaves callers a single test: null means that there is no usable
        // intent and that error says why.
        entry = nullptr;
    }
    return entry;
}

// Returns the names in the order of the summary's items. A summary of another shape gives an empty
// list, not an exception. The contains test has to come before the indexing, because operator[] on
// a const object requires the key to exist.
std::vector<std::string> itemNames(const json& summary) {
    std::vector<std::string> names;
    if (!summary.is_object() || !summary.contains("items") || !summary["items"].is_array()) {
        return names;
    }
    for (const auto& item : summary["items"])
        names.push_back(textField(item, "name"));
    return names;
}

json inviteDraft(const std::string& to, const Account& account,
                 const std::vector<std::string>& names, const std::string& note) {
    const std::string from = textField(account.hub, "email");
    // An account without an e-mail still yields a readable draft, with the subject "Someone wants
    // to send you files".
    const std::string who = from.empty() ? "Someone" : from;
    std::string body = "Hello,\n\n" + who + " would like to send you " + describeItems(names) +
                       " with Ombrix. To receive it, install Ombrix and sign in as " + to + ".\n";
    // The note becomes a paragraph of its own after the instructions; an empty one adds no blank
    // lines.
    if (!note.empty()) body += "\n" + note + "\n";
    return {{"to", to}, {"subject", who + " wants to send you files"}, {"body", body}};
}

// Takes copies because sorting must not reorder the callers' lists. Order is ignored but repeats
// count: {a, b} equals {b, a}, while {a, a} differs from {a}.
bool samePaths(std::vector<std::string> a, std::vector<std::string> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Sends of these paths to this person that have not ended.
std::vector<TransferEntry*> earlierSends(Model& model, const std::vector<std::string>& paths,
                                         std::string_view email) {
    std::vector<TransferEntry*> found;
    // Iterating by reference matters, since the pointers collected here must lead to the model's
    // own entries: resolveIntent cancels sends through them. Entries without paths are passed
    // over, as there is nothing to compare.
    for (auto& entry : model.transfers()) {
        if (Model::isSend(entry.record) && !Model::isFinal(Model::stateOf(entry.record)) &&
            !entry.paths.empty() && sameAddress(textField(entry.record, "peer"), email) &&
            samePaths(entry.paths, paths)) {
            found.push_back(&entry);
        }
    }
    return found;
}

json duplicateOf(const TransferEntry& entry) {
    const json& record = entry.record;
    const std::string state = Model::stateOf(record);
    std::string status = "sending";
    // Only a queued send is split further. With scheduledFor at 5000 it is "scheduled" while the
    // clock reads 4000 and "waiting" from 5000 on; in another state it stays "sending".
    if (state == "queued") {
        status = numberField(record, "scheduledFor") > static_cast<double>(Model::now())
                     ? "scheduled"
                     : "waiting";
    }
    std::vector<std::string> names;
    if (record.contains("topLevelNames") && record["topLevelNames"].is_array()) {
        for (const auto& name : record["topLevelNames"]) {
            if (name.is_string()) names.push_back(name.get<std::string>());
        }
    }
    return {{"jobId", record["id"]},
            {"email", textField(record, "peer")},
            {"files", describeItems(names)},
            {"status", status},
            {"createdAt", numberField(record, "createdAt")},
            {"reached", state != "queued"}};
}

Reply composeSend(Engine& engine, const Call& call) {
    std::string error;
    const auto paths = textListParam(call.request, "paths", error);
    if (!paths) return Reply::failure(error);
    const auto source = textParam(call.request, "source", error);
    if (!source) return Reply::failure(error);
    if (paths->empty()) return Reply::failure("nothing to send: \"paths\" is empty");
    // An empty request was refused above, so an empty list here is treated as a failure, with the
    // reason in error.
    const std::vector<std::string> normalised = SourceScan::normalised(*paths, error);
    if (normalised.empty()) return Reply::failure(error);
    const auto scan = SourceScan::of(normalised, error);
    if (!scan) return Reply::failure(error);

    Model& model = engine.model();
    // The normalised paths are kept beside the record, not in it, so they stay out of events and
    // replies, which carry the record alone. Later commands scan and compare these paths.
    IntentEntry entry{{{"id", model.newId("intent")},
                       {"source", *source},
                       {"summary", scan->summary},
                       {"state", "pending"}},
                      {},
                      normalised};
    // Has to precede the push_back: the event copies the record, which the move on the next line
    // takes away.
    engine.pushAfterReply({intentEvent("send_intent", entry)});
    model.intents().push_back(std::move(entry));
    return Reply::success();
}

Reply claimIntent(Engine& engine, const Call& call) {
    std::string error;
    IntentEntry* entry = openIntent(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    // Openness alone is not enough, since a claimed intent is still open. Accepting just "pending"
    // means a second claim cannot replace the token the first caller holds.
    if (entry->record["state"] != "pending") return Reply::failure("that send is claimed already");
    entry->record["state"] = "claimed";
    entry->claimToken = newClaimToken();
    engine.pushAfterReply({intentEvent("intent_updated", *entry)});
    // The token travels in this reply alone. It sits outside the record, so the intent_updated
    // event does not show it to subscribers.
    return Reply::success(json{{"intent", entry->record}, {"claimToken", entry->claimToken}});
}

Reply checkHidden(Engine& engine, const Call& call) {
    std::string error;
    IntentEntry* entry = openIntent(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    // Scans the stored paths anew, so the answer reflects the files as they are now, not as they
    // were when the intent was composed.
    const auto scan = SourceScan::of(entry->paths, error);
    if (!scan) return Reply::failure(error);
    return Reply::success(json{{"total", scan->hiddenItems}, {"names", scan->hiddenNames}});
}

Reply cancelIntent(Engine& engine, const Call& call) {
    std::string error;
    IntentEntry* entry = openIntent(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    std::optional<std::string> token;
    if (!optionalText(call.request, "claimToken", token, error)) return Reply::failure(error);
    // A pending intent can be cancelled without a token. Once it is claimed the token must match,
    // and leaving it out counts as a mismatch because an empty optional differs from every string.
    if (entry->record["state"] == "claimed" && token != entry->claimToken) {
        return Reply::failure("wrong claim token");
    }
    entry->record["state"] = "cancelled";
    engine.pushAfterReply({intentEvent("intent_updated", *entry)});
    return Reply::success();
}

Reply checkDuplicates(Engine& engine, const Call& call) {
    std::string error;
    IntentEntry* entry = openIntent(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    const auto emails = textListParam(call.request, "emails", error);
    if (!emails) return Reply::failure(error);
    std::optional<bool> separately;
    if (!optionalBool(call.request, "separately", separately, error)) return Reply::failure(error);
    // Starts as an array so that a request without matches is answered with an empty list, not
    // with null.
    json matches = json::array();
    for (const auto& email : *emails) {
        for (const TransferEntry* earlier : earlierSends(engine.model(), entry->paths, email))
            matches.push_back(duplicateOf(*earlier));
    }
    return Reply::success(std::move(matches));
}

// One validated entry of the request, with the fallbacks for label and group already filled in.
struct Recipient {
    std::string email;
    std::string label;
    std::string group;
};

// The recipients of "resolve_intent": a non-empty list of objects with an "email" each.
std::optional<std::vector<Recipient>> readRecipients(const json& request, std::string& error) {
    const json* list = present(request, "recipients");
    if (!list || !list->is_array() || list->empty()) {
        error = "\"recipients\" must be a list of at least one recipient";
        return std::nullopt;
    }
    std::vector<Recipient> recipients;
    // One bad entry rejects the whole list, so a request is not carried out for just some of its
    // recipients.
    for (const auto& item : *list) {
        if (!item.is_object()) {
            error = "each recipient must be an object with an \"email\"";
            return std::nullopt;
        }
        const auto email = textParam(item, "email", error);
        if (!email) return std::nullopt;
        if (!isEmailAddress(*email)) {
            error = "not an e-mail address: " + *email;
            return std::nullopt;
        }
        std::optional<std::string> label;
        std::optional<std::string> group;
        if (!optionalText(item, "label", label, error)) return std::nullopt;
        if (!optionalText(item, "group", group, error)) return std::nullopt;
        // The fallbacks chain, and empty text counts as absent. An entry with only an e-mail uses
        // it for both label and group; with the label "Team" and no group, the group is "Team" as
        // well.
        const std::string shown = label && !label->empty() ? *label : *email;
        recipients.push_back({*email, shown, group && !group->empty() ? *group : shown});
    }
    return recipients;
}

// Everything "resolve_intent" reads besides the intent and its token, checked before any of
// it is used.
struct SendChoices {
    std::vector<Recipient> recipients;
    std::string priority;
    std::optional<json> schedule;
    std::string note;
    std::optional<std::string> duplicates;
    bool includeHidden = false;
    bool viaHub = false;
};

// Reads the request without touching the model, so resolveIntent can give up on a failure with
// nothing to undo. Recipients and priority are required, the other fields optional.
std::optional<SendChoices> readChoices(const json& request, std::string& error) {
    SendChoices choices;
    auto recipients = readRecipients(request, error);
    if (!recipients) return std::nullopt;
    choices.recipients = std::move(*recipients);
    const auto priority = textParam(request, "priority", error);
    if (!priority) return std::nullopt;
    if (!isOneOf(*priority, kPriorities)) {
        error = expectedOneOf("priority", kPriorities);
        return std::nullopt;
    }
    choices.priority = *priority;
    std::optional<bool> flag;
    if (!optionalBool(request, "separately", flag, error)) return std::nullopt;
    if (const json* schedule = present(request, "schedule")) {
        // An empty text from problem means the schedule is acceptable. The assignment puts a
        // complaint straight into error for the caller.
        if (error = schedule::problem(*schedule); !error.empty()) return std::nullopt;
        choices.schedule = *schedule;
    }
    std::optional<std::string> note;
    if (!optionalText(request, "note", note, error)) return std::nullopt;
    choices.note = note.value_or("");
    // Stays unset when absent, which is a third choice beside "keep" and "replace": the new send
    // is then created and earlier ones are left running.
    if (!optionalText(request, "duplicates", choices.duplicates, error)) return std::nullopt;
    if (choices.duplicates && !isOneOf(*choices.duplicates, {"keep", "replace"})) {
        error = expectedOneOf("duplicates", {"keep", "replace"});
        return std::nullopt;
    }
    if (!optionalBool(request, "includeHidden", flag, error)) return std::nullopt;
    choices.includeHidden = flag.value_or(false);
    std::optional<std::string> via;
    if (!optionalText(request, "inviteVia", via, error)) return std::nullopt;
    if (via && !isOneOf(*via, {"hub", "own"})) {
        error = expectedOneOf("inviteVia", {"hub", "own"});
        return std::nullopt;
    }
    // Comparing the optional directly makes a missing value behave like "own".
    choices.viaHub = via == "hub";
    return choices;
}

// The send to one recipient, without id and times.
TransferEntry sendTo(const Recipient& recipient, const IntentEntry& intent, const SourceScan& scan,
                     const SendChoices& choices, const Account& account) {
    const std::vector<std::string> names = itemNames(scan.summary);
    // Hidden files are counted apart from the others in the scan and added on request: with 10
    // files and 2 hidden ones, the send has 12 when includeHidden is set and 10 otherwise. Bytes
    // follow the same rule.
    const std::int64_t files = scan.files + (choices.includeHidden ? scan.hiddenFiles : 0);
    const std::int64_t bytes = scan.bytes + (choices.includeHidden ? scan.hiddenBytes : 0);
    json record = {{"direction", "send"},
                   {"state", "queued"},
                   {"group", recipient.group},
                   {"peer", recipient.email},
                   {"priorityLevel", choices.priority},
                   {"totalBytes", bytes},
                   {"bytesDone", 0},
                   {"fileCount", files},
                   {"topLevelNames", names},
                   {"hiddenCount", choices.includeHidden ? scan.hiddenFiles : 0},
                   {"bytesPerSecond", 0},
                   {"answerBy", Model::now() + Model::kAnswerTime}};
    // A send of several items gets no label here, since no single name would describe it.
    if (names.size() == 1) record["label"] = names.front();
    // Decides whether the record carries an invitation. The draft and the flag for who sends it
    // exist only for recipients without an account.
    const bool known = account.hasAccount(recipient.email);
    record["recipientNoAccount"] = !known;
    if (!known) {
        record["inviteDraft"] = inviteDraft(recipient.email, account, names, choices.note);
        record["inviteSentByHub"] = choices.viaHub;
    }
    return TransferEntry{std::move(record), intent.paths, true, "queued"};
}

// Turns a claimed intent into one send or job per recipient. Everything that can be refused is
// checked before the state becomes "sent"; from there on the handler only applies changes and
// gathers their events in order, to be pushed together after the reply.
Reply resolveIntent(Engine& engine, const Call& call) {
    Model& model = engine.model();
    std::string error;
    IntentEntry* intent = openIntent(model, call.request, error);
    if (!intent) return Reply::failure(error);
    const auto token = textParam(call.request, "claimToken", error);
    if (!token) return Reply::failure(error);
    // The emptiness test keeps an empty "claimToken" in the request from matching an intent that
    // holds no token.
    if (intent->record["state"] != "claimed" || intent->claimToken.empty() ||
        *token != intent->claimToken) {
        return Reply::failure("wrong claim token");
    }
    const auto choices = readChoices(call.request, error);
    if (!choices) return Reply::failure(error);
    // Counts and sizes come from a fresh scan, so files changed since composing are recorded as
    // they are now. If the scan fails, the intent stays claimed and can be resolved again.
    const auto scan = SourceScan::of(intent->paths, error);
    if (!scan) return Reply::failure(error);

    Events events;
    // The intent ends here even if "keep" then skips every recipient and no transfer is created.
    intent->record["state"] = "sent";
    events.push_back(intentEvent("intent_updated", *intent));
    for (const Recipient& recipient : choices->recipients) {
        const auto earlier = earlierSends(model, intent->paths, recipient.email);
        // Keeping the earlier send means this person gets no second one.
        if (!earlier.empty() && choices->duplicates == "keep") continue;
        if (!earlier.empty() && choices->duplicates == "replace") {
            // The job ids are copied out first and the runs ended in a second loop, so the
            // pointers in earlier are no longer used once endRun gets to work on the model.
            std::vector<std::string> endedRuns;
            for (TransferEntry* old : earlier) {
                old->record["state"] = "cancelled";
                old->record["cancelledBy"] = "me";
                old->record["bytesPerSecond"] = 0;
                old->record["changeNote"] = "Replaced by a newer send";
                model.changed(*old, events);
                endedRuns.push_back(textField(old->record, "jobId"));
            }
            for (const auto& jobId : endedRuns)
                model.endRun(jobId, "cancelled", events);
        }
        TransferEntry send = sendTo(recipient, *intent, *scan, *choices, model.account());
        // With a schedule, the send is stored inside a job and queueRun arranges the first run.
        // Without one, it gets its id and times here and enters the transfers directly.
        if (choices->schedule) {
            const std::vector<std::string> names = itemNames(scan->summary);
            // A job for someone without an account starts out awaiting approval. Its label is the
            // item's own name for a single item and a description of the whole list otherwise.
            json job = {{"id", model.newId("job")},
                        {"email", recipient.email},
                        {"label", names.size() == 1 ? names.front() : describeItems(names)},
                        {"state", "active"},
                        {"runs", 0},
                        {"attempts", 0},
                        {"running", false},
                        {"schedule", *choices->schedule},
                        {"awaitingApproval", !model.account().hasAccount(recipient.email)},
                        {"files", describeItems(names)}};
            // The job must be in the model's list before queueRun, which is given the stored entry
            // and not a local copy.
            model.jobs().push_back(JobEntry{std::move(job), std::move(send)});
            model.queueRun(model.jobs().back(),
                           schedule::firstRun(*choices->schedule, Model::now()), events);
        } else {
            // Reading the clock once gives a new transfer identical creation and update times.
            const std::int64_t stamp = Model::now();
            send.record["id"] = model.newId("t");
            send.record["createdAt"] = stamp;
            send.record["updatedAt"] = stamp;
            model.addTransfer(std::move(send), events);
        }
    }
    // Run once after the loop, so the figures take in all the recipients' changes together.
    model.refreshStats(events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

// Builds its text with the same inviteDraft as the real send, but takes the names from the summary
// stored at composing. It neither scans the disk nor changes the intent, and asks for no claim
// token.
Reply invitePreview(Engine& engine, const Call& call) {
    std::string error;
    IntentEntry* intent = openIntent(engine.model(), call.request, error);
    if (!intent) return Reply::failure(error);
    const auto email = textParam(call.request, "email", error);
    if (!email) return Reply::failure(error);
    if (!isEmailAddress(*email)) return Reply::failure("not an e-mail address: " + *email);
    std::optional<std::string> note;
    if (!optionalText(call.request, "note", note, error)) return Reply::failure(error);
    return Reply::success(inviteDraft(*email, engine.model().account(),
                                      itemNames(intent->record.value("summary", json())),
                                      note.value_or("")));
}

}  // namespace

// Binds each handler to the name a request gives in "cmd". The handlers are local to this unit, so
// this table is the way to reach them.
void addIntentCommands(CommandTable& table) {
    table.add("compose_send", composeSend);
    table.add("claim_intent", claimIntent);
    table.add("check_hidden", checkHidden);
    table.add("cancel_intent", cancelIntent);
    table.add("check_duplicates", checkDuplicates);
    table.add("resolve_intent", resolveIntent);
    table.add("invite_preview", invitePreview);
}

}  // namespace omx::devengine
