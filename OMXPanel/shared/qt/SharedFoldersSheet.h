#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "kit/qt/KeyedColumn.h"
#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/SheetFrame.h"
#include "platform/Scheduler.h"
#include "platform/Subscription.h"
#include "shared/SharedFoldersFlow.h"
#include "shared/SharedFoldersModel.h"
#include "shared/SharedFoldersPort.h"
#include "shared/qt/SharedFolderRow.h"

class QScrollArea;
class QVBoxLayout;

namespace omx {

class AccentButton;
class CheckToggle;
class ComputersSection;
class Dialogs;
class ElidedLabel;
class HoverTips;
class NewSecretFields;
class PanelStore;
class PressButton;
class TextField;
class TextLabel;
class ViewStyle;

// The folders this computer shares, each behind a PIN or password: sharing a new one, locking
// and unlocking, changing the secret, stopping, the computers locked out after wrong tries, the
// requests to unlock, the lock-all option, and the pairing section at its foot. The panel
// builds a fresh one each time it slides it in.
class SharedFoldersSheet : public SheetFrame {
public:
    // The form that shares a picked folder, built afresh for each pick.
    struct AddView : public RoundedBox {
        explicit AddView(const ViewStyle& style);
        ElidedLabel* path;
        TextField* name;
        NewSecretFields* secret = nullptr;
        TextLabel* error;
        AccentButton* submit;
        AccentButton* cancel;
    };

    SharedFoldersSheet(PanelStore& store, Scheduler& scheduler, Dialogs& dialogs,
                       const ViewStyle& style, HoverTips* tips, QWidget* parent = nullptr);
    ~SharedFoldersSheet() override;

    void refresh();

    Scheduler& scheduler() const { return scheduler_; }
    const ViewStyle& style() const { return style_; }
    const AddShareForm& addForm() const { return flow_.addForm(); }
    const ChangeSecretForm& changeForm() const { return flow_.changeForm(); }
    // Milliseconds since the shown status was applied.
    std::int64_t elapsed() const;

    // For tests and pictures.
    PressButton* closeButton() const { return SheetFrame::closeButton(); }
    TextLabel* emptyText() const { return empty_; }
    SharedFolderRow* row(const std::string& id) const { return rows_->find(id); }
    AccentButton* shareButton() const { return startAdd_; }
    // The add form's parts; none while it is closed.
    QWidget* addFormView() const { return addView_.get(); }
    TextField* nameField() const { return addView_ ? addView_->name : nullptr; }
    ElidedLabel* pathLabel() const { return addView_ ? addView_->path : nullptr; }
    NewSecretFields* addSecret() const { return addView_ ? addView_->secret : nullptr; }
    TextLabel* addError() const { return addView_ ? addView_->error : nullptr; }
    AccentButton* submitButton() const { return addView_ ? addView_->submit : nullptr; }
    AccentButton* addCancelButton() const { return addView_ ? addView_->cancel : nullptr; }
    CheckToggle* lockAllToggle() const { return lockAll_; }
    ComputersSection* computers() const { return computers_; }
    QScrollArea* scrollArea() const { return scroll(); }

private:
    void buildContent();
    void openAddForm();
    void confirmStop(const SharedFolder& folder);
    void close();
    void render();
    void syncTicker();

    // Only handed to the FromStore functions and the pairing section.
    PanelStore& store_;
    Scheduler& scheduler_;
    Dialogs& dialogs_;
    HoverTips* tips_;
    SharedFoldersFlow flow_;
    SharedFolderRow::Context rowContext_;
    SharedFoldersInput input_;
    TimerHandle ticker_;
    Subscription changes_;

    QVBoxLayout* content_;
    TextLabel* empty_;
    std::unique_ptr<KeyedColumn<SharedFolderRow>> rows_;
    AccentButton* startAdd_;
    QVBoxLayout* addSlot_;
    ReplaceableChild<AddView> addView_;
    CheckToggle* lockAll_;
    ComputersSection* computers_;
};

}  // namespace omx
