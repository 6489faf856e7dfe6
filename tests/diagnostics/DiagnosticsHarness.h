/*
 * Puts a panel in front of a fake engine link and drives its menu and diagnostics sheets by the
 * texts a user sees or hears. The static functions make the engine's JSON answers, and signIn
 * feeds them to the panel in the order connect, snapshot, contacts. The helpers that open or click
 * settle afterwards, so a test can look at the widgets straight after the call. Copies and guide
 * openings end up in members that a test can read.
 */
#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "diagnostics/qt/ConnectionTestSheet.h"
#include "diagnostics/qt/DiagnoseSheet.h"
#include "panel/qt/HeaderView.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {

// The panel signed in as me@example.com with an address book of four, its diagnostics sheets
// copying to the fake pasteboard and counting the guide's openings.
struct DiagnosticsHarness : PanelHarness {
    using Json = nlohmann::json;

    static Json hub(bool configured = true, bool online = true) {
        return {{"configured", configured},
                {"online", online},
                {"email", "me@example.com"},
                {"deviceName", "Desk"}};
    }
    // The entries cover the forms a contact can take: the user's own, one with a label, one
    // without the label key and one whose label is an empty string.
    static Json contacts() {
        return Json::array({{{"id", "c0"}, {"email", "me@example.com"}, {"self", true}},
                            {{"id", "c1"}, {"email", "ann@example.com"}, {"label", "Ann Lee"}},
                            {{"id", "c2"}, {"email", "bo@example.com"}},
                            {{"id", "c3"}, {"email", "cy@example.com"}, {"label", ""}}});
    }
    static Json reportOf(const std::string& id, bool ok, const std::string& tester,
                         const std::string& tested) {
        Json verdict = {{"ok", ok}, {"summary", ok ? "You can connect directly." : "Blocked."}};
        // The key is left out of a good verdict, not set to null, so a passing report has no next
        // step at all.
        if (!ok) verdict["nextStep"] = "Allow Ombrix in the firewall.";
        return {{"requestId", id},
                {"verdict", verdict},
                {"details", "direct: " + std::string(ok ? "ok" : "blocked") + "\nrelay: ok"},
                {"tester", {{"email", tester}}},
                {"tested", {{"email", tested}}}};
    }
    // One finding for each of the status words ok, warn and fail. The internet finding has no fix
    // and the firewall has no title, so a sheet filled from this meets both keys missing as well
    // as present.
    static Json diagnosis() {
        return {
            {"items", Json::array({{{"id", "internet"},
                                    {"status", "ok"},
                                    {"title", "Internet"},
                                    {"detail", "Reachable."}},
                                   {{"id", "router"},
                                    {"status", "warn"},
                                    {"title", "Router"},
                                    {"detail", "It changes ports, which slows direct connections."},
                                    {"fix", "Turn on UPnP in the router's settings."}},
                                   {{"id", "firewall"},
                                    {"status", "fail"},
                                    {"detail", "Incoming connections are blocked."},
                                    {"fix", "Allow Ombrix in the firewall."}}})},
            {"summary", "Two things need a look."},
            {"ok", false},
            {"details", "internet: ok\nrouter: port changes\nfirewall: blocked"}};
    }

    DiagnosticsHarness() {
        context->pasteboard = &pasteboard;
        // The callback holds this harness by its address, so the harness must stay in place for as
        // long as the context can call it.
        context->openFixGuide = [this] { ++guideOpenings; };
    }

    // Builds the panel, connects, signs in and fills the address book.
    void signIn(double scale = 1.0, ColorScheme scheme = ColorScheme::light, bool configured = true,
                bool online = true) {
        build(scale, scheme);
        connect();
        snapshot(hub(configured, online));
        // Answers every contacts request that is waiting, not just the first; the loop ends when
        // reply finds none left.
        while (link->reply("contacts", CommandResult::success(contacts()))) {
        }
        settle();
    }

    // Asks the header for its menu on each call, so the answer fits the panel's present state. The
    // text must match in full, ellipsis character included; null when no entry has it.
    QAction* menuAction(const QString& text) {
        for (QAction* action : view().header()->buildMenu()->actions()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    }
    // The entry must be on offer, as the action is used unchecked: a configured snapshot has to
    // come first.
    void openTest() {
        menuAction(QStringLiteral("Test connection\u2026"))->trigger();
        settle();
    }
    void openDiagnosis() {
        menuAction(QStringLiteral("Diagnose connection\u2026"))->trigger();
        settle();
    }

    // The visible button of a sheet with this spoken name; none when there is none.
    static QAbstractButton* button(QWidget* sheet, const QString& name) {
        if (!sheet) return nullptr;
        for (auto* b : sheet->findChildren<QAbstractButton*>()) {
            // findChildren also returns the buttons of hidden pages, so visibility has to be
            // tested here.
            if (b->isVisible() && b->accessibleName() == name) return b;
        }
        return nullptr;
    }
    void click(QWidget* sheet, const QString& name) {
        QAbstractButton* b = button(sheet, name);
        // A missing button leaves click before the null is used. The calling test runs on, because
        // ASSERT returns only from the function it stands in.
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
        settle();
    }

    int guideOpenings = 0;
};

}  // namespace omx::test
