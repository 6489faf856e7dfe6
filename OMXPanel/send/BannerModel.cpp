/*
 * Turns an incoming request, or a name clash on another of the user's computers, into the lines,
 * buttons and menus a banner shows. describe picks one of two forms, a short one when an agreed
 * send is to change and a full one otherwise, and each fills an empty Model. Nothing here keeps
 * state, and the time comes in as an argument, so a Model holds for one moment: the answers differ
 * once a scheduled send is late, and nextChange tells when describe has to run again. File names
 * pass through visibleName before they enter a text.
 */
#include "send/BannerModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/Text.h"
#include "kit/Fmt.h"

namespace omx::banner {

namespace {

// A flag that was not given counts as false, so a missing field does not switch on a warning or a
// special form.
bool on(const std::optional<bool>& flag) {
    return flag.value_or(false);
}

// The sizes are compared first because this form of std::equal reads b for as long as a lasts. The
// bytes are taken as unsigned char since std::tolower is undefined for negative values other than
// EOF.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Marks that change the direction or the look of text without showing themselves.
bool invisibleFormat(char32_t c) {
    // Each of these has a two- or three-byte UTF-8 form, which is as far as visibleName decodes.
    // Adding a mark above U+FFFF here would have no effect until the four-byte case is decoded
    // there too.
    return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

std::vector<std::string> visibleNames(const std::vector<std::string>& names) {
    std::vector<std::string> shown;
    shown.reserve(names.size());
    for (const auto& name : names) {
        shown.push_back(visibleName(name));
    }
    return shown;
}

}  // namespace

std::string countPhrase(std::int64_t count) {
    return decimal(count) + " file" + (count == 1 ? "" : "s");
}

std::string namesPhrase(const std::vector<std::string>& names) {
    std::string phrase;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        if (i > 0) phrase += ", ";
        phrase += names[i];
    }
    // Five names a to e give "a, b, c and 2 more". An empty list gives an empty phrase, so callers
    // test for that before they add a separator or a line.
    if (names.size() >= 4) {
        phrase += " and " + decimal(static_cast<std::int64_t>(names.size()) - 3) + " more";
    }
    return phrase;
}

std::string visibleName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // Every mark looked for is three bytes long (U+061C is two).
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // A sequence cut off by the end of the name is copied byte by byte, which keeps the reads
        // of name[i + 1] and name[i + 2] below in range.
        if (i + length > name.size()) length = 1;
        // Stays 0 for four-byte characters. 0 is not in the list of marks, so they are copied
        // unchanged.
        char32_t c = 0;
        if (length == 2) {
            c = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3F);
        } else if (length == 3) {
            // The bytes E2 80 AE give 0x2000, 0 and 0x2E, together U+202E, which is then written
            // out as "<U+202E>".
            c = ((lead & 0x0F) << 12) | ((static_cast<unsigned char>(name[i + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(name[i + 2]) & 0x3F);
        }
        if (length > 1 && invisibleFormat(c)) {
            // The marks go up to U+FEFF, so four hex digits are enough: eight characters and the
            // terminator fit.
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
            shown += code;
        } else {
            shown.append(name.substr(i, length));
        }
        i += length;
    }
    return shown;
}

// Only a plain request from elsewhere qualifies: a schedule, a change or an approval-only question
// already concerns a time of its own.
bool canReceiveLater(const IncomingRequest& r) {
    return !on(r.fromThisDevice) && !on(r.approvalOnly) && !r.scheduleText && !r.change;
}

namespace {

// Needs r.change to be set, which describe checks before the call. Any kind other than "now" is
// treated as a moved time. The rest of the model keeps its defaults, so this form has no device
// menu, no receive-later picker and no save-to choice.
void describeChange(const IncomingRequest& r, Model& model) {
    const auto& change = *r.change;
    std::string headline;
    if (change.kind == "now") {
        headline = r.fromEmail + " wants to send these now, " +
                   (r.replacesText ? "instead of " + *r.replacesText
                                   : std::string("instead of the time you agreed"));
    } else {
        headline = r.fromEmail + " moved the send to " + r.scheduleText.value_or("a new time");
        if (r.replacesText) headline += " (it was " + *r.replacesText + ")";
    }
    model.lines.push_back({"headline", headline, Style::headline});
    std::string details = countPhrase(r.entryCount) + ", " + Fmt::bytes(r.totalBytes);
    if (!r.topLevelNames.empty()) details += ": " + namesPhrase(visibleNames(r.topLevelNames));
    model.lines.push_back({"details", details, Style::muted, 2});
    if (change.kind == "now") {
        model.buttons = {{"Receive now", true, Answer::acceptNow, ""},
                         {"Keep scheduled", false, Answer::keep, ""}};
    } else {
        model.buttons = {{"Accept new time", true, Answer::accept, ""},
                         {"Keep old time", false, Answer::keep, ""}};
    }
}

// The order of the pushes is the order of model.lines: programs, duplicates and changed content
// come before the headline, details after it. own and late are settled first because they decide
// both the texts and the buttons further down.
void describeRequest(const Input& in, Model& model) {
    const IncomingRequest& r = in.request;
    const bool own = on(r.fromThisDevice);
    const bool late = r.isLate(in.now);
    if (r.programs) {
        const auto programs = visibleNames(*r.programs);
        if (auto warning = Fmt::programsWarning(
                programs, static_cast<std::int64_t>(programs.size()), r.fromEmail, true)) {
            model.lines.push_back({"programs", *warning, Style::warnBold});
        }
    }
    if (r.alreadyHere && !r.alreadyHere->empty()) {
        model.lines.push_back(
            {"duplicates",
             "Duplicate: " + namesPhrase(visibleNames(*r.alreadyHere)) +
                 (r.alreadyHere->size() == 1 ? " is" : " are") +
                 " already in your folder. You will be asked about each one (or tick “Apply to "
                 "all” once); “Keep Both” saves the new copy under a new name.",
             Style::warn});
    }
    if (on(r.updated)) {
        model.lines.push_back(
            {"updated",
             "Updated request: they sent this again and chose this version over the earlier one",
             Style::warnBold});
    }
    if (on(r.changed)) {
        model.lines.push_back(
            {"changed", "These files have changed since you agreed to them", Style::warnBold});
    }
    const std::string size = " (" + Fmt::bytes(r.totalBytes) + ")";
    if (own) {
        model.lines.push_back({"headline",
                               "You are sending " + countPhrase(r.entryCount) + size +
                                   " to yourself. Choose which of your computers receives it.",
                               Style::headline});
    } else {
        std::string headline =
            r.fromEmail + " wants to send you " + countPhrase(r.entryCount) + size;
        if (r.scheduleText) headline += " " + *r.scheduleText;
        model.lines.push_back({"headline", headline, Style::headline});
    }
    if (on(r.approvalOnly)) {
        model.lines.push_back(
            {"approval",
             late ? "The time for this has already come. Send it now, or wait for the next window."
                  : "Say yes now: the files will arrive at that time, even if you are away.",
             Style::muted});
    }
    if (!r.topLevelNames.empty()) {
        model.lines.push_back(
            {"names", namesPhrase(visibleNames(r.topLevelNames)), Style::muted, 2});
    }
    if (in.saveTo) {
        model.lines.push_back({"saveTo", "Will save to " + *in.saveTo, Style::muted, 2, true});
    }

    model.canReceiveLater = canReceiveLater(r);
    if (own) {
        // The user's own request is answered by picking a computer from the menu, not by an accept
        // button. The one button is therefore Cancel, which declines.
        if (in.otherDevices.empty()) {
            model.noComputer = Text::noOtherComputer;
        } else {
            Menu menu{{}, 13};
            for (const auto& device : in.otherDevices) {
                menu.entries.push_back({device.name, device, false});
            }
            model.ownComputers = std::move(menu);
        }
        model.buttons = {{Text::cancel, false, Answer::decline, ""}};
    } else {
        // Once the time has come, plain Accept gives way to a choice between sending now and
        // waiting for the next window, and the “Receive on…” menu is left out.
        if (late) {
            model.buttons = {{"Send now", true, Answer::acceptNow, ""},
                             {"Wait for next window", false, Answer::acceptNext, ""}};
        } else {
            model.buttons = {{on(r.approvalOnly) ? "Accept for later" : "Accept", true,
                              Answer::accept, Text::acceptTip}};
        }
        model.buttons.push_back({"Decline", false, Answer::decline, Text::declineTip});
        if (model.canReceiveLater) {
            model.buttons.push_back({"Receive later…", false, Answer::toggleLater, ""});
        }
        if (!late) {
            Menu menu{{{Text::thisComputer, std::nullopt, false}, {"", std::nullopt, true}}, 12};
            for (const auto& device : in.otherDevices) {
                // A device is not offered the files it is sending itself. Without a fromDeviceId
                // nothing is skipped.
                if (r.fromDeviceId && device.deviceId == *r.fromDeviceId) continue;
                menu.entries.push_back({device.name, device, false});
            }
            // This computer and the divider are in the menu from the start, so a size of 2 means
            // that no other device was added and the menu would offer no real choice.
            if (menu.entries.size() > 2) model.receiveOn = std::move(menu);
        }
    }
    if (in.senderIsNew) model.addSenderLabel = "Add " + r.fromEmail + " to my address book";
    // The user's own address gets no such offer, however its letters are cased. With no hubEmail
    // the comparison is with an empty text, so a sender with an address does get it.
    if (!own && !sameIgnoringCase(r.fromEmail, in.hubEmail.value_or(""))) {
        model.alwaysAcceptLabel = "Always accept from " + r.fromEmail;
    }
    model.offersSaveTo = true;
}

}  // namespace

Model describe(const Input& input) {
    Model model;
    model.changeForm = input.request.change.has_value();
    if (model.changeForm) {
        describeChange(input.request, model);
    } else {
        describeRequest(input, model);
    }
    return model;
}

// Gives nothing once the request is late, because the switch of answers has then already happened.
std::optional<std::int64_t> nextChange(const IncomingRequest& r, std::int64_t now) {
    if (!on(r.approvalOnly) || !on(r.canChooseWhen) || !r.dueAt) return std::nullopt;
    if (r.isLate(now)) return std::nullopt;
    // dueAt can hold a fraction. When 1000.4 is cut to 1000, that is still before the due time and
    // 1001 is returned; a dueAt of exactly 1000 gives 1000.
    const std::int64_t due = clampToInt64(*r.dueAt);
    // The first whole millisecond at which the request is late.
    return static_cast<double>(due) < *r.dueAt ? due + 1 : due;
}

std::string laterText(const IncomingRequest& r) {
    return "Choose when it should be sent. It is accepted now and arrives then. " + r.fromEmail +
           " is told and can cancel it. Their computer needs to be on at that time.";
}

// With now at 1,000,000 the floor is 1,120,000, so a chosen 1,050,000 becomes 1,120,000 while
// 1,500,000 stays as it is.
double laterStartAt(double chosen, std::int64_t now) {
    return std::max(chosen, static_cast<double>(now + kLaterFloorMillis));
}

// The path comes from another computer, so its last part is shown with invisible marks spelled
// out, as in the request banner.
std::string clashHeadline(const RemoteCollision& c) {
    std::string headline = "On " + c.deviceName + ": \"" +
                           visibleName(lastPathComponent(c.relativePath)) + "\" already exists (" +
                           Fmt::bytes(c.existingSize) + " vs. " + Fmt::bytes(c.incomingSize) +
                           " incoming)";
    if (c.peer) headline += ", from " + *c.peer;
    return headline;
}

std::string clashClosing(const RemoteCollision& c) {
    return "Answer here, or on " + c.deviceName + ". \"Save Elsewhere\" is only offered there.";
}

}  // namespace omx::banner
