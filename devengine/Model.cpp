#include "Model.h"

namespace omx::devengine {

namespace {

nlohmann::json idleCount() {
    return {{"running", 0}, {"queued", 0}};
}

}  // namespace

Model::Model(const std::filesystem::path& home, std::int64_t buildNumber)
    : buildNumber_(buildNumber) {
    settings_.defaultDestRoot = (home / "Downloads" / "Ombrix").string();
    settings_.destRoot = settings_.defaultDestRoot;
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
    const nlohmann::json stats = {
        {"sending", idleCount()}, {"receiving", idleCount()}, {"bytesPerSecond", 0}};
    return {{"type", "snapshot"},
            {"transfers", transfers_},
            {"stats", stats},
            {"incoming", incoming_},
            {"remoteCollisions", remoteCollisions_},
            {"hub", hub_},
            {"intents", intents_}};
}

}  // namespace omx::devengine
