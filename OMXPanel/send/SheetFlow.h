#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/SendIntent.h"
#include "send/AddPersonFlow.h"
#include "send/SheetPort.h"
#include "send/TimeOfDay.h"

namespace omx {

enum class WhenMode { now, later };

// The send sheet's own state for one intent: what the user chose and typed. A new intent gets
// a fresh one.
struct SheetState {
    std::set<std::string> selected;  // Contact ids
    std::string priority = "default";
    bool separately = false;
    std::string note;
    WhenMode whenMode = WhenMode::now;
    double laterDay = 0;
    std::string laterTimeText;
    bool useWindow = false;
    TimeOfDay::HourMinute windowStart{23, 0};
    TimeOfDay::HourMinute windowEnd{7, 0};
};

// The send sheet's behaviour, without widgets: the view shows what this holds and forwards the
// user's actions here; what reaches the store goes through the actions.
class SheetFlow {
public:
    static constexpr std::int64_t kLaterOffsetMs = 10 * 60 * 1000;

    // clock: now in ms since 1970; a later send is checked against it whenever asked.
    SheetFlow(SendIntent intent, SheetActions actions, std::function<std::int64_t()> clock);
    // A clock that stands still at now.
    SheetFlow(SendIntent intent, SheetActions actions, std::int64_t now);
    ~SheetFlow();
    SheetFlow(const SheetFlow&) = delete;
    SheetFlow& operator=(const SheetFlow&) = delete;

    // Told after a reply changed the state, so that the view draws it.
    std::function<void()> changed;
    // Told when "Add" met an address already in the book: the view focuses the e-mail field
    // and, on the next turn, selects its text.
    std::function<void()> duplicateAddress;

    const SendIntent& intent() const { return intent_; }
    const SheetState& state() const { return state_; }
    // The add form's state.
    const AddPersonState& person() const { return person_.state(); }
    const SheetInput& input() const { return input_; }

    // The sheet came on screen: the selection is emptied and the pre-selection runs.
    void shown(const SheetInput& input);
    // The application state changed; new contacts run the pre-selection again.
    void update(const SheetInput& input);

    bool pendingPersonValid() const;
    // The instant of a later send; none when the typed time cannot be read.
    std::optional<double> laterDate() const;
    // None for now; else "startAt" for a readable later time and "window" when it is on.
    std::optional<nlohmann::json> scheduleDict() const;
    // Read at the clock of the moment: a time that passed blocks Send.
    std::optional<std::string> laterProblem() const;
    std::string sendTitle() const;
    bool sendEnabled() const;

    void toggle(const std::string& contactId);
    void remove(const Contact& contact);
    void setPriority(const std::string& word);
    void setNote(const std::string& note);
    void openAddForm();
    void cancelAddForm();
    void setNewEmail(const std::string& email);
    void setNewName(const std::string& name) { person_.setName(name); }
    void addPressed();
    void sendTapped();
    void cancel();

    // Choosing Later sets the day and time to ten minutes from now, every time.
    void setWhenMode(WhenMode mode);
    void resetLater();
    // day: any instant of the chosen local day.
    void setLaterDay(double day);
    void setLaterTimeText(const std::string& text) { state_.laterTimeText = text; }
    void setUseWindow(bool on) { state_.useWindow = on; }
    void setWindowStart(TimeOfDay::HourMinute at) { state_.windowStart = at; }
    void setWindowEnd(TimeOfDay::HourMinute at) { state_.windowEnd = at; }
    void setInviteMode(InviteMode mode);

    void setIncludeHidden(bool included);
    void answerDuplicate(const std::string& answer);
    void back();

private:
    void preselect();
    void go(const std::set<std::string>& ids);
    void confirm(const std::vector<Contact>& recipients);
    void tell();
    // The invitation is asked for when its section appears and when the address or the note
    // changes while it shows.
    void previewAfter(bool wasValid, bool changed);

    std::function<std::int64_t()> clock_;
    SendIntent intent_;
    SheetActions actions_;
    SheetState state_;
    AddPersonFlow person_;
    SheetInput input_;
    // Replies hold this weakly and do nothing once the sheet is gone.
    std::shared_ptr<SheetFlow*> self_;
};

}  // namespace omx
