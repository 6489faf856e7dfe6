/*
 * Makes the JSON that the scripted engine hands out and builds a real send sheet for tests to
 * click on. The JSON helpers give an intent, a contact and the signed-in account in the shape of
 * the engine's messages. SheetHost then takes the store's active intent, so a test has to hand one
 * over before it creates the host.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fmt/PinnedLocale.h"
#include "kit/qt/ViewStyle.h"
#include "send/qt/RequestorSheet.h"
#include "store/PanelStore.h"
#include "support/FakeStoreServices.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {

using Json = nlohmann::json;

inline Json intentJson(const std::string& id, const std::string& state,
                       std::vector<std::string> names = {"Holiday"}, std::size_t warnings = 0,
                       std::int64_t files = 3, double bytes = 4.2e6) {
    Json items = Json::array();
    for (const auto& name : names)
        items.push_back({{"path", "/home/me/" + name}, {"name", name}, {"kind", "folder"}});
    Json warningList = Json::array();
    for (std::size_t i = 0; i < warnings; ++i) {
        // The message contains markup, so a label that reads it as rich text would show it
        // differently from one that shows plain text.
        warningList.push_back(
            {{"code", "w"}, {"message", "Warning " + std::to_string(i + 1) + ": a <b>link</b>"}});
    }
    return {{"id", id},
            {"source", "drop"},
            {"summary",
             {{"items", items},
              {"totalFiles", files},
              {"totalBytes", bytes},
              {"warnings", warningList}}},
            {"state", state}};
}

inline Json contactJson(const std::string& id, const std::string& email,
                        const std::string& label = "", bool verified = true, bool self = false) {
    Json c{{"id", id}, {"email", email}, {"verified", verified}, {"self", self}};
    // An empty label leaves the key out, so the contact arrives without a name instead of with an
    // empty one.
    if (!label.empty()) c["label"] = label;
    return c;
}

inline Json signedInHub() {
    return {{"configured", true}, {"online", true}, {"email", "me@example.com"}};
}

// A send sheet for the store's active intent, in the pinned font, locale and zone.
struct SheetHost {
    SheetHost(PanelStore& store, Scheduler& scheduler, double scale = 1.0,
              ColorScheme scheme = ColorScheme::light, Pasteboard* pasteboard = nullptr)
        : style(scale, scheme, pinnedFonts()) {
        const auto intent = store.activeIntent();
        // Without an active intent the sheet stays null, which a test can check before using it.
        if (!intent) return;
        sheet = std::make_unique<RequestorSheet>(
            store, scheduler, style, *intent,
            SheetSetting{"invitations@ombrix.invalid", pasteboard});
        sheet->setAnimated(false);
        style.setFixedSize(sheet.get(), 380, 640);
    }

    // The locale is pinned before the style and the sheet are built, and released only after both
    // are gone.
    PinnedLocale locale{"en_US", "Europe/Berlin"};
    ViewStyle style;
    std::unique_ptr<RequestorSheet> sheet;
};

}  // namespace omx::test
