/*
 * Works out what the request and clash records leave implicit: whether a request is overdue, which
 * clashes belong together, and the wording of replacement notices.
 */
#include "engine/IncomingRequest.h"

#include <limits>

#include "engine/Text.h"

namespace omx {

bool IncomingRequest::isLate(std::int64_t now) const {
    // An unset flag also differs from true, so both must be present and true.
    if (approvalOnly != true || canChooseWhen != true) return false;
    // Without dueAt the request is due at infinity and never late; a dueAt equal to now is late.
    const double due = dueAt.value_or(std::numeric_limits<double>::infinity());
    return due <= static_cast<double>(now);
}

std::vector<PendingCollision> RemoteCollision::allClashes() const {
    // A list that is present but empty is returned empty; only a missing one falls back to this
    // clash.
    if (clashes) return *clashes;
    return {PendingCollision{relativePath, existingSize, incomingSize}};
}

SettledAlert SettledAlert::replacedRequest(const IncomingRequest& old, std::string newRequestId) {
    return {"r:" + old.requestId, std::move(newRequestId),
            "Replaced by a newer request from " + old.fromEmail, std::nullopt};
}

SettledAlert SettledAlert::replacedClash(const RemoteCollision& old) {
    return {"c:" + old.key, std::nullopt,
            "A newer name clash over \"" + lastPathComponent(old.relativePath) + "\" on " +
                old.deviceName + " replaced this one",
            std::nullopt};
}

std::string SettledAlert::text() const {
    if (!outcome) return base;
    return base + ": " + *outcome;
}

}  // namespace omx
