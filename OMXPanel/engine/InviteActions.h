#pragma once

#include <optional>
#include <string>

#include "engine/SendIntent.h"
#include "platform/Workspace.h"

namespace omx::InviteActions {

// The "mailto" URL of an invitation: the address, then "subject" and "body". Every value
// is percent-encoded as UTF-8, leaving only unreserved characters (and "@" in the
// address), so no text can add a header field or a recipient. None when the address
// cannot be a single recipient (a list separator or a control character in it).
std::optional<std::string> mailtoUrl(const InviteDraft& draft);

// Opens the invitation in the user's mail program; nothing happens when no URL can be
// made for it.
void openMail(Workspace& workspace, const InviteDraft& draft);

}  // namespace omx::InviteActions
