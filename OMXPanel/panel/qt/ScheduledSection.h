#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "engine/ScheduledJob.h"
#include "kit/qt/KeyedColumn.h"
#include "kit/qt/ViewStyle.h"
#include "panel/ScheduledModel.h"
#include "panel/qt/PanelContext.h"

namespace omx {

class AccentButton;
class ChangeCard;
class ElidedLabel;
class HoverTips;
class LimitedLabel;
class PressButton;
class SymbolIcon;
class TextLabel;
class TransferDetails;

// One scheduled send: to whom, what and when, where it stands, its buttons, and the details
// and the change card of its current run. It keeps only whether its details are open.
class ScheduledRow : public QWidget {
public:
    ScheduledRow(PanelContext& context, const ViewStyle& style, HoverTips& tips, ScheduledJob job,
                 QWidget* parent = nullptr);

    void setJob(ScheduledJob job);
    void refresh();
    void setExpanded(bool expanded);

    const ScheduledJob& job() const { return job_; }
    const ScheduledRowFace& face() const { return face_; }
    bool expanded() const { return expanded_; }
    AccentButton* sendNowButton() const { return sendNow_; }
    AccentButton* removeButton() const { return remove_; }
    PressButton* expandButton() const { return expand_; }
    TransferDetails* details() const { return details_; }
    ChangeCard* changeCard() const { return change_; }
    LimitedLabel* statusLabel() const { return status_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PanelContext& context_;
    const ViewStyle& style_;
    ScheduledJob job_;
    bool expanded_ = false;
    ScheduledRowFace face_;
    ChangeCard* change_;
    ElidedLabel* to_;
    TextLabel* runs_;
    ElidedLabel* files_;
    TextLabel* summary_;
    LimitedLabel* status_;
    AccentButton* sendNow_;
    AccentButton* remove_;
    PressButton* expand_;
    SymbolIcon* expandIcon_;
    TransferDetails* details_;
};

// The Scheduled tab: one row per scheduled send, kept by the job's id, or a hint.
class ScheduledSection : public QWidget {
public:
    ScheduledSection(PanelContext& context, const ViewStyle& style, HoverTips& tips,
                     QWidget* parent = nullptr);
    ~ScheduledSection() override;

    void refresh();
    ScheduledRow* row(const std::string& jobId) const;
    TextLabel* emptyText() const { return empty_; }

private:
    PanelContext& context_;
    const ViewStyle& style_;
    HoverTips& tips_;
    TextLabel* empty_;
    QWidget* emptyBox_;
    std::unique_ptr<KeyedColumn<ScheduledRow>> column_;
};

}  // namespace omx
