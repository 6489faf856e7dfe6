#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/SendIntent.h"

// What the simple send window's address-book checklist shows and does, without Qt.
namespace omx::SimpleSend {

namespace Text {
inline constexpr const char* windowTitle = "Ombrix \u2013 Address book";
inline constexpr const char* addPerson = "Add new person";
inline constexpr const char* emptyBook = "Your address book is empty. Press + to add someone.";
inline constexpr const char* inviteCaption = "If they are new to Ombrix:";
inline constexpr const char* inviteOwn = "Email them from my own account";
inline constexpr const char* inviteCopy = "Copy the text to paste into an email";
inline constexpr const char* inviteHub = "Ombrix emails them";
inline constexpr const char* duplicateTitle = "You already have this going out";
inline constexpr const char* duplicateQuestion = "Keep the earlier one, or use this one instead?";
inline constexpr const char* keepEarlier = "Keep earlier";
inline constexpr const char* useThisOne = "Use this one";
inline constexpr const char* back = "Back";
}  // namespace Text

// The window's sizes, in logical points.
namespace Sizes {
inline constexpr double width = 320;
inline constexpr double height = 400;
}  // namespace Sizes

// The ticked contacts still in the address book, in its order (the send sheet's rule).
std::vector<Contact> chosen(const std::vector<Contact>& contacts,
                            const std::set<std::string>& selected);
// "Send to Ann", "Send to 2 people".
std::string sendTitle(const std::vector<Contact>& chosen);
// "Sending a, b and 2 more".
std::string summary(const SendIntent& intent);
// The contact to tick for an intent when nothing is ticked: the send sheet's pre-selection.
std::optional<std::string> preselected(const std::set<std::string>& selected,
                                       const std::optional<SendIntent>& intent,
                                       const std::vector<Contact>& contacts);
// The person added through the form is to be invited when they are among the chosen.
bool invitesAdded(const std::optional<std::string>& invitedEmail,
                  const std::vector<Contact>& chosen);

}  // namespace omx::SimpleSend
