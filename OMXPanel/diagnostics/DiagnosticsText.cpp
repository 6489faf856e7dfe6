/*
 * Turns engine reports, step words and findings into the lines and colours the two sheets show,
 * and finds and opens the fix guide. The view functions keep no state: the result depends on the
 * arguments alone, so a sheet can call them on each rebuild. who is the shared base for naming
 * people, used for request headlines and result cards, and otherParty decides whom a result card
 * names. Only FixGuide touches the file system and the desktop.
 */
#include "diagnostics/DiagnosticsText.h"

#include <algorithm>
#include <system_error>

#include "engine/Text.h"
#include "platform/Workspace.h"

namespace omx {

namespace ConnectionTestView {

std::string who(const std::vector<Contact>& contacts, const std::string& email) {
    const std::string key = caseFolded(email);
    // Addresses are compared case-folded, so a differently typed capital still finds its entry.
    // The first match wins if the book holds duplicates.
    const auto entry = std::find_if(contacts.begin(), contacts.end(),
                                    [&](const Contact& c) { return caseFolded(c.email) == key; });
    if (entry == contacts.end()) return email;
    // An empty label counts as no label; otherwise the result would start with a blank name before
    // the parentheses.
    const std::string name = entry->label && !entry->label->empty() ? *entry->label : entry->email;
    if (name == email || entry->isSelf) return email;
    return name + " (" + email + ")";
}

std::string stepWords(const std::string& step) {
    static const std::pair<const char*, const char*> kKnown[] = {
        {"asking", "Asking them..."},
        {"waiting for them to allow it", "Waiting for them to allow it..."},
        {"connecting", "Connecting..."},
        {"measuring", "Connected. Measuring the connection..."},
        {"stopping", "Stopping..."},
    };
    for (const auto& [word, line] : kKnown) {
        if (step == word) return line;
    }
    // A word missing from the table is still shown: "retrying" becomes "Retrying...". The rest is
    // cut at the byte length of the first character, which may be more than one byte.
    if (step.empty()) return "Working...";
    const std::string first = firstCharacters(step, 1);
    return upperCased(first) + step.substr(first.size()) + "...";
}

std::string rowTitle(const Contact& contact) {
    if (contact.isSelf) return ConnectionTestText::ownComputers;
    if (contact.label && !contact.label->empty()) return *contact.label;
    return contact.email;
}

std::string askHeadline(const std::vector<Contact>& contacts, const ProbeAsk& ask) {
    std::string line = who(contacts, ask.fromEmail);
    if (ask.testerName) line += " on " + *ask.testerName;
    return line + ConnectionTestText::askEnding;
}

PickPage pickPage(bool configured, bool online) {
    if (configured && online) return PickPage::addresses;
    // Not being configured outranks being offline: with configured false the answer is signInFirst
    // whatever online says.
    return configured ? PickPage::offline : PickPage::signInFirst;
}

std::string otherParty(const ProbeResult& report, const std::optional<std::string>& signedIn) {
    // When both ends belong to the same address, either branch gives that address. With nobody
    // signed in, a report that names a tester yields the tester.
    const bool wasTester = caseFolded(report.testerEmail) == caseFolded(signedIn.value_or(""));
    return wasTester ? report.testedEmail : report.testerEmail;
}

ResultCard resultCard(const ProbeResult& report, const std::vector<Contact>& contacts,
                      const std::optional<std::string>& signedIn) {
    const std::string name = who(contacts, otherParty(report, signedIn));
    ResultCard card{
        report.ok ? Tokens::good : Tokens::warn,
        (report.ok ? ConnectionTestText::connectedWith : ConnectionTestText::couldNotConnect) +
            name,
        std::nullopt};
    // The advice follows nextStep alone, so a successful test can carry a "Try" line too.
    if (report.nextStep) card.tryLine = ConnectionTestText::tryPrefix + *report.nextStep;
    return card;
}

std::string copiedDetails(const ProbeResult& report) {
    return report.details + "\n\n" + report.raw;
}

bool offersStop(const std::string& step) {
    return step != "stopping";
}

}  // namespace ConnectionTestView

namespace DiagnoseView {

FindingLook findingLook(const DiagnoseItem& item) {
    if (item.status == "ok") return {"\u2713 " + item.title, Tokens::good, Tokens::line};
    if (item.status == "warn") return {"! " + item.title, Tokens::warn, Tokens::warn};
    // Any status other than "ok" and "warn" lands here, so an unknown word is shown as critical
    // rather than passed over.
    return {"\u2715 " + item.title, Tokens::crit, Tokens::crit};
}

std::optional<std::string> tryLine(const DiagnoseItem& item) {
    if (!item.fix) return std::nullopt;
    return DiagnoseText::tryPrefix + *item.fix;
}

DynamicColor summaryColour(bool ok) {
    return ok ? Tokens::good : Tokens::warn;
}

}  // namespace DiagnoseView

namespace FixGuide {

std::optional<std::string> url(const std::filesystem::path& resources) {
    const std::filesystem::path file = resources / kFileName;
    std::error_code error;
    if (resources.empty() || !file.is_absolute() ||
        !std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "file://";
    // The bytes are taken as unsigned because a negative char would shift to a negative index into
    // kHex. A space, 0x20, becomes "%20", and a two-byte UTF-8 character becomes two escapes. The
    // slash stays plain as it separates the path's segments.
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            text += static_cast<char>(c);
        } else {
            text += '%';
            text += kHex[c >> 4];
            text += kHex[c & 0xF];
        }
    }
    return text;
}

void open(const std::filesystem::path& resources, Workspace& workspace) {
    if (const auto link = url(resources)) workspace.openUrl(*link);
}

}  // namespace FixGuide

}  // namespace omx
