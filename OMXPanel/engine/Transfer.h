/*
 * Holds one transfer's state as a plain value and tells the decoder, through a tuple of keys and
 * members, how to fill it from JSON. Each nested record has its own fields() tuple of the same
 * form. A key that maps straight to a member names it; the keys that need more go through a
 * private apply function, which gets an optional that may be empty. Tuple order matters, as three
 * of those functions read members that earlier entries fill.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Decode.h"
#include "engine/PendingCollision.h"
#include "engine/SendIntent.h"
#include "engine/WireEnum.h"

namespace omx {

// The enumerators and wireNames() below share one order, since WireEnum casts a name's index to
// the enumerator: "paused" is at index 4 and `paused` has the value 4. A new state goes before
// `other` and at the same place in the names, with the array's size raised, or text() gives a
// wrong name.
enum class TransferState {
    queued,
    preparing,
    negotiating,
    running,
    paused,
    verifying,
    complete,
    cancelled,
    failed,
    rejected,
    other
};

constexpr std::array<std::string_view, 10> wireNames(TransferState) {
    return {"queued",    "preparing", "negotiating", "running", "paused",
            "verifying", "complete",  "cancelled",   "failed",  "rejected"};
}

// Everything that is not a send counts as a receive.
enum class TransferDirection { send, receive, other };

// Two names for three enumerators: `other` has no wire name, and WireEnum keeps the text that led
// to it.
constexpr std::array<std::string_view, 2> wireNames(TransferDirection) {
    return {"send", "receive"};
}

// One send or receive as the engine reports it. Decoded leniently: only "id" can fail
// it, and every other key that is missing or unusable leaves the field's default, so that
// a field the engine leaves out or changes never hides a transfer.
struct Transfer {
    struct NotReceivedFile {
        std::string path;
        std::string reason;

        bool operator==(const NotReceivedFile&) const = default;

        static constexpr auto fields() {
            using namespace wire;
            // Both keys are required: an entry without a path or without a reason does not decode.
            return std::tuple{
                required("path", &NotReceivedFile::path),
                required("reason", &NotReceivedFile::reason),
            };
        }
    };

    // A request, not yet answered, to change when the transfer happens.
    struct Change {
        std::string by;    // "me", or the other side
        std::string kind;  // "now" or "reschedule"
        // Empty when the request carries no time, which stays distinct from a time of 0.
        std::optional<double> at;
        std::optional<double> expiresAt;

        bool operator==(const Change&) const = default;

        static constexpr auto fields() {
            using namespace wire;
            return std::tuple{
                required("by", &Change::by),
                required("kind", &Change::kind),
                optional("at", &Change::at),
                optional("expiresAt", &Change::expiresAt),
            };
        }
    };

    // The "paused" object, read only while decoding.
    struct Paused {
        // Optional so that a flag may be left out without failing the object; applyPaused() turns
        // each missing one into false.
        std::optional<bool> local;
        std::optional<bool> remote;
        std::optional<bool> signIn;
        std::optional<bool> drive;
        std::optional<std::string> missingDrive;

        static constexpr auto fields() {
            using namespace wire;
            return std::tuple{
                optional("local", &Paused::local),
                optional("remote", &Paused::remote),
                optional("signIn", &Paused::signIn),
                optional("drive", &Paused::drive),
                optional("missingDrive", &Paused::missingDrive),
            };
        }
    };

    // The "prepare" object, read only while decoding.
    struct Prepare {
        // Both numbers are required, so a "prepare" object with just one of them changes nothing
        // in the Transfer.
        double done = 0;
        double total = 0;

        static constexpr auto fields() {
            using namespace wire;
            return std::tuple{
                required("done", &Prepare::done),
                required("total", &Prepare::total),
            };
        }
    };

    std::string id;
    // A missing direction, or one that is not text, leaves `send`, while unknown text becomes
    // `other`, for which isSend() is false.
    WireEnum<TransferDirection> direction = TransferDirection::send;
    // Stays `queued`, which is not final, when the engine sends no usable state.
    WireEnum<TransferState> state = TransferState::queued;
    std::optional<std::string> label;
    std::optional<std::string> group;
    std::optional<std::string> peer;
    std::string priorityLevel = "default";
    std::optional<std::string> remotePriorityLevel;
    bool pausedLocal = false;
    bool pausedRemote = false;
    bool pausedSignIn = false;
    // Comes from the "paused" object, like the four flags around it, and not from a key of its
    // own.
    std::optional<std::string> missingDrive;
    bool pausedDrive = false;
    std::optional<std::int64_t> queuePosition;
    bool queuedOnPeer = false;
    // Byte counts are doubles, exact for whole numbers up to 2^53.
    double totalBytes = 0;
    double bytesDone = 0;
    std::int64_t fileCount = 0;
    std::optional<std::int64_t> fileIndex;
    std::optional<std::string> currentFile;
    std::optional<std::string> destRoot;
    std::vector<std::string> topLevelNames;
    std::vector<NotReceivedFile> notReceived;
    // May differ from the size of notReceived, as the engine's own number wins: 2 entries with a
    // total of 40 keep 40.
    std::int64_t notReceivedTotal = 0;
    std::int64_t hiddenCount = 0;
    std::vector<std::string> programFiles;
    std::int64_t programTotal = 0;
    std::optional<PendingCollision> pendingCollision;
    std::optional<PendingSpace> pendingSpace;
    std::optional<PeerSpace> peerSpace;
    // No list sent and an empty list sent are two different values here.
    std::optional<std::vector<PendingCollision>> pendingClashes;
    std::optional<std::int64_t> pendingClashCount;
    double bytesPerSecond = 0;
    std::optional<double> allowedBytesPerSecond;
    std::optional<std::string> error;
    bool resumable = false;
    std::optional<std::string> cancelledBy;
    // Takes the value of updatedAt when the engine sends none, so it is 0 when both are missing.
    double createdAt = 0;
    // Decoding sets prepareDone and prepareTotal together or leaves both as they were.
    std::optional<double> prepareDone;
    std::optional<double> prepareTotal;
    std::optional<std::int64_t> reconnectAttempt;
    std::optional<std::int64_t> retryNumber;
    std::optional<double> scheduledFor;
    std::optional<double> answerBy;
    std::optional<bool> scheduleAccepted;
    std::optional<std::string> scheduleText;
    std::optional<bool> recipientOnline;
    std::optional<bool> recipientNoAccount;
    std::optional<InviteDraft> inviteDraft;
    std::optional<bool> inviteSentByHub;
    std::optional<std::string> jobId;
    std::optional<Change> change;
    std::optional<std::string> changeNote;
    double updatedAt = 0;

    // The title of the transfer in rows and notices.
    std::string displayName() const;
    bool isSend() const { return direction == TransferDirection::send; }
    // Complete, cancelled, failed or rejected; every other state, unknown ones too, is not.
    bool isFinal() const;

    // Compares each member, so a change in one of them, updatedAt included, makes two reports
    // unequal.
    bool operator==(const Transfer&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using T = Transfer;
        // "notReceived" has to come before "notReceivedTotal", and "programFiles" before
        // "programTotal". The other way round, a missing total would fall back on the size of a
        // list not yet filled, which is 0 in a fresh Transfer.
        return std::tuple{
            required("id", &T::id),
            lenient("direction", &T::direction),
            lenient("state", &T::state),
            lenient("label", &T::label),
            lenient("group", &T::group),
            lenient("peer", &T::peer),
            lenient("priorityLevel", &T::priorityLevel),
            lenient("remotePriorityLevel", &T::remotePriorityLevel),
            lenientWith("paused", &T::applyPaused),
            lenient("queuePosition", &T::queuePosition),
            lenient("queuedOnPeer", &T::queuedOnPeer),
            lenient("totalBytes", &T::totalBytes),
            lenient("bytesDone", &T::bytesDone),
            lenient("fileCount", &T::fileCount),
            lenient("fileIndex", &T::fileIndex),
            lenient("currentFile", &T::currentFile),
            lenient("destRoot", &T::destRoot),
            lenient("topLevelNames", &T::topLevelNames),
            lenient("notReceived", &T::notReceived),
            lenientWith("notReceivedTotal", &T::applyNotReceivedTotal),
            lenient("hiddenCount", &T::hiddenCount),
            lenient("programFiles", &T::programFiles),
            lenientWith("programTotal", &T::applyProgramTotal),
            lenient("pendingCollision", &T::pendingCollision),
            lenient("pendingSpace", &T::pendingSpace),
            lenient("peerSpace", &T::peerSpace),
            lenient("pendingClashes", &T::pendingClashes),
            lenient("pendingClashCount", &T::pendingClashCount),
            lenient("bytesPerSecond", &T::bytesPerSecond),
            lenient("allowedBytesPerSecond", &T::allowedBytesPerSecond),
            lenient("error", &T::error),
            lenient("resumable", &T::resumable),
            lenient("cancelledBy", &T::cancelledBy),
            // "updatedAt" before "createdAt", whose default it is.
            lenient("updatedAt", &T::updatedAt),
            lenientWith("createdAt", &T::applyCreatedAt),
            lenientWith("prepare", &T::applyPrepare),
            lenient("reconnectAttempt", &T::reconnectAttempt),
            lenient("retryNumber", &T::retryNumber),
            lenient("scheduledFor", &T::scheduledFor),
            lenient("answerBy", &T::answerBy),
            lenient("scheduleAccepted", &T::scheduleAccepted),
            lenient("scheduleText", &T::scheduleText),
            lenient("recipientOnline", &T::recipientOnline),
            lenient("recipientNoAccount", &T::recipientNoAccount),
            lenient("inviteDraft", &T::inviteDraft),
            lenient("inviteSentByHub", &T::inviteSentByHub),
            lenient("jobId", &T::jobId),
            lenient("change", &T::change),
            lenient("changeNote", &T::changeNote),
        };
    }

private:
    // Static, with the Transfer being filled as the first argument, so that fields() can name them
    // like the members.
    static void applyPaused(Transfer& t, std::optional<Paused> paused);
    static void applyPrepare(Transfer& t, std::optional<Prepare> prepare);
    static void applyNotReceivedTotal(Transfer& t, std::optional<std::int64_t> total);
    static void applyProgramTotal(Transfer& t, std::optional<std::int64_t> total);
    static void applyCreatedAt(Transfer& t, std::optional<double> createdAt);
};

}  // namespace omx
