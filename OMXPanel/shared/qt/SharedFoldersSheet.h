#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "kit/qt/KeyedColumn.h"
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
class SharedFoldersSheet : public QWidget {
public:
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
    QWidget* buildHeader();
    QWidget* buildContent();
    void openAddForm();
    void confirmStop(const SharedFolder& folder);
    void close();
    void render();
    void syncTicker();

    // Only handed to the FromStore functions and the pairing section.
    PanelStore& store_;
    Scheduler& scheduler_;
    Dialogs& dialogs_;
    const ViewStyle& style_;
    HoverTips* tips_;
    SharedFoldersFlow flow_;
    SharedFolderRow::Context rowContext_;
    SharedFoldersInput input_;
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
