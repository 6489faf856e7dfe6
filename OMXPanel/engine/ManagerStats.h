#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/Decode.h"

namespace omx {

// What the engine knows of the network link in one direction.
struct LinkDirection {
    std::optional<double> estimate;
    std::optional<std::string> source;
    std::optional<double> allowed;

    bool operator==(const LinkDirection&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            optional("estimate", &LinkDirection::estimate),
            optional("source", &LinkDirection::source),
            optional("allowed", &LinkDirection::allowed),
        };
    }
};

// How many transfers in one direction run and wait.
struct TransferCount {
    std::int64_t running = 0;
    std::int64_t queued = 0;

    bool operator==(const TransferCount&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("running", &TransferCount::running),
            required("queued", &TransferCount::queued),
        };
    }
};

// The engine's summary of its transfer manager.
struct ManagerStats {
    // Defined outside: clang cannot use the default member initialisers of a nested class
    // while the enclosing one is incomplete, so optional<Count>::emplace() would not build.
    using Count = TransferCount;

    struct Link {
        std::optional<LinkDirection> upload;
        std::optional<LinkDirection> download;

        bool operator==(const Link&) const = default;

        static constexpr auto fields() {
            using namespace wire;
            return std::tuple{
                optional("upload", &Link::upload),
                optional("download", &Link::download),
            };
        }
    };

    std::optional<Count> sending;
    std::optional<Count> receiving;
    std::optional<double> bytesPerSecond;
    std::optional<Link> link;

    bool operator==(const ManagerStats&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            optional("sending", &ManagerStats::sending),
            optional("receiving", &ManagerStats::receiving),
            optional("bytesPerSecond", &ManagerStats::bytesPerSecond),
            optional("link", &ManagerStats::link),
        };
    }
};

}  // namespace omx
