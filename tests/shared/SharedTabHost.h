/*
 * Runs the panel on its Shared tab against a fake engine link and gives tests short ways to answer
 * requests, work the controls and look at what was sent. The constructor brings the panel to that
 * tab with the given folders, after which a test alternates between actions and replies. The
 * section and the remote view are looked up afresh on each call, since a change of tab or host can
 * take them away. A reply goes to a request that is already waiting, so the action that causes it
 * has to come first.
 */
#pragma once

#include <QAbstractButton>
#include <QComboBox>

#include "SharedFixture.h"
#include "shared/qt/RemoteSharedView.h"
#include "shared/qt/SharedSection.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {

inline Json localFolderJson(const std::string& id, const std::string& name, bool locked = false) {
    return {{"id", id},       {"name", name},  {"root", "/home/ann/" + name},
            {"mode", "read"}, {"kind", "pin"}, {"locked", locked}};
}

// The vector is turned into a JSON array explicitly, so an empty list of hosts becomes [] and a
// single host still sits inside an array.
inline Json peersReply(std::vector<Json> hosts) {
    return {{"visitors", Json::array()},
            {"hosts", Json(std::move(hosts))},
            {"invite", {{"active", false}}}};
}

inline Json hostJson(const std::string& id, const std::string& name, bool online = true) {
    return {{"id", id}, {"name", name}, {"platform", "linux"}, {"addedMs", 1}, {"online", online}};
}

// The panel on the harness with sharing on, this computer's folders given, on its Shared tab.
struct SharedTabHost {
    SharedTabHost() : SharedTabHost(std::vector<Json>{}) {}
    explicit SharedTabHost(std::vector<Json> folders, double scale = 1.0,
                           ColorScheme scheme = ColorScheme::light, double height = 640) {
        harness.connect();
        harness.snapshot({{"configured", true}, {"online", true}, {"email", "me@example.com"}});
        // The folders are delivered before the panel is built and the tab chosen, so the section
        // finds them in the store when it first appears.
        status(std::move(folders));
        harness.build(scale, scheme, height);
        harness.store->setActiveTab(TransferTab::shared);
        harness.settle();
    }
    void status(std::vector<Json> folders) {
        harness.store->refreshShared();
        harness.link->reply(
            "shared_status",
            CommandResult::success(Json{{"enabled", true}, {"shares", Json(std::move(folders))}}));
        harness.settle();
    }
    bool reply(const std::string& command, const Json& value) {
        // False when no request of this command was waiting, which is why tests wrap the call in
        // ASSERT_TRUE.
        const bool waited = harness.link->reply(command, CommandResult::success(value));
        harness.settle();
        return waited;
    }
    bool fail(const std::string& command, const std::string& message) {
        const bool waited = harness.link->reply(command, CommandResult::failure(message));
        harness.settle();
        return waited;
    }
    // Null while another tab is showing, and tests use that to see that the section is gone.
    SharedSection* section() const {
        return dynamic_cast<SharedSection*>(harness.view().listWidget("tab:shared"));
    }
    RemoteSharedView* remote() const { return section() ? section()->remoteView() : nullptr; }
    // Picks an entry of the source picker as a person does.
    void pick(int index) {
        QComboBox* picker = section()->sourcePicker();
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the helper emits it itself. The section must exist at this point.
        picker->setCurrentIndex(index);
        emit picker->activated(index);
        harness.settle();
    }
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        // Calls the button directly instead of sending a mouse event, so it need not be visible.
        // On a disabled button the call does nothing, and the helper does not report that.
        button->click();
        harness.settle();
    }
    // Counts from the very start, setup included, so tests compare with a known total or with a
    // count taken earlier.
    std::size_t sent(const std::string& command) const {
        std::size_t n = 0;
        for (const auto& s : harness.link->sent)
            n += s.request.value("cmd", "") == command;
        return n;
    }
    Json last(const std::string& command) const {
        // Searches from the newest request backwards.
        for (auto it = harness.link->sent.rbegin(); it != harness.link->sent.rend(); ++it) {
            if (it->request.value("cmd", "") == command) return it->request;
        }
        // Becomes a JSON null, so a check on one of its fields fails as a plain mismatch with the
        // expected text.
        return nullptr;
    }

    PanelHarness harness;
};

}  // namespace omx::test
