/*
 * Runs a real PanelStore against fake services, so that a test decides when time passes and what
 * the engine says. The link delivers connection changes, events and replies, and the helpers then
 * drain the clock, because the store handles them on a later turn. A test calls make() before any
 * other helper, since until then there is no store; what it puts into the defaults goes in earlier
 * still. The JSON builders supply the smallest records the tests need.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "store/PanelStore.h"
#include "support/FakeEngineLink.h"
#include "support/FakeStoreServices.h"

namespace omx::test {

using Json = nlohmann::json;

inline Json transferJson(const std::string& id, double updatedAt, const std::string& state,
                         const std::string& direction = "send") {
    return {{"id", id}, {"updatedAt", updatedAt}, {"state", state}, {"direction", direction}};
}

inline Json requestJson(const std::string& id, const std::string& from = "ann@example.com") {
    return {{"requestId", id},
            {"fromEmail", from},
            {"entryCount", 1},
            {"totalBytes", 10},
            {"topLevelNames", {"a.txt"}}};
}

inline Json clashJson(const std::string& key, const std::string& device, const std::string& path) {
    return {{"key", key},
            {"deviceName", device},
            {"relativePath", path},
            {"existingSize", 1},
            {"incomingSize", 2}};
}

// A store on the fake platform: the virtual clock, a scripted link, recorded notifications.
class StoreFixture : public ::testing::Test, protected FakeStoreServices {
protected:
    static inline const std::filesystem::path kInstalledApp = "/opt/Ombrix";

    void make(std::filesystem::path applicationPath = kInstalledApp) {
        store = PanelStore::create(services(link, std::move(applicationPath), 900));
        // The lambda copies the pointer, since the loop variable is gone after its turn, while the
        // static names it points to remain.
        for (const auto* name : {&PanelStore::kWantsPanelOpen, &PanelStore::kWantsSimpleSend}) {
            observations.push_back(
                notifications.observe(*name, [this, name] { posted.push_back(*name); }));
        }
    }

    void connect() {
        link->connection(true);
        clock.drain();
    }
    void disconnect() {
        link->connection(false);
        clock.drain();
    }
    void event(const Json& event) {
        link->event(event);
        clock.drain();
    }

    // The last request sent.
    const Json& lastSent() const { return link->sent.back().request; }
    // Answers the oldest waiting request with this command and runs what follows.
    void reply(const std::string& command, const CommandResult& result) {
        // A failed ASSERT leaves only this helper. The calling test carries on with its next line.
        ASSERT_TRUE(link->reply(command, result)) << command << " is not waiting";
        clock.drain();
    }

    std::vector<std::string> transferIds() const {
        std::vector<std::string> ids;
        // The ids keep the order of the list, so comparing them checks the order too.
        for (const auto& t : store->transfers().list.get())
            ids.push_back(t->id);
        return ids;
    }

    // The link takes the address of the inherited clock, which exists by now because base classes
    // are constructed before members.
    std::shared_ptr<FakeEngineLink> link = std::make_shared<FakeEngineLink>(&clock);
    std::shared_ptr<PanelStore> store;
    std::vector<std::string> posted;
    // Declared after posted and so destroyed before it, as the callbacks write to posted.
    std::vector<Subscription> observations;
};

}  // namespace omx::test
