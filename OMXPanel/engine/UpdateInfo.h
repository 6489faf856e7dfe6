#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/Decode.h"

namespace omx {

// The engine's report of the application's self-update. A default-made value is the
// store's state before the engine has said anything: "disabled", current 0.
struct UpdateInfo {
    std::string state = "disabled";  // "ready", "disabled", "error", or no update waiting
    std::int64_t current = 0;
    std::optional<std::int64_t> build;
    std::optional<std::string> version;
    std::optional<std::string> notes;
    std::optional<std::string> file;  // the downloaded archive of a ready update
    std::optional<std::string> error;

    bool operator==(const UpdateInfo&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("state", &UpdateInfo::state), required("current", &UpdateInfo::current),
            optional("build", &UpdateInfo::build), optional("version", &UpdateInfo::version),
            optional("notes", &UpdateInfo::notes), optional("file", &UpdateInfo::file),
            optional("error", &UpdateInfo::error),
        };
    }
};

}  // namespace omx
