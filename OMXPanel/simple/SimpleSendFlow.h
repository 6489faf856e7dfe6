#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "send/AddPersonFlow.h"
#include "simple/SimpleSendPort.h"

namespace omx {

// The simple send window's behaviour, without widgets: the ticked people, the add form and the
// person it added last. A send from here goes at once, with the default priority, as one send
// and without a note.
class SimpleSendFlow {
public:
    explicit SimpleSendFlow(SimpleSendActions actions);
    ~SimpleSendFlow();
    SimpleSendFlow(const SimpleSendFlow&) = delete;
    SimpleSendFlow& operator=(const SimpleSendFlow&) = delete;

    // Told after a reply changed the state, so that the view draws it.
    std::function<void()> changed;

    const SimpleSendInput& input() const { return input_; }
    const std::set<std::string>& selected() const { return selected_; }
    const AddPersonState& person() const { return person_.state(); }
    // The person last added through the form, invited with the send that goes to them.
    const std::optional<std::string>& invitedEmail() const { return invitedEmail_; }

    // The window came on screen: the selection starts again for the intent in front.
    void cameOnScreen(const SimpleSendInput& input);
    // The application state changed: another intent in front starts the selection again, new
    // contacts run the pre-selection.
    void update(const SimpleSendInput& input);

    // The ticked contacts still in the address book, in its order.
    std::vector<Contact> chosen() const;
    bool sendShown() const { return !chosen().empty(); }
    bool sendEnabled() const { return !person_.state().busy; }
    std::string sendTitle() const;
    // None without an intent.
    std::optional<std::string> summary() const;
    bool emptyBookShown() const { return input_.contacts.empty() && !person_.state().open; }

    void toggle(const std::string& contactId);
    // The round plus.
    void togglePlus() { person_.toggle(); }
    void cancelAdd() { person_.cancel(); }
    void setNewEmail(const std::string& email) { person_.setEmail(email); }
    void setNewName(const std::string& name) { person_.setName(name); }
    // An address already in the book ticks that person; the engine is not asked.
    void addPressed();
    void send();
    void setInviteMode(InviteMode mode);
    void answerDuplicate(const std::string& answer);
    // Leaves the duplicate question without sending; Send can be pressed again.
    void back();

private:
    void preselect();
    void tell();

    SimpleSendActions actions_;
    SimpleSendInput input_;
    std::optional<std::string> intentId_;
    std::set<std::string> selected_;
    AddPersonFlow person_;
    std::optional<std::string> invitedEmail_;
    // Replies hold this weakly and do nothing once the window is gone.
    std::shared_ptr<SimpleSendFlow*> self_;
};

}  // namespace omx
