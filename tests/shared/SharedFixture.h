/*
 * Builds engine replies as JSON and runs a real store against a scripted link. What the store asks
 * waits at the link until a test answers it with ok() or fail(), and the clock is drained after
 * each answer or event so that the store has dealt with it before the test looks. Sent requests
 * can be read in full by command, or as names since the last look.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "store/PanelStore.h"
#include "support/FakeEngineLink.h"
#include "support/FakeStoreServices.h"

namespace omx::test {

using Json = nlohmann::json;

inline Json shareJson(const std::string& id, const std::string& name, const std::string& kind,
                      bool locked, bool open) {
    // The mode is fixed to "read"; further keys, such as the lock flags, are added by the caller.
    return {{"id", id},     {"name", name},     {"mode", "read"},
            {"kind", kind}, {"locked", locked}, {"open", open}};
}

inline Json sharesReply(std::vector<Json> shares, bool enabled = true) {
    return {{"enabled", enabled}, {"shares", Json(std::move(shares))}};
}

inline Json entryJson(const std::string& name, const std::string& kind, double size = 0) {
    return {{"name", name}, {"kind", kind}, {"size", size}, {"modifiedMs", 1}};
}

inline Json listingReply(std::vector<Json> entries, std::int64_t total = -1) {
    // The size is read before the vector is moved from. Two entries without a total give 2, while
    // a total of 240 is passed on as it is, which makes the listing a partial one.
    const auto count = static_cast<std::int64_t>(entries.size());
    return {{"entries", Json(std::move(entries))}, {"total", total < 0 ? count : total}};
}

inline Json jobJson(const std::string& id, const std::string& host, const std::string& state) {
    // Both counts start at 0 and there is no progress, error or folder, so a test adds what its
    // state needs.
    return {
        {"id", id}, {"hostName", host}, {"state", state}, {"savedCount", 0}, {"skippedCount", 0}};
}

inline SharedPeer hostPeer(const std::string& id = "h1", const std::string& name = "Desk") {
    SharedPeer peer;
    peer.id = id;
    peer.name = name;
    peer.platform = "linux";
    peer.online = true;
    return peer;
}

// A connected store on the fake platform and its scripted link, with nothing waiting.
class SharedFixture : public ::testing::Test, protected FakeStoreServices {
protected:
    void SetUp() override {
        store = PanelStore::create(services(link, "/opt/Ombrix", 900));
        // Connecting makes the store send requests of its own. They are drained, failed and
        // drained again, and the list of commands is then emptied, so a test starts with nothing
        // waiting and sees only what it caused.
        link->connection(true);
        clock.drain();
        link->failWaiting("x");
        clock.drain();
        link->takeCommands();
    }

    void reply(const std::string& command, const CommandResult& result) {
        // If the command is not waiting the failure names it, and the clock is left as it was.
        ASSERT_TRUE(link->reply(command, result)) << command << " is not waiting";
        clock.drain();
    }
    void event(const Json& e) {
        link->event(e);
        clock.drain();
    }
    void ok(const std::string& command, const Json& value) {
        reply(command, CommandResult::success(value));
    }
    void fail(const std::string& command, const std::string& message) {
        reply(command, CommandResult::failure(message));
    }
    // The requests with this command sent so far.
    std::vector<Json> sentWith(const std::string& command) const {
        std::vector<Json> found;
        for (const auto& s : link->sent) {
            if (s.request.value("cmd", "") == command) found.push_back(s.request);
        }
        return found;
    }
    // The commands sent since the last look, leaving out the store's own refreshes.
    std::vector<std::string> sentSince() {
        std::vector<std::string> names;
        for (auto& name : link->takeCommands()) {
            // rfind with position 0 tests for a prefix. Names that do not fit are taken off the
            // link's list as well, so a later call will not find them.
            if (name.rfind("shared_remote", 0) == 0 || name == "shared_net_check" ||
                name == "shared_browse") {
                names.push_back(name);
            }
        }
        return names;
    }

    // The clock comes from the base class and so exists before this member is built.
    std::shared_ptr<FakeEngineLink> link = std::make_shared<FakeEngineLink>(&clock);
    std::shared_ptr<PanelStore> store;
};

}  // namespace omx::test
