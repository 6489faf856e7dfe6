// Simple mode in the store: the first-run choice of mode, the notices that transfer changes and
// confirmed sends turn into, and accepting from the incoming-file window.
#include <algorithm>

#include "engine/Text.h"
#include "platform/Defaults.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

// Settles which mode the panel starts in and turns the course of transfers into short notices.
// Sending begins with pushSentNotice, and simpleTransition then reports each later change. For
// receiving, simpleAccept makes sure of a folder and simpleAcceptHere counts the accept per sender
// in acceptedFrom; simpleTransition reports an outcome only against such a count and uses it up.
// All notices pass through pushSimpleNotice, where the id decides what replaces what: "sent:" with
// the intent, "s:" or "r:" with the transfer.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Accepts are counted and looked up under keys made by this one function, so a sender written with
// other capitals is still found.
std::string lowerCased(std::string_view text) {
    return caseFolded(text);
}

// Looks for a trace of a folder that cannot be reached or written. The text is folded first, so
// the words in the list must be lower case: "EACCES: permission denied" matches at "eacces".
bool mentionsMissingFolder(const std::optional<std::string>& error) {
    const std::string text = lowerCased(error.value_or(""));
    for (const char* word : {"eacces", "enoent", "eperm", "permission", "no such file"}) {
        if (text.find(word) != std::string::npos) return true;
    }
    return false;
}

// The folder's own name; none for the root or no folder at all.
std::string folderName(const std::optional<std::string>& destRoot) {
    if (!destRoot || destRoot->empty()) return "";
    std::string name = lastPathComponent(*destRoot);
    return name == "/" ? "" : name;
}

}  // namespace

// Runs while the store is made: the values it finds are the initial ones, not changes to tell.
// A value of another type under the mode key counts as a choice made: the mode stays unset and
// no card is offered, as for any value there.
void PanelStore::settleSimpleModeChoice() {
    const auto initially = [](auto& published, auto value) {
        published.stage([&](auto& held) { held = value; });
    };
    initially(view_.simpleMode, defaults_.boolean(SimpleMode::kSimpleModeKey));
    // Any stored mode ends the matter here, and the choice card stays away.
    if (defaults_.has(SimpleMode::kSimpleModeKey)) return;
    // On a first start no key exists, so the need for a choice is saved and the card is offered.
    // If the user quits without choosing, the saved flag skips this block next time. Without it,
    // the build key written in the meantime would make a new user look like an earlier one.
    if (!defaults_.has(SimpleMode::kModeChoiceNeededKey)) {
        // The application ran here before simple mode was settled, so the user keeps the full
        // mode: false is saved and no question is asked.
        if (defaults_.text(SimpleMode::kBuildSeenKey)) {
            defaults_.setBoolean(SimpleMode::kSimpleModeKey, false);
            initially(view_.simpleMode, std::optional<bool>(false));
            return;
        }
        defaults_.setBoolean(SimpleMode::kModeChoiceNeededKey, true);
    }
    initially(simple_.modeChoicePending,
              defaults_.boolean(SimpleMode::kModeChoiceNeededKey).value_or(false));
}

// The user's own choice: shown and saved, with the pending flag cleared in both places so that the
// card does not return at the next start. showSimpleMode changes the shown mode alone.
void PanelStore::setSimpleMode(bool on) {
    view_.simpleMode.set(on);
    simple_.modeChoicePending.set(false);
    defaults_.setBoolean(SimpleMode::kSimpleModeKey, on);
    defaults_.setBoolean(SimpleMode::kModeChoiceNeededKey, false);
}

// Removal goes by id, so a notice that replaced another leaves with the earlier one's delay
// when that comes first.
void PanelStore::pushSimpleNotice(SimpleNotice notice) {
    // The id and the delay are taken before the notice is moved into the list; afterwards its
    // strings can no longer be relied on.
    const std::string id = notice.id;
    const Millis delay = secondsToMillis(notice.seconds);
    simple_.notices.modify([&](auto& list) {
        // A replaced notice moves to the end and counts as the newest. With a, b, c shown, a new b
        // gives a, c, b, while a new d pushes out a and leaves b, c, d.
        std::erase_if(list, [&](const SimpleNotice& n) { return n.id == id; });
        list.push_back(std::move(notice));
        while (list.size() > SimpleMode::kNoticeLimit)
            list.erase(list.begin());
    });
    std::weak_ptr<PanelStore> weak = weak_from_this();
    // Each push starts a timer and none is cancelled. If "s:1" is pushed for 8 seconds and
    // replaced after 5, the first timer removes the replacement 3 seconds later. A timer whose
    // notice has already gone finds nothing to remove.
    scheduler_.after(delay, [weak, id] {
        if (auto self = weak.lock()) self->removeSimpleNotice(id);
    });
}

void PanelStore::removeSimpleNotice(const std::string& id) {
    const auto& list = simple_.notices.get();
    // Looked up first, because modify would announce a change even if nothing were removed.
    if (std::none_of(list.begin(), list.end(), [&](const auto& n) { return n.id == id; })) return;
    simple_.notices.modify(
        [&](auto& notices) { std::erase_if(notices, [&](const auto& n) { return n.id == id; }); });
}

void PanelStore::simpleTransition(const std::shared_ptr<const Transfer>& old, const Transfer& now) {
    const std::string who = nameFor(now.peer);
    const bool oneName = now.topLevelNames.size() == 1;
    const std::string one = oneName ? now.topLevelNames.front() : std::string();
    const TransferState state = now.state.value();
    if (now.isSend()) {
        // A send seen for the first time has no earlier state to compare with and gives no notice;
        // neither does an update that leaves the state as it was.
        if (!old || old->state == now.state) return;
        const std::string id = "s:" + now.id;
        switch (state) {
            case TransferState::running:
                // insert reports whether the id is new, so a transfer that leaves the running
                // state and comes back is announced once.
                if (!simple_.announced.insert(now.id).second) return;
                pushSimpleNotice({id, who + " said yes!",
                                  "Sending " + (oneName ? quoted(one) : "your files") + " now.",
                                  8});
                return;
            case TransferState::complete:
                pushSimpleNotice(
                    {id, who + " got it!",
                     now.notReceivedTotal < 1
                         ? (oneName ? quoted(one) : "Your files") + " arrived safely."
                         : "Most of it arrived. A few items could not be sent: open the Ombrix "
                           "icon to see which.",
                     12});
                return;
            case TransferState::rejected:
                pushSimpleNotice({id, who + " passed on this one",
                                  "They chose not to take it this time. You can send it again "
                                  "whenever you like.",
                                  14});
                return;
            case TransferState::cancelled:
                // Only a cancel by the other side is news; the user knows of their own.
                if (now.cancelledBy != "them") return;
                pushSimpleNotice({id, who + " stopped the transfer",
                                  "You can send it again whenever you like.", 14});
                return;
            case TransferState::failed:
                pushSimpleNotice({id, SimpleText::failedTitle, SimpleText::failedText, 14});
                return;
            default:
                return;
        }
    }
    // Without a peer, a received transfer cannot be matched to an accept.
    if (!now.peer) return;
    const auto count = simple_.acceptedFrom.find(lowerCased(*now.peer));
    // Nothing accepted through the incoming-file window is outstanding for this sender, so the
    // transfer passes without a notice.
    if (count == simple_.acceptedFrom.end() || count->second < 1) return;
    // A repeated update with the same state must not use up a second count. A transfer without an
    // earlier state goes on, since its first update may already be its outcome.
    if (old && old->state == now.state) return;
    const std::string id = "r:" + now.id;
    switch (state) {
        case TransferState::complete: {
            // Each final state takes one from the count. After two accepts from one sender the
            // count is 2; an arrival leaves 1 and a failure 0, and later transfers from that
            // sender stay silent until the next accept.
            --count->second;
            const std::string folder = folderName(now.destRoot);
            SimpleNotice notice{
                id,
                std::string(oneName ? "Your file" : "Your files") + " from " + who + " " +
                    (oneName ? "has" : "have") + " arrived!",
                folder.empty() ? "It is saved and ready." : "It is saved in " + folder + ".", 30};
            // Tested on the path and not on the folder name: for the root the text names no
            // folder, yet the notice still offers to open it.
            if (now.destRoot && !now.destRoot->empty()) notice.openTransfer = now;
            pushSimpleNotice(std::move(notice));
            return;
        }
        case TransferState::failed:
            --count->second;
            pushSimpleNotice(
                {id, "Couldn't save the file from " + who,
                 mentionsMissingFolder(now.error)
                     ? "The folder for received files isn't available right now (a drive that "
                       "isn't plugged in?). Choose another folder in the settings menu (Set "
                       "destination folder), then ask them to send it again."
                     : "Nothing was lost. Ask them to send it again.",
                 20});
            return;
        case TransferState::cancelled:
        case TransferState::rejected:
            // Used up without a notice, so that an accept that came to nothing does not make a
            // later transfer look awaited.
            --count->second;
            return;
        default:
            return;
    }
}

// One recipient is named, two are joined by "and", and three become "3 people". A contact without
// a label, or with an empty one, goes by e-mail. The id comes from the intent, so that sentFailed
// can replace this notice.
void PanelStore::pushSentNotice(const SendIntent& intent, const std::vector<Contact>& recipients) {
    std::vector<std::string> names;
    for (const auto& contact : recipients) {
        names.push_back(contact.label && !contact.label->empty() ? *contact.label : contact.email);
    }
    std::string who;
    if (names.size() == 1) {
        who = names[0];
    } else if (names.size() == 2) {
        who = names[0] + " and " + names[1];
    } else {
        who = decimal(static_cast<std::int64_t>(names.size())) + " people";
    }
    const auto& items = intent.summary.items;
    const std::string what = items.size() == 1 ? quoted(items[0].name) : "your files";
    pushSimpleNotice(
        {"sent:" + intent.id, SimpleText::sentTitle,
         "We asked " + who + " to accept " + what + ". We'll let you know as soon as they answer.",
         10});
}

// "Sent!" shows before the engine answers; a refusal takes its place, so the user does not
// believe a send went that never did.
void PanelStore::sentFailed(const std::string& intentId, const std::string& message) {
    pushSimpleNotice({"sent:" + intentId, SimpleText::failedTitle, message, 14});
}

// True for a plain request to receive files. A flag that is absent counts as not set, while a
// change or a schedule text rules the request out by merely being there.
bool PanelStore::simpleReceivable(const IncomingRequest& request) const {
    return !request.approvalOnly.value_or(false) && !request.change &&
           !request.changed.value_or(false) && !request.fromThisDevice.value_or(false) &&
           !request.scheduleText;
}

void PanelStore::simpleAccept(const IncomingRequest& request) {
    if (destFolderUsable()) {
        simpleAcceptHere(request);
        return;
    }
    // The folder in use is the chosen one, or the default when none is chosen. The reference is
    // read only to build the message, before the picker can change either value.
    const std::string& inUse = requests_.destFolder.get().empty()
                                   ? requests_.defaultDestFolder.get()
                                   : requests_.destFolder.get();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder("The folder for received files (" + inUse +
                       ") isn't available right now, maybe a drive that isn't plugged in. Please "
                       "choose a folder to keep this file in.",
                   [weak, request](std::optional<std::string> picked) {
                       auto self = weak.lock();
                       // Cancelling the picker leaves the request unanswered, so it can still be
                       // accepted later.
                       if (!self || !picked) return;
                       // The choice is recorded before the accept, because simpleAcceptHere asks
                       // about the folder again through ensureDestFolderChosen.
                       self->requests_.destRootConfigured.set(true);
                       self->setDestFolder(*picked);
                       self->simpleAcceptHere(request);
                   });
}

// A request answered elsewhere while a picker was open is left alone. Without a receive folder
// yet, it is asked for here rather than inside accept, so that the accept that follows is
// counted and its arrival announced.
void PanelStore::simpleAcceptHere(const IncomingRequest& request) {
    if (!stillIncoming(request.requestId)) return;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    ensureDestFolderChosen([weak, request](bool chosen) {
        auto self = weak.lock();
        // Checked a second time because the question about the folder may stay open for long, and
        // the request can be answered elsewhere meanwhile.
        if (!self || !chosen || !self->stillIncoming(request.requestId)) return;
        self->accept(request, std::nullopt);
        // A request that is still incoming after accept did not go through. Counting it would
        // leave an accept without an outcome, to be matched by some later transfer.
        if (self->stillIncoming(request.requestId)) return;
        ++self->simple_.acceptedFrom[lowerCased(request.fromEmail)];
    });
}

// Changes the shown mode without saving it, so the next start reads the stored value again. No
// value stands for a mode not chosen yet.
void PanelStore::showSimpleMode(std::optional<bool> on) {
    view_.simpleMode.set(on);
}

void PanelStore::setModeChoicePending(bool pending) {
    simple_.modeChoicePending.set(pending);
}

// Takes the place of the whole set, so the caller must include the ids that are to stay dismissed.
void PanelStore::setSimpleDismissedIds(std::set<std::string> ids) {
    simple_.dismissedIds.set(std::move(ids));
}

}  // namespace omx
