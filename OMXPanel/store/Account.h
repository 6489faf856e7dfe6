#pragma once

#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/HubStatus.h"
#include "platform/Published.h"

namespace omx {

// The account at the service, the address book, standing approvals and the user's other
// computers.
struct Account {
    static inline const std::string kLastSignedInEmailKey = "lastSignedInEmail";
    static inline const std::string kHideNoticeFailedPrefix = "Could not hide that notice: ";
    // The sender's name when a request names nobody.
    static inline const std::string kNobody = "They";

    explicit Account(CoalescedSignal& changes)
        : hub(changes)
        , contacts(changes)
        , trusted(changes)
        , otherDevices(changes)
        , showAddressBook(changes, false) {}

    Published<HubStatus> hub;
    Published<std::vector<Contact>> contacts;
    // E-mail addresses with a standing approval.
    Published<std::vector<std::string>> trusted;
    Published<std::vector<DeviceEntry>> otherDevices;
    // The send sheet's address book is open; set by the send sheet.
    Published<bool> showAddressBook;
};

}  // namespace omx
