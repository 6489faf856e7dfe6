/*
 * Reads file paths out of send URLs and passes them on to be composed. sendUrlPaths() splits the
 * URL with parse(), then cuts the query into items and decodes each one. A malformed escape in the
 * query rejects the whole URL, while a path that is not UTF-8 is only counted and left out.
 * SendUrlHandler::open() handles the URLs one by one: it reports the count, asks for the panel
 * outside simple mode, and composes what remains.
 */
#include "app/SendUrl.h"

#include <optional>
#include <string>

#include "platform/Utf8.h"
#include "store/PanelStore.h"

namespace omx {
namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// None for a malformed escape; "+" stays a plus, as in every URL component but forms.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Two digits must follow: "%4" has size 2 and fails at i = 0, while "%41" has size 3 and
        // gives 4 * 16 + 1 = 65, "A".
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// query is a view into the text given to parse(), so that text must outlive it; host is a copy
// because it is decoded. No query means there was no "?", which differs from an empty one.
struct ParsedUrl {
    std::string scheme;
    std::optional<std::string> host;
    std::optional<std::string_view> query;
};

// RFC 3986 splitting, without resolving against a base. Spaces and control characters are
// not allowed anywhere in a URL.
std::optional<ParsedUrl> parse(std::string_view url) {
    for (const char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // unescaped UTF-8 would be refused as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return std::nullopt;
    for (const char c : url.substr(0, colon)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    ParsedUrl parsed;
    parsed.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    // The fragment is cut before the query is looked for, since a "?" after "#" belongs to the
    // fragment.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        parsed.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        // For "//send/x" the slash is at 6, so 4 characters are taken. Without a slash the count
        // is npos - 2, still far past the end, and substr stops at the end.
        std::string_view authority = rest.substr(2, rest.find('/', 2) - 2);
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            authority = authority.substr(at + 1);
        }
        if (authority.starts_with('[')) {
            // When "]" is missing, npos + 1 wraps to 0 and the host becomes empty.
            authority = authority.substr(0, authority.find(']') + 1);
        } else {
            authority = authority.substr(0, authority.find(':'));
        }
        auto host = percentDecoded(authority);
        if (!host) return std::nullopt;
        parsed.host = std::move(*host);
    }
    return parsed;
}

}  // namespace

// *notUtf8 is only added to, so the caller starts it at zero; with a null pointer such paths are
// left out uncounted.
std::vector<std::string> sendUrlPaths(std::string_view url, std::size_t* notUtf8) {
    const auto parsed = parse(url);
    // A missing host compares unequal to "send", so a URL without "//" is refused too.
    if (!parsed || parsed->scheme != "ombrix" || parsed->host != "send" || !parsed->query) {
        return {};
    }
    std::vector<std::string> paths;
    std::string_view query = *parsed->query;
    while (true) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        // Items are split before they are decoded, so an escaped "&" or "=" stays in the value:
        // "path=/a%26b" gives "/a&b".
        if (const auto equals = item.find('='); equals != std::string_view::npos) {
            const auto name = percentDecoded(item.substr(0, equals));
            const auto value = percentDecoded(item.substr(equals + 1));
            if (!name || !value) return {};
            // Only absolute paths count, and "%00" can decode to a NUL, at which a C string would
            // end early. Items with other names are ignored, once their escapes have been checked.
            if (*name == "path" && value->starts_with('/') &&
                value->find('\0') == std::string::npos) {
                if (isValidUtf8(*value)) {
                    paths.push_back(*value);
                } else if (notUtf8) {
                    ++*notUtf8;
                }
            }
        } else if (!percentDecoded(item)) {
            return {};
        }
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return paths;
}

SendUrlHandler::SendUrlHandler(NotificationCenter& notifications, std::function<bool()> simpleMode,
                               std::function<void(std::vector<std::string>, std::string)> compose,
                               std::function<void(const std::string&)> log,
                               std::function<void(const std::string&, bool)> tell)
    : notifications_(notifications)
    , simpleMode_(std::move(simpleMode))
    , compose_(std::move(compose))
    , log_(std::move(log))
    , tell_(std::move(tell)) {}

std::string SendUrlHandler::leftOutText(std::size_t count) {
    if (count == 1) {
        return "1 item could not be added: its name is not valid UTF-8, which Ombrix cannot "
               "send. Rename it and send it again.";
    }
    return std::to_string(count) +
           " items could not be added: their names are not valid UTF-8, which Ombrix cannot "
           "send. Rename them and send them again.";
}

void SendUrlHandler::open(const std::vector<std::string>& urls) const {
    for (const auto& url : urls) {
        std::size_t notUtf8 = 0;
        auto paths = sendUrlPaths(url, &notUtf8);
        if (notUtf8 > 0 && log_) {
            log_("send URL: left out " + std::to_string(notUtf8) +
                 (notUtf8 == 1 ? " path that is" : " paths that are") + " not valid UTF-8");
        }
        // The flag says whether other paths from this URL remain to be sent.
        if (notUtf8 > 0 && tell_) tell_(leftOutText(notUtf8), !paths.empty());
        // A URL with neither a usable path nor one left out is passed over silently. If all its
        // paths were left out, the panel is still asked for, but nothing is composed.
        if (paths.empty() && notUtf8 == 0) continue;
        if (!simpleMode_()) notifications_.post(PanelStore::kWantsPanelOpen);
        if (paths.empty()) continue;
        compose_(std::move(paths), kSource);
    }
}

}  // namespace omx
