#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/SendIntent.h"
#include "kit/qt/KeyedColumn.h"
#include "kit/qt/SheetFrame.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Scheduler.h"
#include "platform/Subscription.h"
#include "send/SheetFlow.h"
#include "send/qt/AddPersonForm.h"

class QScrollArea;
class QVBoxLayout;

namespace omx {

class AccentButton;
class ContactRow;
class DuplicateCard;
class HiddenCard;
class InviteSection;
class WhenSection;
class PanelStore;
class Pasteboard;
class PressButton;
class Scheduler;
class SegmentedPicker;
class SummaryBox;
class TextField;
class TextLabel;

// What the send sheet is built with besides the store.
struct SheetSetting {
    // The service's invitation sender address; none leaves out what names it.
    std::optional<std::string> inviteSender;
    // For the invitation's copy button; none leaves the button out.
    Pasteboard* pasteboard = nullptr;
};

// The send sheet for one claimed intent: to whom, when, with which priority and note the files
// go. The panel builds a fresh one for each new active intent.
class RequestorSheet : public SheetFrame {
public:
    RequestorSheet(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                   SendIntent intent, SheetSetting setting = {}, QWidget* parent = nullptr);
    ~RequestorSheet() override;

    // Today at hour:minute:00 in the user's calendar (ms since 1970).
    static double time(int hour, int minute, std::int64_t now);
    // "HH:MM" of an instant.
    static std::string hhmmText(double ms);

    const SheetFlow& flow() const { return *flow_; }
    void refresh();
    // Off for pictures and tests: the scroll to the later message takes its end at once.
    void setAnimated(bool animated) { animated_ = animated; }

    // For tests and pictures.
    SummaryBox* summary() const { return summary_; }
    TextLabel* hint() const { return hint_; }
    ContactRow* row(const std::string& contactId) const;
    AccentButton* addPersonButton() const { return addPerson_; }
    AddPersonForm* addForm() const { return addForm_; }
    TextField* emailField() const;
    TextField* nameField() const;
    TextLabel* addError() const;
    AccentButton* addButton() const;
    AccentButton* addCancelButton() const;
    SegmentedPicker* whenPicker() const;
    WhenSection* whenSection() const { return when_; }
    InviteSection* inviteSection() const { return invite_; }
    SegmentedPicker* priorityPicker() const { return priority_; }
    TextField* noteField() const { return note_; }
    HiddenCard* hiddenCard() const { return hiddenCard_; }
    DuplicateCard* duplicateCard() const { return duplicateCard_; }
    AccentButton* cancelButton() const { return cancel_; }
    AccentButton* sendButton() const { return send_; }
    QScrollArea* scrollArea() const { return scroll(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildContent();
    QWidget* buildAddForm();
    QWidget* buildFooter();
    // Shows what the flow and the application state hold.
    void render();
    // The cards outside the scroll area take the height their wrapped text needs.
    void fitCards();
    // Scrolls so that the later message stands at the bottom of the visible area.
    void scrollToProblem();
    // While Later is chosen, once a second: a time that passes turns into the past message.
    void tickWhileLater();

    PanelStore& store_;
    Scheduler& scheduler_;
    SheetSetting setting_;
    bool animated_ = true;
    std::unique_ptr<SheetFlow> flow_;

    SummaryBox* summary_ = nullptr;
    TextLabel* hint_ = nullptr;
    std::unique_ptr<KeyedColumn<ContactRow>> rows_;
    AccentButton* addPerson_ = nullptr;
    AddPersonForm* addForm_ = nullptr;
    InviteSection* invite_ = nullptr;
    WhenSection* when_ = nullptr;
    std::optional<std::string> shownProblem_;
    TimerHandle tick_;
    SegmentedPicker* priority_ = nullptr;
    TextField* note_ = nullptr;
    HiddenCard* hiddenCard_ = nullptr;
    DuplicateCard* duplicateCard_ = nullptr;
    AccentButton* cancel_ = nullptr;
    AccentButton* send_ = nullptr;
    Subscription changes_;
};

}  // namespace omx
