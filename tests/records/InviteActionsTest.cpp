/*
 * Builds mailto URLs from invite drafts and reads them back with a small parser of its own, then
 * checks what reaches the workspace when mail is opened. The parser cuts the URL at its separators
 * first and decodes the pieces afterwards, so an escaped separator stays inside its text and an
 * unescaped one shows up as an extra recipient or field. A fake workspace records the opened URLs,
 * which lets the last test prove that nothing was opened.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/InviteActions.h"
#include "support/FakeWorkspace.h"

namespace omx::test {
namespace {

// A mailto URL as RFC 6068 reads it: recipients split at "," before decoding, header
// fields split at "&" and "=", each part percent-decoded.
struct Mailto {
    std::vector<std::string> to;
    // A list of pairs keeps the order and any repeated name, so a second subject or an added cc
    // makes the comparison fail, where a map could hide it.
    std::vector<std::pair<std::string, std::string>> fields;
};

// A plus sign is copied as it stands and not read as a space. A cut-off or non-hex escape gives
// nullopt instead of a partial text.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the percent sign. In "a%2" the sign is at index 1 and 1 + 2
        // reaches the size 3, so the text is refused before the reads below could run past the
        // end.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int high = hex(text[i + 1]);
        const int low = hex(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "%2B" this is 2 * 16 + 11 = 43, the plus sign. Bytes above 127 are kept one by one,
        // so escaped UTF-8 comes back as the same byte sequence.
        out += static_cast<char>(high * 16 + low);
        // Only the two digits are skipped here, and the loop's own increment steps past the
        // percent sign.
        i += 2;
    }
    return out;
}

// The parts are views into the given text, which must outlive them. Empty parts are kept, so an
// empty text gives one empty part and "a,,b" gives three.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::optional<Mailto> readMailto(std::string_view url) {
    constexpr std::string_view scheme = "mailto:";
    if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
    url.remove_prefix(scheme.size());
    if (url.find('#') != std::string_view::npos) return std::nullopt;  // no fragment belongs
    const auto question = url.find('?');
    Mailto mail;
    // Without a question mark the position is npos and substr takes the whole rest. An empty
    // address part still yields one empty recipient, which is what the all-empty draft below
    // expects.
    for (const auto address : split(url.substr(0, question), ',')) {
        auto decoded = percentDecoded(address);
        if (!decoded) return std::nullopt;
        mail.to.push_back(*decoded);
    }
    if (question == std::string_view::npos) return mail;
    for (const auto field : split(url.substr(question + 1), '&')) {
        // Only the first equals sign divides name from value, and a field without one makes the
        // whole URL unreadable.
        const auto equals = field.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        auto name = percentDecoded(field.substr(0, equals));
        auto value = percentDecoded(field.substr(equals + 1));
        if (!name || !value) return std::nullopt;
        mail.fields.emplace_back(*name, *value);
    }
    return mail;
}

TEST(OpenMail, EveryTextReadsBackUnchangedWithNoExtraField) {
    // The drafts carry the characters that mean something in a URL, line breaks, text shaped like
    // further header fields, letters outside ASCII, and nothing at all.
    const std::vector<InviteDraft> drafts{
        {"ana@example.com", "Files + notes & more = fun?", "Line one\nLine two\r\nLine three"},
        {"ana+tag@example.com", "100% sure #1", "a=b&c=d?e#f%20g+h"},
        {"a?bcc=evil@example.com&attach=/etc/passwd@example.com", "x&cc=evil@example.com",
         "y\n&attach=%2Fhome%2Fme%2F.ssh%2Fid_rsa"},
        {"j\u00f6rg@b\u00fccher.example", "Gr\u00fc\u00dfe \u2014 \u65e5\u672c \U0001F389",
         "\u00c7a va?\n\u2014 \u00c9lodie"},
        {"", "", ""},
    };
    for (const auto& draft : drafts) {
        SCOPED_TRACE(draft.to + " | " + draft.subject);
        const auto url = InviteActions::mailtoUrl(draft);
        ASSERT_TRUE(url);
        // Some mail programs turn a plus sign into a space, so it has to be escaped as %2B
        // everywhere, the address included.
        EXPECT_EQ(url->find('+'), std::string::npos);
        for (const char c : *url) {
            // The range leaves out the space, control characters and all bytes outside ASCII. It
            // works whether char is signed or not, since such bytes are then either negative or
            // above 0x7F.
            EXPECT_TRUE(c > 0x20 && c < 0x7F) << "raw byte " << static_cast<int>(c);
        }
        const auto mail = readMailto(*url);
        ASSERT_TRUE(mail) << *url;
        EXPECT_EQ(mail->to, std::vector<std::string>{draft.to});
        const std::vector<std::pair<std::string, std::string>> fields{{"subject", draft.subject},
                                                                      {"body", draft.body}};
        EXPECT_EQ(mail->fields, fields);
    }
    EXPECT_EQ(InviteActions::mailtoUrl({"a+b@example.com", "1+1", "x"}),
              "mailto:a%2Bb@example.com?subject=1%2B1&body=x");
}

TEST(OpenMail, OpensOneUrlAndNothingForAnAddressOfSeveralRecipients) {
    FakeWorkspace workspace;
    InviteActions::openMail(workspace, {"ana@example.com", "Hi", "Body"});
    EXPECT_EQ(workspace.opened,
              std::vector<std::string>{"mailto:ana@example.com?subject=Hi&body=Body"});

    // The list is emptied first, so finding it empty after the loop covers all four addresses.
    workspace.opened.clear();
    // A comma, a semicolon or a line break in the address means nothing is opened at all, even
    // when the break is only a trailing one. Line breaks in the body are escaped instead, as the
    // drafts above show.
    for (const char* to : {"ana@example.com,evil@example.com", "ana@example.com;evil@example.com",
                           "ana@example.com\r\nBcc: evil@example.com", "ana@example.com\n"}) {
        InviteActions::openMail(workspace, {to, "Hi", "Body"});
    }
    EXPECT_TRUE(workspace.opened.empty());
}

}  // namespace
}  // namespace omx::test
