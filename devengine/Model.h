#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace omx::devengine {

struct Settings {
    std::string destRoot;
    std::string defaultDestRoot;
    bool destRootConfigured = false;
};

// What the engine knows, in memory only; commands read and change it, and events report it.
// It starts empty; seeding it from the JSON files in the folder OMX_DEV_FIXTURES names is the
// hook for canned states, and nothing reads that folder yet.
class Model {
public:
    Model(const std::filesystem::path& home, std::int64_t buildNumber);

    nlohmann::json settingsJson() const;
    nlohmann::json updateStatus() const;
    nlohmann::json sharedStatus() const;
    // The "snapshot" event object pushed to a connection that subscribes.
    nlohmann::json snapshot() const;

private:
    Settings settings_;
    std::int64_t buildNumber_;
    nlohmann::json transfers_ = nlohmann::json::array();
    nlohmann::json incoming_ = nlohmann::json::array();
    nlohmann::json remoteCollisions_ = nlohmann::json::array();
    nlohmann::json intents_ = nlohmann::json::array();
    nlohmann::json hub_ = {{"configured", false}, {"online", false}};
};

}  // namespace omx::devengine
