#include "Model.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace omx::devengine {

namespace {

nlohmann::json idleCount() {
    return {{"running", 0}, {"queued", 0}};
}

// A fixture file: an object with a non-empty list "valid" and an object "defaultsOnly".
// None when the file is missing; false with a message when it is there but unusable.
bool readFixture(const std::filesystem::path& file, std::optional<nlohmann::json>& fixture,
                 std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || !parsed.is_object()) {
        error = "cannot read the fixture " + file.string() + ": not a JSON object";
        return false;
    }
    const auto valid = parsed.find("valid");
    const auto defaultsOnly = parsed.find("defaultsOnly");
    if (valid == parsed.end() || !valid->is_array() || valid->empty() ||
        defaultsOnly == parsed.end() || !defaultsOnly->is_object()) {
        error =
            "the fixture " + file.string() + " has no \"valid\" list or \"defaultsOnly\" object";
        return false;
    }
    fixture = std::move(parsed);
    return true;
}

}  // namespace

Model::Model(const std::filesystem::path& home, std::int64_t buildNumber)
    : buildNumber_(buildNumber)
    , stats_({{"sending", idleCount()}, {"receiving", idleCount()}, {"bytesPerSecond", 0}}) {
    settings_.defaultDestRoot = (home / "Downloads" / "Ombrix").string();
    settings_.destRoot = settings_.defaultDestRoot;
}

bool Model::seed(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the fixture folder " + folder.string() + " is not a folder";
        return false;
    }
    const std::pair<const char*, nlohmann::json*> lists[] = {
        {"Transfer.json", &transfers_},
        {"IncomingRequest.json", &incoming_},
        {"RemoteCollision.json", &remoteCollisions_},
        {"SendIntent.json", &intents_}};
    for (const auto& [name, list] : lists) {
        std::optional<nlohmann::json> fixture;
        if (!readFixture(folder / name, fixture, error)) return false;
        if (!fixture) continue;
        *list = (*fixture)["valid"];
        list->push_back((*fixture)["defaultsOnly"]);
    }
    const std::pair<const char*, nlohmann::json*> records[] = {{"HubStatus.json", &hub_},
                                                               {"ManagerStats.json", &stats_}};
    for (const auto& [name, record] : records) {
        std::optional<nlohmann::json> fixture;
        if (!readFixture(folder / name, fixture, error)) return false;
        if (fixture) *record = (*fixture)["valid"][0];
    }
    return true;
}

nlohmann::json Model::settingsJson() const {
    return {{"destRoot", settings_.destRoot},
            {"defaultDestRoot", settings_.defaultDestRoot},
            {"destRootConfigured", settings_.destRootConfigured}};
}

nlohmann::json Model::updateStatus() const {
    return {{"state", "disabled"}, {"current", buildNumber_}};
}

nlohmann::json Model::sharedStatus() const {
    return {{"enabled", false}, {"shares", nlohmann::json::array()}};
}

nlohmann::json Model::snapshot() const {
    return {{"type", "snapshot"},
            {"transfers", transfers_},
            {"stats", stats_},
            {"incoming", incoming_},
            {"remoteCollisions", remoteCollisions_},
            {"hub", hub_},
            {"intents", intents_}};
}

}  // namespace omx::devengine
