#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "kit/qt/CardFrame.h"
#include "kit/qt/PopoverFrame.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "panel/RowQuestions.h"
#include "panel/qt/PanelContext.h"
#include "platform/Scheduler.h"
#include "store/Transfers.h"

class QHBoxLayout;
class QVBoxLayout;

namespace omx {

class CheckToggle;
class ClashList;
class CopyTextButton;
class Pasteboard;
class PressButton;

// The questions a transfer asks under its row. Each takes the transfer as it was last drawn
// for its actions, and changes nothing locally: the engine's next report changes or removes it.

// A file of the transfer already exists here: keep both, overwrite, save elsewhere or decline,
// for this clash or for all of them.
class CollisionPrompt : public CardFrame {
public:
    CollisionPrompt(PanelContext& context, const ViewStyle& style, TransferRef t,
                    QWidget* parent = nullptr);
    void setTransfer(TransferRef t);

    bool applyAll() const { return applyAll_; }
    void setApplyAll(bool on);
    AccentButton* button(const std::string& label) const;
    CheckToggle* applyAllToggle() const { return toggle_; }
    ClashList* clashList() const { return list_; }
    std::string headline() const;

private:
    void answer(const std::string& decision);
    void rebuildList();

    PanelContext& context_;
    const ViewStyle& style_;
    TransferRef t_;
    bool applyAll_ = false;
    TextLabel* headline_;
    CheckToggle* toggle_;
    QVBoxLayout* listSlot_;
    ClashList* list_ = nullptr;
    CollisionFace face_;
};

// Nowhere to write: the target drive is missing, this computer is full, or the folder is.
class SpacePrompt : public CardFrame {
public:
    SpacePrompt(PanelContext& context, const ViewStyle& style, TransferRef t,
                QWidget* parent = nullptr);
    void setTransfer(TransferRef t);

    const SpaceFace& face() const { return face_; }
    TextLabel* textLabel() const { return text_; }
    AccentButton* folderButton() const { return folder_; }
    AccentButton* retryButton() const { return retry_; }
    AccentButton* abortButton() const { return abort_; }

private:
    PanelContext& context_;
    TransferRef t_;
    SpaceFace face_;
    TextLabel* text_;
    AccentButton* folder_;
    AccentButton* retry_;
    AccentButton* abort_;
};

// A send whose files are on a drive that was unplugged.
class MissingDrivePrompt : public CardFrame {
public:
    MissingDrivePrompt(PanelContext& context, const ViewStyle& style, TransferRef t,
                       QWidget* parent = nullptr);
    void setTransfer(TransferRef t);

    std::string text() const;
    AccentButton* abortButton() const { return abort_; }

private:
    TransferRef t_;
    TextLabel* text_;
    AccentButton* abort_;
};

// The invitation for a recipient without an account: the prepared e-mail and the ways to send
// it, or the line that says it was sent.
class InviteButtons : public QWidget {
public:
    InviteButtons(PanelContext& context, const ViewStyle& style, QWidget* parent = nullptr);
    ~InviteButtons() override;
    void set(TransferRef t, const std::optional<std::string>& sender);

    const InviteHelpFace& face() const { return face_; }
    AccentButton* emailButton() const { return email_; }
    CopyTextButton* copyButton() const { return copy_; }
    AccentButton* hubButton() const { return hub_; }
    AccentButton* sentButton() const { return sent_; }
    TextLabel* line() const { return line_; }
    TextLabel* copiedLine() const { return copied_; }
    TextLabel* hint() const { return hint_; }

private:
    PanelContext& context_;
    const ViewStyle& style_;
    TransferRef t_;
    InviteHelpFace face_;
    std::unique_ptr<Pasteboard> clipboard_;
    TextLabel* line_;
    QWidget* full_;
    TextLabel* to_;
    TextLabel* subject_;
    TextLabel* body_;
    TextLabel* copied_;
    AccentButton* email_;
    CopyTextButton* copy_;
    AccentButton* hub_;
    AccentButton* sent_;
    TextLabel* hint_;
};

// The change section under a row: the open request to send at another time, by either side,
// the note about it, and the invitation help. It hides itself when it has nothing to show.
class ChangeCard : public QWidget {
public:
    ChangeCard(PanelContext& context, const ViewStyle& style, QWidget* parent = nullptr);
    void set(TransferRef t, const std::string& otherName);

    const ChangeFace& face() const { return face_; }
    TextLabel* mineText() const { return mine_; }
    AccentButton* takeBackButton() const { return takeBack_; }
    CardFrame* theirsCard() const { return theirs_; }
    AccentButton* sendNowButton() const { return sendNow_; }
    AccentButton* keepButton() const { return keep_; }
    TextLabel* note() const { return note_; }
    InviteButtons* invite() const { return invite_; }

private:
    PanelContext& context_;
    TransferRef t_;
    ChangeFace face_;
    QWidget* mineRow_;
    TextLabel* mine_;
    AccentButton* takeBack_;
    CardFrame* theirs_;
    TextLabel* theirsTitle_;
    AccentButton* sendNow_;
    AccentButton* keep_;
    TextLabel* note_;
    InviteButtons* invite_;
};

// "Expires in DD:HH:MM", redrawn every 20 s from when it is built; a click opens a popover
// below it that offers to extend the deadline by 7 days.
class ExpiryButton : public QWidget {
public:
    static constexpr Millis kRedraw{20000};

    ExpiryButton(const ViewStyle& style, Scheduler& scheduler, QWidget* parent = nullptr);
    ~ExpiryButton() override;
    void set(double answerBy, const std::string& otherName, std::function<void()> extend);

    static std::string text(double answerBy, std::int64_t now) { return expiryText(answerBy, now); }

    std::string label() const;
    PressButton* button() const { return button_; }
    bool isOpen() const { return static_cast<bool>(popover_); }
    PopoverFrame* popover() const { return popover_; }
    AccentButton* extendButton() const { return extend_; }
    TextLabel* popoverBody() const { return body_; }
    void open();

private:
    void redraw();

    const ViewStyle& style_;
    Scheduler& scheduler_;
    TimerHandle timer_;
    double answerBy_ = 0;
    std::string otherName_;
    std::function<void()> extendAction_;
    std::int64_t drawnAt_ = 0;
    PressButton* button_;
    TextLabel* text_;
    QPointer<PopoverFrame> popover_;
    QPointer<TextLabel> title_;
    QPointer<TextLabel> body_;
    QPointer<AccentButton> extend_;
};

}  // namespace omx
