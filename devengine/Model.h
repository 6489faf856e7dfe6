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
// It starts empty, or seeded from a folder of record fixtures (tests/fixtures).
class Model {
public:
    Model(const std::filesystem::path& home, std::int64_t buildNumber);

    // Takes the snapshot's records from the fixture files in folder: the transfers, requests,
    // name clashes and send intents of "Transfer.json", "IncomingRequest.json",
    // "RemoteCollision.json" and "SendIntent.json" (each file's "valid" records and its
    // "defaultsOnly" one), the account and the statistics from the first "valid" record of
    // "HubStatus.json" and "ManagerStats.json". A missing file leaves its part as it is; false
    // with a message when the folder or a file cannot be read.
    bool seed(const std::filesystem::path& folder, std::string& error);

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
    nlohmann::json stats_;
};

}  // namespace omx::devengine
