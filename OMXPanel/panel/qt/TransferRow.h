#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "kit/qt/KeyedColumn.h"
#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/ViewStyle.h"
#include "panel/TransferFromStore.h"
#include "panel/TransferRowModel.h"
#include "panel/qt/PanelContext.h"

class QAbstractButton;
class QCheckBox;
class QDateTimeEdit;

class QTimeEdit;
class QVBoxLayout;

namespace omx {

class AccentButton;
class ChangeCard;
class Chip;
class CollisionPrompt;
class ExpiryButton;
class MissingDrivePrompt;
class SpacePrompt;
class ElidedLabel;
class HoverTips;
class PressButton;
class ProgressBar;
class SymbolIcon;
class TextLabel;
class WaitingDots;

// One labelled value of the details: a caption over selectable text.
class DetailField : public QWidget {
public:
    DetailField(const ViewStyle& style, QWidget* parent = nullptr);
    void set(const DetailFieldText& field);
    std::string value() const;

private:
    TextLabel* key_;
    TextLabel* value_;
};

// Everything the engine reports about a transfer, under its row.
class TransferDetails : public RoundedBox {
public:
    TransferDetails(const ViewStyle& style, QWidget* parent = nullptr);
    // finder: the action of "Show in Folder", shown when given.
    void refresh(const std::vector<DetailFieldText>& fields, std::function<void()> finder);
    const std::vector<DetailFieldText>& fields() const { return fields_; }
    AccentButton* finderButton() const { return finder_; }

private:
    std::unique_ptr<KeyedColumn<DetailField>> column_;
    std::vector<DetailFieldText> fields_;
    AccentButton* finder_;
};

// The capsule that shows the transfer's priority and opens the menu that changes it; a button,
// so that the keyboard and the accessibility press open the menu as a click does.
class PriorityPill : public QAbstractButton {
public:
    PriorityPill(const ViewStyle& style, QWidget* parent = nullptr);
    void set(const std::string& text, bool high);
    std::string text() const { return text_; }
    std::function<void()> onClick;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const ViewStyle& style_;
    std::string text_;
    bool high_ = false;
};

// One transfer in the send and receive lists: its name and size, progress, state chip, detail
// line and controls, and under them the details, the prompts and the reschedule form. It keeps
// only its own state: details open, the form open and the form's values.
class TransferRow : public QWidget {
public:
    TransferRow(PanelContext& context, const ViewStyle& style, HoverTips& tips, TransferRef t,
                QWidget* parent = nullptr);
    ~TransferRow() override;

    void setTransfer(TransferRef t);
    void refresh();

    const Transfer& transfer() const { return *t_; }
    const TransferRowFace& face() const { return face_; }
    RowLocal local() const { return local_; }
    void setExpanded(bool expanded);
    void setRescheduling(bool open);

    // A menu of the current state; its actions carry the transfer as it is now.
    QMenu* makeMenu(const std::vector<RowMenuItem>& items, QWidget* parent);
    // What a right-click or Control-click does; returns the menu it popped, if any.
    QMenu* showRowMenu(const QPoint& globalPos);
    // The menu a click on a menu button or the pill opened last.
    QMenu* lastMenu() const { return lastMenu_; }

    PressButton* chipButton() const { return chipButton_; }
    Chip* chip() const { return chip_; }
    PressButton* pauseButton() const { return pause_; }
    PressButton* menuButton() const { return menu_; }
    PressButton* stopMenuButton() const { return stopMenu_; }
    AccentButton* cancelButton() const { return cancel_; }
    AccentButton* retryButton() const { return retry_; }
    PriorityPill* pill() const { return pill_; }
    PressButton* expandButton() const { return expand_; }
    TransferDetails* details() const { return details_; }
    ProgressBar* bar() const { return bar_; }
    ElidedLabel* detailLabel() const { return detail_; }

    // The reschedule form's controls.
    QDateTimeEdit* dateEdit() const { return date_; }
    QCheckBox* windowToggle() const { return useWindow_; }
    QTimeEdit* windowStartEdit() const { return windowStart_; }
    QTimeEdit* windowEndEdit() const { return windowEnd_; }
    AccentButton* askButton() const { return ask_; }
    AccentButton* formCancelButton() const { return formCancel_; }
    QWidget* rescheduleForm() const { return form_; }
    // Where the prompts and the change card go.
    QVBoxLayout* promptSlot() const { return prompts_; }
    QVBoxLayout* changeSlot() const { return change_; }
    // The questions in those places; none while the transfer does not ask them.
    CollisionPrompt* collisionPrompt() const;
    SpacePrompt* spacePrompt() const;
    MissingDrivePrompt* missingDrivePrompt() const;
    ChangeCard* changeCard() const { return changeCard_; }
    ExpiryButton* expiryButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<void()> action(RowAction action) const;
    void popMenu(QWidget* under, const std::vector<RowMenuItem>& items);
    void select();
    QWidget* buildForm();
    void confirmForm();
    void refreshQuestions();

    PanelContext& context_;
    const ViewStyle& style_;
    TransferRef t_;
    RowLocal local_;
    TransferRowFace face_;

    ElidedLabel* name_;
    QWidget* expirySlot_;
    TextLabel* size_;
    ProgressBar* bar_;
    Chip* chip_;
    PressButton* chipButton_;
    Chip* buttonChip_;
    ElidedLabel* detail_;
    WaitingDots* dots_;
    PriorityPill* pill_;
    AccentButton* cancel_;
    AccentButton* retry_;
    PressButton* stopMenu_;
    PressButton* pause_;
    SymbolIcon* pauseIcon_;
    PressButton* menu_;
    PressButton* expand_;
    HoverTips& tips_;
    SymbolIcon* expandIcon_;
    TransferDetails* details_;
    QWidget* promptHolder_;
    QVBoxLayout* prompts_;
    TextLabel* peerSpace_;
    TextLabel* programs_;
    QWidget* changeHolder_;
    QVBoxLayout* change_;
    QWidget* form_;
    TextLabel* formTitle_;
    QDateTimeEdit* date_;
    QCheckBox* useWindow_;
    QWidget* windowRow_;
    QTimeEdit* windowStart_;
    QTimeEdit* windowEnd_;
    AccentButton* ask_;
    AccentButton* formCancel_;
    QPointer<QMenu> lastMenu_;
    // Each question and the expiry button exist while the transfer asks for them.
    ReplaceableChild<CollisionPrompt> collision_;
    ReplaceableChild<SpacePrompt> space_;
    ReplaceableChild<MissingDrivePrompt> missingDrive_;
    ChangeCard* changeCard_ = nullptr;
    ReplaceableChild<ExpiryButton> expiry_;
};

}  // namespace omx
