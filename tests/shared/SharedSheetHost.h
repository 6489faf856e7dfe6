/*
 * Drives the shared folders sheet in a full panel whose engine is a fake link, and builds the JSON
 * that this engine sends. A test makes the store ask for something, by a click or a refresh, and
 * then answers the waiting request with succeed or fail; the order matters, because a reply needs
 * a request to go to. Nearly every step ends by settling the harness, so the widgets are up to
 * date when the helper returns. Requests stay recorded in the link, and a movable mark divides
 * those already looked at from the new ones.
 */
#pragma once

#include <QAbstractButton>
#include <QTest>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/qt/CodeBoxes.h"
#include "kit/qt/TextField.h"
#include "shared/qt/SecretFields.h"
#include "shared/qt/SharedFoldersSheet.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {

using Json = nlohmann::json;

inline Json hubJson() {
    return {{"configured", true},
            {"online", true},
            {"email", "me@example.com"},
            {"deviceName", "Desk"}};
}

// Makes one folder as the engine reports it, with a root built from the name: "Photos" gives
// "/home/me/Photos". Tests that need rarer fields add them to the result.
inline Json folderJson(const std::string& id, const std::string& name,
                       const std::string& kind = "pin", bool locked = false) {
    return {{"id", id},       {"name", name}, {"root", "/home/me/" + name},
            {"mode", "read"}, {"kind", kind}, {"locked", locked}};
}

// With no arguments this is sharing switched on with no folders and nobody blocked. The arrays are
// taken by value, so they can be moved into the result without touching the caller's.
inline Json statusJson(Json shares = Json::array(), Json blocked = Json::array(),
                       bool lockAll = true) {
    return {{"enabled", true},
            {"shares", std::move(shares)},
            {"lockAllOnLockout", lockAll},
            {"blocked", std::move(blocked)}};
}

// The folder's name travels with the request, separately from its id, so a test can give a name
// that differs from the one in the folder list.
inline Json requestJson(const std::string& id, const std::string& shareId,
                        const std::string& shareName, const std::string& from) {
    return {{"id", id},
            {"shareId", shareId},
            {"shareName", shareName},
            {"fromName", from},
            {"atMs", 0}};
}

// The panel of the shared harness, signed in, with sharing on and the sheet as the test asks.
class SharedSheetHost {
public:
    explicit SharedSheetHost(double scale = 1.0, ColorScheme scheme = ColorScheme::light,
                             double height = 640) {
        // The link is connected and the signed-in account delivered before the panel is built, so
        // its first layout already has them.
        harness.connect();
        harness.snapshot(hubJson());
        harness.build(scale, scheme, height);
    }

    // The engine answers the oldest waiting request of this command.
    bool reply(const std::string& command, const CommandResult& result) {
        // False means that no request of this command was waiting. Settling follows in either
        // case.
        const bool answered = harness.link->reply(command, result);
        harness.settle();
        return answered;
    }
    bool succeed(const std::string& command, const Json& value = Json()) {
        return reply(command, CommandResult::success(value));
    }
    bool fail(const std::string& command, const std::string& message) {
        return reply(command, CommandResult::failure(message));
    }
    // The store asks for the sharing state and gets this one, and these unlock requests.
    void status(const Json& status, const Json& requests = Json::array()) {
        // The refresh comes first because it sends the two requests that are answered next.
        harness.store->refreshShared();
        succeed("shared_status", status);
        succeed("shared_unlock_requests", requests);
    }
    void peers(const Json& visitors, const Json& hosts, const Json& invite) {
        harness.store->refreshPeers();
        succeed("shared_peers", {{"visitors", visitors}, {"hosts", hosts}, {"invite", invite}});
    }
    // Delivers the folders before the sheet is shown, so it opens with them in place. The result
    // is null if the panel shows no sheet of this type.
    SharedFoldersSheet* open(const Json& shares = Json::array(),
                             const Json& blocked = Json::array(),
                             const Json& requests = Json::array()) {
        status(statusJson(shares, blocked), requests);
        harness.store->setShowShared(true);
        harness.settle();
        return sheet();
    }
    SharedFoldersSheet* sheet() const {
        return dynamic_cast<SharedFoldersSheet*>(harness.view().sheet());
    }
    // Insists on a button that a person could press, then sends a real mouse click. The ASSERT
    // lines leave only this helper, so the test itself runs on after a failure.
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << button->accessibleName().toStdString();
        ASSERT_TRUE(button->isEnabled()) << button->accessibleName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        harness.settle();
    }
    // The requests of this command sent since the last look.
    std::vector<Json> sent(const std::string& command) {
        std::vector<Json> found;
        // Starts at the mark, so with 12 requests recorded and the mark at 10 only the last two
        // are looked at. Reading does not move the mark; mark() does.
        for (std::size_t i = mark_; i < harness.link->sent.size(); ++i) {
            const auto& request = harness.link->sent[i].request;
            if (request.value("cmd", "") == command) found.push_back(request);
        }
        return found;
    }
    void mark() { mark_ = harness.link->sent.size(); }

    // Types a PIN twice, the engine taking it.
    void acceptPin(NewSecretFields* fields, const std::string& pin) {
        // The order is fixed: the first code causes the check, and the boxes for the repeat are
        // used only once that check has been accepted.
        fields->firstBoxes()->setCode(pin);
        harness.settle();
        succeed("shared_check_secret", {{"ok", true}});
        ASSERT_NE(fields->againBoxes(), nullptr);
        fields->againBoxes()->setCode(pin);
        harness.settle();
    }
    // Types into a field as a person does: textEdited follows.
    void type(TextField* field, const std::string& text) {
        field->setFocus();
        // Selecting everything makes the typed text replace the old.
        field->selectAll();
        if (text.empty()) {
            // Typing an empty string would send no key and leave the old text, so the selection is
            // deleted instead.
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(field, QString::fromStdString(text));
        }
        harness.settle();
    }

    PanelHarness harness;

private:
    // Zero until mark() is called, so sent also returns what the panel asked for while it was
    // being set up.
    std::size_t mark_ = 0;
};

}  // namespace omx::test
