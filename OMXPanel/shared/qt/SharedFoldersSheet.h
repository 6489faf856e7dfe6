#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "engine/SharedStatus.h"
#include "kit/qt/KeyedColumn.h"
#include "platform/Scheduler.h"
#include "platform/Subscription.h"
#include "shared/SharedFoldersModel.h"

class QScrollArea;
class QVBoxLayout;

namespace omx {

class AccentButton;
class CheckToggle;
class ComputersSection;
class CurrentSecretField;
class Dialogs;
class ElidedLabel;
class HoverTips;
class NewSecretFields;
class PanelStore;
class PressButton;
class SharedFoldersSheet;
class TextField;
class TextLabel;
class ViewStyle;

// One shared folder: its state, its lock-outs and the requests to unlock it, the change form
// while it is open here, and its actions.
class SharedFolderRow : public QWidget {
public:
    SharedFolderRow(SharedFoldersSheet& sheet, const SharedFolder& folder,
                    QWidget* parent = nullptr);

    void setFolder(const SharedFolder& folder);
    const SharedFolder& folder() const { return folder_; }
    // Redraws the countdowns only.
    void tick();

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

    SharedFoldersSheet& sheet_;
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

    friend class SharedFoldersSheet;
};

// The folders this computer shares, each behind a PIN or password: sharing a new one, locking
// and unlocking, changing the secret, stopping, the computers locked out after wrong tries, the
// requests to unlock, the lock-all option, and the pairing section at its foot. The panel
// builds a fresh one each time it slides it in.
class SharedFoldersSheet : public QWidget {
public:
    SharedFoldersSheet(PanelStore& store, Scheduler& scheduler, Dialogs& dialogs,
                       const ViewStyle& style, HoverTips* tips, QWidget* parent = nullptr);
    ~SharedFoldersSheet() override;

    void refresh();

    PanelStore& store() const { return store_; }
    Scheduler& scheduler() const { return scheduler_; }
    const ViewStyle& style() const { return style_; }
    const AddShareForm& addForm() const { return add_; }
    const ChangeSecretForm& changeForm() const { return change_; }
    // Milliseconds since the shown status was applied.
    std::int64_t elapsed() const;

    // For tests and pictures.
    PressButton* closeButton() const { return close_; }
    TextLabel* emptyText() const { return empty_; }
    SharedFolderRow* row(const std::string& id) const { return rows_->find(id); }
    AccentButton* shareButton() const { return startAdd_; }
    QWidget* addFormView() const { return addView_; }
    TextField* nameField() const { return name_; }
    ElidedLabel* pathLabel() const { return path_; }
    NewSecretFields* addSecret() const { return addSecret_; }
    TextLabel* addError() const { return addError_; }
    AccentButton* submitButton() const { return submit_; }
    AccentButton* addCancelButton() const { return addCancel_; }
    CheckToggle* lockAllToggle() const { return lockAll_; }
    ComputersSection* computers() const { return computers_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class SharedFolderRow;

    QWidget* buildHeader();
    QWidget* buildContent();
    void startAdd();
    void openAddForm();
    void submitAdd();
    void toggleChange(const SharedFolder& folder);
    void submitChange();
    void confirmStop(const SharedFolder& folder);
    void close();
    void render();
    void syncTicker();

    PanelStore& store_;
    Scheduler& scheduler_;
    Dialogs& dialogs_;
    const ViewStyle& style_;
    HoverTips* tips_;
    AddShareForm add_;
    ChangeSecretForm change_;
    TimerHandle ticker_;
    Subscription changes_;

    PressButton* close_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* content_;
    TextLabel* empty_;
    std::unique_ptr<KeyedColumn<SharedFolderRow>> rows_;
    AccentButton* startAdd_;
    QVBoxLayout* addSlot_;
    QWidget* addView_ = nullptr;
    ElidedLabel* path_ = nullptr;
    TextField* name_ = nullptr;
    NewSecretFields* addSecret_ = nullptr;
    TextLabel* addError_ = nullptr;
    AccentButton* submit_ = nullptr;
    AccentButton* addCancel_ = nullptr;
    CheckToggle* lockAll_;
    ComputersSection* computers_;
};

}  // namespace omx
