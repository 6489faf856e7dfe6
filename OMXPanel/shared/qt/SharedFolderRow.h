#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/SharedStatus.h"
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
class SharedFolderRow : public QWidget {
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
    TextLabel* resetHint() const { return resetHint_; }
    // The lock-out lines' texts and their Reset buttons, in order.
    std::vector<TextLabel*> lockoutTexts() const;
    std::vector<AccentButton*> resetButtons() const;
    // The unlock requests' boxes' Unlock and Not now, in order.
    std::vector<AccentButton*> unlockButtons() const;
    std::vector<AccentButton*> notNowButtons() const;
    std::vector<TextLabel*> requestTexts() const;
    QWidget* changeForm() const { return changeForm_; }
    CurrentSecretField* currentSecret() const { return current_; }
    NewSecretFields* newSecret() const { return newSecret_; }
    TextLabel* changeError() const { return changeError_; }
    AccentButton* saveButton() const { return save_; }
    AccentButton* changeCancelButton() const { return changeCancel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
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
    QVBoxLayout* details_;
    QWidget* detailsHolder_ = nullptr;
    struct Lockout {
        LockedDevice device;
        std::string scope;
        TextLabel* text;
        AccentButton* reset;
    };
    std::vector<Lockout> lockouts_;
    TextLabel* resetHint_ = nullptr;
    std::vector<TextLabel*> requestTexts_;
    std::vector<AccentButton*> unlocks_;
    std::vector<AccentButton*> notNows_;
    QVBoxLayout* formSlot_;
    QWidget* changeForm_ = nullptr;
    CurrentSecretField* current_ = nullptr;
    NewSecretFields* newSecret_ = nullptr;
    TextLabel* changeError_ = nullptr;
    AccentButton* save_ = nullptr;
    AccentButton* changeCancel_ = nullptr;
    AccentButton* lock_;
    AccentButton* change_;
    PressButton* stop_;
};

}  // namespace omx
