#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/CommandResult.h"
#include "engine/Contact.h"
#include "engine/SendIntent.h"

namespace omx {

// What the send sheet reads of the application state, in plain values.
struct SheetInput {
    bool configured = false;
    std::vector<Contact> contacts;
    std::vector<QueuedIntent> queue;
    std::optional<std::string> activeIntentId;
    // Of the active intent.
    std::optional<HiddenItems> hidden;
    bool includeHidden = false;
    std::optional<DuplicatePrompt> duplicatePrompt;
    InviteMode inviteMode = InviteMode::email;
    std::optional<InviteDraft> invitePreview;
};

// What the send sheet does to the application state.
struct SheetActions {
    using AddDone = std::function<void(std::optional<Contact>, std::optional<CommandError>)>;
    std::function<void()> cancelIntent;
    std::function<void(const std::string& email, const std::string& name, AddDone done)> addContact;
    std::function<void(const Contact&)> removeContact;
    std::function<void(const std::vector<Contact>& recipients, const std::string& priority,
                       bool separately, const std::optional<nlohmann::json>& schedule,
                       const std::string& note)>
        requestConfirm;
    std::function<void(const std::optional<std::string>& email)> setInviteTarget;
    std::function<void(const std::string& intentId, bool included)> setIncludeHidden;
    // "keep" or "replace".
    std::function<void(const std::string& answer)> answerDuplicate;
    std::function<void()> dismissDuplicate;
    std::function<void(InviteMode)> setInviteMode;
    // Asks the engine for the invitation of a new recipient; only the newest reply is kept.
    std::function<void(const std::string& email, const std::string& note)> loadInvitePreview;
};

}  // namespace omx
