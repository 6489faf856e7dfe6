/*
 * Drives simple mode's windows without an engine: a test plays the engine's part by sending events
 * and replies over a fake link, and the store and widgets react to them. Nothing runs by itself,
 * so the helpers that deliver something also settle the clock and the event loop before they
 * return. A usual run is signIn, then claim to bring in an intent, then a call on the send window
 * and replies to what was asked. The receive and notice windows are created by the tests that need
 * them.
 */
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/qt/ViewStyle.h"
#include "simple/qt/FloatingWindow.h"
#include "simple/qt/SimpleNoticeWindow.h"
#include "simple/qt/SimpleReceiveWindow.h"
#include "simple/qt/SimpleSendView.h"
#include "simple/qt/SimpleSendWindow.h"
#include "store/PanelStore.h"
#include "support/FakeEngineLink.h"
#include "support/FakeScreens.h"
#include "support/FakeStoreServices.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {

using Json = nlohmann::json;

// Simple mode's windows offscreen on a store of the fake platform, signed in, with one
// 1440 x 900 screen and the pointer in its middle.
class SimpleHarness : public FakeStoreServices {
public:
    // The clock comes from the base class and the link has its own initialiser, so both exist
    // before the store is created here. Simple mode is turned on before the send window is built.
    explicit SimpleHarness(ColorScheme scheme = ColorScheme::light, double scale = 1.0)
        : style(scale, scheme, pinnedFonts()) {
        store = PanelStore::create(services(link));
        store->showSimpleMode(true);
        // The full screen, then its usable part, which starts 25 pixels down and is 875 high, so
        // both end at 900.
        screens.list = {{{0, 0, 1440, 900}, {0, 25, 1440, 875}}};
        screens.mouse = {600, 300};
        send = std::make_unique<SimpleSendWindow>(*store, clock, style, screens,
                                                  [this] { return clock.now(); });
        send->fallbackToPanel = [this] { ++fallbacks; };
        send->willShow = [this] { ++panelCloses; };
    }
    // Windows go first, as they were built on the store, style and screens. The clock is drained
    // afterwards, so work that they left queued runs while the store and link are still alive.
    ~SimpleHarness() {
        send.reset();
        receive.reset();
        notices.reset();
        clock.drain();
    }

    void signIn() {
        link->connection(true);
        event({{"type", "hub"},
               {"status", {{"configured", true}, {"online", true}, {"email", "me@x.com"}}}});
        // Drops the requests made while connecting, so that sent() finds only what the test itself
        // caused.
        link->sent.clear();
    }
    void event(const Json& e) {
        link->event(e);
        settle();
    }
    void reply(const std::string& command, const CommandResult& result) {
        link->reply(command, result);
        settle();
    }
    // Runs the store's turns, then the widgets'.
    void settle() {
        // One side's work can queue more for the other: a store change posts a repaint, whose
        // handler may put a task on the clock. Repeating the pair lets such a chain run through.
        // The test:: prefix is needed because this method hides the free function.
        for (int i = 0; i < 4; ++i) {
            clock.drain();
            test::settle();
        }
    }
    // The request has to be out before it can be answered, hence refreshContacts first.
    void book(const Json& contacts) {
        store->refreshContacts();
        reply("contacts", CommandResult::success(contacts));
    }
    static Json intentJson(const std::string& id, const std::string& state,
                           std::optional<std::string> preselected = std::nullopt) {
        Json intent = {{"id", id},
                       {"source", "finder"},
                       {"summary",
                        {{"items",
                          {{{"path", "/h/a.txt"}, {"name", "a.txt"}, {"kind", "file"}},
                           {{"path", "/h/b.txt"}, {"name", "b.txt"}, {"kind", "file"}}}},
                         {"totalFiles", 2},
                         {"totalBytes", 3},
                         {"warnings", Json::array()}}},
                       {"state", state}};
        // Without a recipient the key is left out altogether, not set to null.
        if (preselected) intent["preselectedRecipient"] = *preselected;
        return intent;
    }
    // Plays both halves of a claim: the pending intent arrives, and the claim_intent request is
    // answered with the same intent as claimed. The token follows from the id, so "i1" gets
    // "tok-i1".
    void claim(const std::string& id, std::optional<std::string> preselected = std::nullopt) {
        event({{"type", "send_intent"}, {"intent", intentJson(id, "pending", preselected)}});
        reply("claim_intent",
              CommandResult::success(Json{{"intent", intentJson(id, "claimed", preselected)},
                                          {"claimToken", "tok-" + id}}));
    }
    // The last request with this command; null when none was sent.
    Json sent(const std::string& command) const {
        Json found;
        // Runs to the end without stopping at a match, so a later request replaces an earlier one.
        for (const auto& s : link->sent)
            if (s.request.value("cmd", "") == command) found = s.request;
        return found;
    }

    std::shared_ptr<FakeEngineLink> link = std::make_shared<FakeEngineLink>(&clock);
    std::shared_ptr<PanelStore> store;
    FakeScreens screens;
    ViewStyle style;
    std::unique_ptr<SimpleSendWindow> send;
    // Empty until a test creates it, as is notices.
    std::unique_ptr<SimpleReceiveWindow> receive;
    std::unique_ptr<SimpleNoticeWindow> notices;
    // Counts the send window's calls to fallbackToPanel. panelCloses does the same for willShow.
    int fallbacks = 0;
    int panelCloses = 0;
};

}  // namespace omx::test
