#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/CommandResult.h"
#include "engine/Contact.h"
#include "engine/SendIntent.h"

namespace omx {

// What the simple send window reads of the application state, in plain values.
struct SimpleSendInput {
    // The intent in front of the queue.
    std::optional<SendIntent> intent;
    std::vector<Contact> contacts;
    InviteMode inviteMode = InviteMode::email;
    // The engine named earlier sends of the same files to these people.
    bool duplicatePrompt = false;
};

// What the simple send window does to the application state.
struct SimpleSendActions {
    using AddDone = std::function<void(std::optional<Contact>, std::optional<CommandError>)>;
    std::function<void(const std::string& email, const std::string& name, AddDone done)> addContact;
    std::function<void(InviteMode)> setInviteMode;
    std::function<void(const std::optional<std::string>& email)> setInviteTarget;
    std::function<void(const std::vector<Contact>& recipients, const std::string& priority,
                       bool separately, const std::optional<nlohmann::json>& schedule,
                       const std::string& note)>
        requestConfirm;
    // "keep" or "replace".
    std::function<void(const std::string& answer)> answerDuplicate;
    std::function<void()> dismissDuplicate;
};

}  // namespace omx
