#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/SharedStatus.h"
#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/RoundedBox.h"
#include "platform/Scheduler.h"
#include "shared/SharedFoldersFlow.h"
#include "shared/SharedFoldersModel.h"
#include "shared/SharedFoldersPort.h"

class QVBoxLayout;

namespace omx {

class AccentButton;
class CurrentSecretField;
class ElidedLabel;
class HoverTips;
class NewSecretFields;
class PressButton;
class TextLabel;
class ViewStyle;

// One shared folder: its state, its lock-outs and the requests to unlock it, the change form
// while it is open here, and its actions.
class SharedFolderRow : public RoundedBox {
public:
    // What the rows of one sheet share; the sheet keeps it for as long as its rows.
    struct Context {
        SharedFoldersFlow& flow;
        Scheduler& scheduler;
        const ViewStyle& style;
        HoverTips* tips;
        // Milliseconds since the shown status was applied.
        std::function<std::int64_t()> elapsed;
        // The row changed the flow's forms: the sheet draws them again.
        std::function<void()> formChanged;
        // "Stop sharing": the sheet asks first.
        std::function<void(const SharedFolder&)> stop;
    };

    SharedFolderRow(const Context& context, const SharedFolder& folder,
                    const SharedFoldersInput& input, QWidget* parent = nullptr);

    void setFolder(const SharedFolder& folder, const SharedFoldersInput& input);
    const SharedFolder& folder() const { return folder_; }
    // Redraws the countdowns only; elapsed: ms since the shown status was applied.
    void tick(std::int64_t elapsed);

    AccentButton* lockButton() const { return lock_; }
    AccentButton* changeButton() const { return change_; }
    PressButton* stopButton() const { return stop_; }
    TextLabel* statusText() const { return status_; }
    TextLabel* resetHint() const { return details_ ? details_->resetHint : nullptr; }
    // The lock-out lines' texts and their Reset buttons, in order.
    std::vector<TextLabel*> lockoutTexts() const;
    std::vector<AccentButton*> resetButtons() const;
    // The unlock requests' boxes' Unlock and Not now, in order.
    std::vector<AccentButton*> unlockButtons() const;
    std::vector<AccentButton*> notNowButtons() const;
    std::vector<TextLabel*> requestTexts() const;
    // The change form's parts; none while it is closed here.
    QWidget* changeForm() const { return changeView_.get(); }
    CurrentSecretField* currentSecret() const {
        return changeView_ ? changeView_->current : nullptr;
    }
    NewSecretFields* newSecret() const { return changeView_ ? changeView_->secret : nullptr; }
    TextLabel* changeError() const { return changeView_ ? changeView_->error : nullptr; }
    AccentButton* saveButton() const { return changeView_ ? changeView_->save : nullptr; }
    AccentButton* changeCancelButton() const { return changeView_ ? changeView_->cancel : nullptr; }

private:
    // The lock-outs, the reset hint and the unlock requests, built anew when they change.
    struct Details : public QWidget {
        struct Lockout {
            LockedDevice device;
            std::string scope;
            TextLabel* text;
            AccentButton* reset;
        };
        std::vector<Lockout> lockouts;
        TextLabel* resetHint = nullptr;
        std::vector<TextLabel*> requestTexts;
        std::vector<AccentButton*> unlocks;
        std::vector<AccentButton*> notNows;
    };
    // The form that changes the secret, built afresh each time it opens here.
    struct ChangeView : public RoundedBox {
        explicit ChangeView(const ViewStyle& style);
        CurrentSecretField* current;
        NewSecretFields* secret;
        TextLabel* error;
        AccentButton* save;
        AccentButton* cancel;
    };

    void rebuildDetails();
    void syncChangeForm();

    const Context& context_;
    const ViewStyle& style_;
    SharedFolder folder_;
    FolderRowModel model_;
    ElidedLabel* name_;
    TextLabel* kind_;
    ElidedLabel* root_;
    TextLabel* status_;
    QVBoxLayout* detailsSlot_;
    ReplaceableChild<Details> details_;
    QVBoxLayout* formSlot_;
    ReplaceableChild<ChangeView> changeView_;
    AccentButton* lock_;
    AccentButton* change_;
    PressButton* stop_;
};

}  // namespace omx
