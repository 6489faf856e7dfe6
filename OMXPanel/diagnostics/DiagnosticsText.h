#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/Probe.h"
#include "kit/Tokens.h"

namespace omx {

class Workspace;

// What the connection test sheet shows, decided without widgets.
namespace ConnectionTestText {
inline constexpr const char* title = "Test connection";
inline constexpr const char* close = "Close";
inline constexpr const char* askEnding = " wants to test the connection with this computer.";
inline constexpr const char* askNote = "No files are sent. Both computers will see the result.";
inline constexpr const char* allow = "Allow";
inline constexpr const char* dontAllow = "Don't allow";
inline constexpr const char* intro =
    "Checks whether this computer can connect directly to someone else's, and if not, why. No "
    "files are sent. They will be asked to allow it.";
inline constexpr const char* ownComputers = "Your other computers";
inline constexpr const char* orType = "Or type an email address:";
inline constexpr const char* emailPlaceholder = "Email address";
inline constexpr const char* test = "Test";
inline constexpr const char* offline =
    "This computer is not connected to the Ombrix service right now.";
inline constexpr const char* signInFirst = "Sign in first.";
inline constexpr const char* testingWith = "Testing the connection with ";
inline constexpr const char* runningNote =
    "This takes up to a minute once they allow it. You can close this; the result will show "
    "here when it is ready.";
inline constexpr const char* stop = "Stop";
inline constexpr const char* connectedWith = "\u2713 Connected with ";
inline constexpr const char* couldNotConnect = "Could not connect directly with ";
inline constexpr const char* tryPrefix = "Try: ";
inline constexpr const char* copyDetails = "Copy details";
inline constexpr const char* testAgain = "Test again";
inline constexpr const char* done = "Done";
inline constexpr const char* details = "Details";
}  // namespace ConnectionTestText

namespace ConnectionTestView {

// The name shown for an address: the address book's name with the address in parentheses,
// or the bare address when the book has none, the name is the address, or it is the user's own.
std::string who(const std::vector<Contact>& contacts, const std::string& email);

// The line shown for the engine's word for a step.
std::string stepWords(const std::string& step);

// The title of an address-book row on the pick page.
std::string rowTitle(const Contact& contact);

// The headline of an incoming request's card.
std::string askHeadline(const std::vector<Contact>& contacts, const ProbeAsk& ask);

// The pick page's rows and field, or the one line that stands in for them.
enum class PickPage { addresses, offline, signInFirst };
PickPage pickPage(bool configured, bool online);

// The other party of a report, seen from the signed-in address: the tested party when this
// user was the tester, else the tester.
std::string otherParty(const ProbeResult& report, const std::optional<std::string>& signedIn);

struct ResultCard {
    DynamicColor colour;
    std::string headline;
    std::optional<std::string> tryLine;
    bool operator==(const ResultCard&) const = default;
};
ResultCard resultCard(const ProbeResult& report, const std::vector<Contact>& contacts,
                      const std::optional<std::string>& signedIn);

// What "Copy details" puts on the pasteboard: the details, two line feeds, the whole report.
std::string copiedDetails(const ProbeResult& report);

// The running page offers "Stop" unless a stop is under way.
bool offersStop(const std::string& step);

}  // namespace ConnectionTestView

namespace DiagnoseText {
inline constexpr const char* title = "Diagnose connection";
inline constexpr const char* close = "Close";
inline constexpr const char* checking = "Checking this computer...";
inline constexpr const char* checkingNote =
    "Looks at the internet, the router, the firewall and more. This takes a few seconds. "
    "Nothing is changed.";
inline constexpr const char* copyDetails = "Copy details";
inline constexpr const char* openGuide = "Open fix guide";
inline constexpr const char* runAgain = "Run again";
inline constexpr const char* done = "Done";
inline constexpr const char* tryPrefix = "Try: ";
}  // namespace DiagnoseText

namespace DiagnoseView {

// A finding's first line and colours, by its status word (compared exactly).
struct FindingLook {
    std::string firstLine;
    DynamicColor lineColour;
    DynamicColor outline;
    bool operator==(const FindingLook&) const = default;
};
FindingLook findingLook(const DiagnoseItem& item);

std::optional<std::string> tryLine(const DiagnoseItem& item);

DynamicColor summaryColour(bool ok);

}  // namespace DiagnoseView

// The guide installed beside the engine in the application folder's Resources.
namespace FixGuide {
inline constexpr const char* kFileName = "fixing-connection-problems.txt";

// The guide's file URL, every byte outside the unreserved set percent-encoded; none when
// the folder holds no such file.
std::optional<std::string> url(const std::filesystem::path& resources);

// Opens the guide with the desktop's program for plain text; nothing without the file.
void open(const std::filesystem::path& resources, Workspace& workspace);
}  // namespace FixGuide

}  // namespace omx
