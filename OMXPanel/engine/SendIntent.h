#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Decode.h"

namespace omx {

// One chosen file or folder of a send intent.
struct SourceItemSummary {
    std::string path;
    std::string name;
    std::string kind;  // "file" or "folder"
    std::optional<std::int64_t> files;
    std::optional<double> bytes;

    bool operator==(const SourceItemSummary&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("path", &SourceItemSummary::path),
            required("name", &SourceItemSummary::name),
            required("kind", &SourceItemSummary::kind),
            optional("files", &SourceItemSummary::files),
            optional("bytes", &SourceItemSummary::bytes),
        };
    }
};

// A problem the engine found in the chosen items.
struct SourceWarning {
    std::string code;
    std::optional<std::string> path;
    std::string message;

    bool operator==(const SourceWarning&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("code", &SourceWarning::code),
            optional("path", &SourceWarning::path),
            required("message", &SourceWarning::message),
        };
    }
};

// What a send intent holds.
struct SourceSummary {
    std::vector<SourceItemSummary> items;
    std::int64_t totalFiles = 0;
    double totalBytes = 0;
    std::vector<SourceWarning> warnings;

    bool operator==(const SourceSummary&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("items", &SourceSummary::items),
            required("totalFiles", &SourceSummary::totalFiles),
            required("totalBytes", &SourceSummary::totalBytes),
            required("warnings", &SourceSummary::warnings),
        };
    }
};

// Files handed to the application for sending, as the engine reports them.
struct SendIntent {
    std::string id;
    std::string source;  // "finder" or "drop" when the application composed it
    std::optional<std::string> preselectedRecipient;
    SourceSummary summary;
    std::string state;  // "pending", "claimed", "expired"; anything else means it is over

    bool operator==(const SendIntent&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("id", &SendIntent::id),
            required("source", &SendIntent::source),
            optional("preselectedRecipient", &SendIntent::preselectedRecipient),
            required("summary", &SendIntent::summary),
            required("state", &SendIntent::state),
        };
    }
};

// The hidden items inside the chosen folders; names may cover fewer than total.
struct HiddenItems {
    std::int64_t total = 0;
    std::vector<std::string> names;

    bool operator==(const HiddenItems&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("total", &HiddenItems::total),
            required("names", &HiddenItems::names),
        };
    }
};

// An earlier send of the same files to the same person.
struct DuplicateSend {
    std::string jobId;
    std::string email;
    std::string files;
    std::string status;  // "sending", "scheduled", or waiting for the person's answer
    double createdAt = 0;
    std::optional<std::string> scheduleText;
    bool reached = false;

    const std::string& id() const { return jobId; }

    bool operator==(const DuplicateSend&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("jobId", &DuplicateSend::jobId),
            required("email", &DuplicateSend::email),
            required("files", &DuplicateSend::files),
            required("status", &DuplicateSend::status),
            required("createdAt", &DuplicateSend::createdAt),
            optional("scheduleText", &DuplicateSend::scheduleText),
            required("reached", &DuplicateSend::reached),
        };
    }
};

// An invitation e-mail, ready to send from the user's own mail account.
struct InviteDraft {
    std::string to;
    std::string subject;
    std::string body;

    bool operator==(const InviteDraft&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("to", &InviteDraft::to),
            required("subject", &InviteDraft::subject),
            required("body", &InviteDraft::body),
        };
    }
};

// How a recipient who does not use the service yet is invited.
enum class InviteMode { email, copy, hub };

// The mode whose value is exactly text; none for any other text.
std::optional<InviteMode> inviteModeFromText(std::string_view text);
std::string_view inviteModeText(InviteMode mode);

// A claimed send intent with the token that "claim_intent" returned with it.
struct QueuedIntent {
    SendIntent intent;
    std::string token;
    // What the application itself says of this send beside the engine's warnings: items of
    // the selection it could not hand over.
    std::vector<std::string> notes = {};

    bool operator==(const QueuedIntent&) const = default;
};

// The choices of one send.
struct ConfirmParams {
    std::vector<std::string> emails;
    std::string priority;  // "high", "default" or "low"
    bool separately = false;
    std::optional<std::string> schedule;  // the schedule object serialised as JSON
    std::string note;

    bool operator==(const ConfirmParams&) const = default;
};

// Earlier sends found for a send, with the choices waiting on the user's answer. The intent's
// id ties the answer to the send it was asked for.
struct DuplicatePrompt {
    std::vector<DuplicateSend> matches;
    ConfirmParams params;
    std::string intentId;

    bool operator==(const DuplicatePrompt&) const = default;
};

}  // namespace omx
