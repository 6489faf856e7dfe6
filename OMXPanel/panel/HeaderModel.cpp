/*
 * Builds the header, the settings menu and the sign-out and About texts from plain values. Nothing
 * here touches the store or a widget, so the same input gives the same result. The menu is made in
 * two passes: the first adds items and separators freely according to features and sign-in state,
 * the second removes the separators left over. chosenState() then tells what choosing a checkmark
 * item asks for.
 */
#include "panel/HeaderModel.h"

#include "kit/Fmt.h"

namespace omx {

HeaderModel headerModel(const HeaderInput& input) {
    HeaderModel model;
    model.title = std::to_string(input.sendingCount) + " sending \u00b7 " +
                  std::to_string(input.receivingCount) + " receiving";
    // The order matters: the first obstacle found is the one named, so a lost connection hides the
    // sign-in and hub states, and speeds appear only when all three conditions hold.
    if (!input.connected) {
        model.subtitle = "not connected";
    } else if (!input.configured) {
        model.subtitle = "not signed in";
    } else if (!input.online) {
        model.subtitle = "hub offline, retrying";
    } else {
        // An unknown speed is shown as zero, while an unknown upload estimate leaves its part out
        // altogether.
        model.subtitle = Fmt::bytes(input.bytesPerSecond.value_or(0)) + "/s";
        if (input.uploadEstimate) {
            model.subtitle += " \u00b7 link " + Fmt::bytes(*input.uploadEstimate) + "/s";
        }
    }
    model.highlightGear = !input.destRootConfigured && !input.incomingEmpty;
    model.pinned = input.pinned;
    model.pinHelp = input.pinned ? HeaderText::unpinHelp : HeaderText::pinHelp;
    model.gearHelp = model.highlightGear ? HeaderText::gearHighlightHelp : "";
    return model;
}

std::vector<MenuItem> settingsMenu(const MenuInput& input, const MenuFeatures& features) {
    // A default MenuItem already has the separator command and an empty label.
    const MenuItem separator{};
    std::vector<MenuItem> all;
    const auto action = [&](MenuCommand command, std::string label) {
        all.push_back({command, std::move(label), false, false});
    };
    const auto check = [&](MenuCommand command, std::string label, bool checked) {
        all.push_back({command, std::move(label), true, checked});
    };

    check(MenuCommand::startAtLogin, "Start at login", input.loginItemOn);
    action(MenuCommand::setDestinationFolder, "Set destination folder\u2026");
    if (features.addressBook) action(MenuCommand::addressBook, "Address Book\u2026");
    // Sharing needs both the feature and a signed-in computer, and the folder list also needs
    // sharing to be on.
    if (features.sharing && input.configured) {
        check(MenuCommand::omShare, "OM-Share", input.sharedEnabled);
        if (input.sharedEnabled) action(MenuCommand::sharedFolders, "Shared Folders\u2026");
    }
    all.push_back(separator);
    // The two order items are a pair made from one flag, so exactly one of them is checked.
    check(MenuCommand::newestFirst, "Newest first", input.newestFirst);
    check(MenuCommand::oldestFirst, "Oldest first", !input.newestFirst);
    all.push_back(separator);
    if (features.textSize) action(MenuCommand::textSize, "Text size\u2026");
    check(MenuCommand::helpTips, "Help tips", input.hoverTips);
    if (features.simpleMode) {
        check(MenuCommand::simpleMode, "Simple mode", input.simpleMode.value_or(false));
    }
    all.push_back(separator);
    if (features.restartFinder) {
        action(MenuCommand::restartFinder, "Restart Nautilus (fixes the right-click menu)\u2026");
    }
    if (features.diagnose) action(MenuCommand::diagnoseConnection, "Diagnose connection\u2026");
    if (input.configured) {
        if (features.connectionTest) action(MenuCommand::testConnection, "Test connection\u2026");
        std::string name = "Name this computer";
        if (input.deviceName) name += " (" + *input.deviceName + ")";
        action(MenuCommand::nameThisComputer, name + "\u2026");
        all.push_back(separator);
        std::string signOut = "Sign out";
        if (input.email) signOut += " (" + *input.email + ")";
        action(MenuCommand::signOut, signOut);
    }
    all.push_back(separator);
    action(MenuCommand::checkForUpdates, "Check for updates\u2026");
    action(MenuCommand::about, "About Ombrix");
    action(MenuCommand::quit, "Quit Ombrix");

    std::vector<MenuItem> menu;
    for (const auto& item : all) {
        const bool isSeparator = item.command == MenuCommand::separator;
        // Drops a separator that would come first or follow another one. For example, when signed
        // out with neither the restart nor the diagnosis feature, the separators before and after
        // that group meet and only one stays.
        if (isSeparator && (menu.empty() || menu.back().command == MenuCommand::separator)) {
            continue;
        }
        menu.push_back(item);
    }
    // The list now ends with the quit item, so this takes effect only if the last items become
    // optional.
    if (!menu.empty() && menu.back().command == MenuCommand::separator) menu.pop_back();
    return menu;
}

// Ordinary checkmark items toggle: a checked one gives false. The two order items act as radio
// buttons instead, so choosing the one already checked keeps the order and does not flip it. Their
// result reads as the newest-first flag.
bool chosenState(const MenuItem& item) {
    // The order items set their own order whatever their state.
    if (item.command == MenuCommand::newestFirst) return true;
    if (item.command == MenuCommand::oldestFirst) return false;
    return !item.checked;
}

std::string signOutMessage(const std::optional<std::string>& email) {
    return "Sign out of " + (email ? *email : std::string("this account")) + "?";
}

std::string signOutInformative(std::size_t transfersInProgress) {
    std::string text =
        "You will stop receiving requests on this computer, and your shared folders can not be "
        "reached from your other computers, until you sign in again. Your files and settings are "
        "not deleted.";
    // Zero adds nothing, 1 gives "1 transfer is in progress now." and 3 gives "3 transfers are in
    // progress now."
    if (transfersInProgress >= 1) {
        text += " " + std::to_string(transfersInProgress) + " transfer" +
                (transfersInProgress == 1 ? " is" : "s are") + " in progress now.";
    }
    return text;
}

AboutText aboutText(const nlohmann::json& info) {
    AboutText about;
    const auto text = [&](const char* key) -> std::optional<std::string> {
        if (!info.is_object()) return std::nullopt;
        const auto found = info.find(key);
        // The type is tested before the conversion, because get<std::string>() throws on a value
        // that is not text. A number under one of these keys therefore counts as missing.
        if (found == info.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    about.version = text("CFBundleShortVersionString").value_or("");
    for (const char* key : {"CFBundleVersion", "OMXBuildInfo"}) {
        if (auto value = text(key)) {
            // The dot goes in only once the line has text: "12" and "abc" give "12 · abc", and
            // either one alone stands without a dot.
            if (!about.versionLine.empty()) about.versionLine += " \u00b7 ";
            about.versionLine += *value;
        }
    }
    return about;
}

}  // namespace omx
