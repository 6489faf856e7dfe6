#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "engine/Decode.h"

namespace omx {

// One of the user's computers.
struct DeviceEntry {
    std::string deviceId;
    std::string name;
    std::string platform;
    bool isSelf = false;

    const std::string& id() const { return deviceId; }

    bool operator==(const DeviceEntry&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("deviceId", &DeviceEntry::deviceId),
            required("name", &DeviceEntry::name),
            required("platform", &DeviceEntry::platform),
            required("self", &DeviceEntry::isSelf),
        };
    }
};

// An address-book entry. Decoded leniently: only "id" and "email" can fail it.
struct Contact {
    std::string id;
    std::string email;
    std::optional<std::string> label;  // empty or absent means none
    bool verified = false;
    std::optional<double> lastAcceptedAt;
    bool isSelf = false;

    // The letters of the contact's badge: the first two characters of the label, or of
    // the e-mail address without one, in upper case.
    std::string initials() const;

    bool operator==(const Contact&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("id", &Contact::id),
            required("email", &Contact::email),
            lenient("label", &Contact::label),
            lenient("verified", &Contact::verified),
            lenient("lastAcceptedAt", &Contact::lastAcceptedAt),
            lenient("self", &Contact::isSelf),
        };
    }
};

}  // namespace omx

template <>
struct std::hash<omx::Contact> {
    std::size_t operator()(const omx::Contact& contact) const noexcept;
};
