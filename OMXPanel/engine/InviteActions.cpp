#include "engine/InviteActions.h"

#include <string_view>

namespace omx::InviteActions {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// RFC 3986 percent-encoding of the UTF-8 bytes; "+" becomes "%2B" with everything else
// that is not unreserved.
void appendEncoded(std::string& out, std::string_view text, bool keepAt) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c) || (keepAt && c == '@')) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

// A mail program splits the decoded address at "," or ";" into several recipients, and a
// line break in it could end the header it is put in.
bool singleRecipient(std::string_view address) {
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ',' || c == ';' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> mailtoUrl(const InviteDraft& draft) {
    if (!singleRecipient(draft.to)) return std::nullopt;
    std::string url = "mailto:";
    appendEncoded(url, draft.to, true);
    url += "?subject=";
    appendEncoded(url, draft.subject, false);
    url += "&body=";
    appendEncoded(url, draft.body, false);
    return url;
}

void openMail(Workspace& workspace, const InviteDraft& draft) {
    if (const auto url = mailtoUrl(draft)) workspace.openUrl(*url);
}

}  // namespace omx::InviteActions
