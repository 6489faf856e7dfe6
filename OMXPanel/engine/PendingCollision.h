#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/Decode.h"

namespace omx {

// A name clash at a transfer's destination, waiting for the user's answer.
struct PendingCollision {
    std::string relativePath;
    double existingSize = 0;
    double incomingSize = 0;

    bool operator==(const PendingCollision&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("relativePath", &PendingCollision::relativePath),
            required("existingSize", &PendingCollision::existingSize),
            required("incomingSize", &PendingCollision::incomingSize),
        };
    }
};

// Too little room, or the drive missing, at this side's destination.
struct PendingSpace {
    std::optional<std::string> drive;
    std::string relativePath;  // empty when the send does not fit before anything was saved
    double needed = 0;
    std::string destRoot;

    bool operator==(const PendingSpace&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            optional("drive", &PendingSpace::drive),
            required("relativePath", &PendingSpace::relativePath),
            required("needed", &PendingSpace::needed),
            required("destRoot", &PendingSpace::destRoot),
        };
    }
};

// Too little room, or the drive missing, at the other side.
struct PeerSpace {
    double needed = 0;
    std::optional<std::string> drive;

    bool operator==(const PeerSpace&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("needed", &PeerSpace::needed),
            optional("drive", &PeerSpace::drive),
        };
    }
};

}  // namespace omx
