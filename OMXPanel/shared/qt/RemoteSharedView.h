#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Scheduler.h"
#include "platform/Subscription.h"
#include "shared/CopyJobs.h"
#include "shared/RemoteBrowsing.h"
#include "shared/SharedTabPort.h"

class QAbstractButton;
class QVBoxLayout;

namespace omx {

class AccentButton;
class CodeBoxes;
class HoverTips;
class PanelStore;
class TextField;
class TextLabel;

// What one paired computer shares with this one: its folders with their locks, the PIN or
// password entry, the lock-out explanations, the browser of an open folder and the copies
// from that computer. One view per host: another host gets a new view.
class RemoteSharedView : public QWidget {
public:
    RemoteSharedView(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                     HoverTips& tips, SharedPeer host, QWidget* parent = nullptr);
    ~RemoteSharedView() override;

    // Reads the store and the browser's state again.
    void refresh();

    RemoteBrowser& browser() const { return *browser_; }
    // The widgets tests reach; none while not shown.
    CodeBoxes* codeBoxes() const { return area_ ? area_->codeBoxes : nullptr; }
    TextField* passwordField() const { return area_ ? area_->password : nullptr; }
    // A button by its spoken name, in the main area or the jobs section.
    QAbstractButton* button(const QString& name) const;

private:
    // The main area, built anew for another screen. The unlock form's and locked notice's parts
    // are updated in place, so that typing and focus survive a refresh.
    struct Area : public QWidget {
        CodeBoxes* codeBoxes = nullptr;
        TextField* password = nullptr;
        AccentButton* open = nullptr;
        AccentButton* ask = nullptr;
        TextLabel* problem = nullptr;
        TextLabel* explanation = nullptr;
        TextLabel* askNote = nullptr;
    };

    void build(const RemoteView& view);
    void buildJobs(const CopyJobsView& jobs);
    void updateUnlockForm(const UnlockFormView& form);
    void updateLockedNotice(const LockedNoticeView& notice);
    QWidget* backButton(const std::string& label);
    QWidget* failurePanel(const FailureView& failure);
    QWidget* folderList(const RemoteView& view);
    QWidget* unlockForm(const UnlockFormView& form);
    QWidget* lockedNotice(const LockedNoticeView& notice);
    QWidget* browserArea(const RemoteView& view);
    QWidget* entryRow(const EntryRow& row);
    QWidget* jobRow(const CopyJobRow& row);
    void followCountdown();

    // Only handed to the FromStore functions.
    PanelStore& store_;
    Scheduler& scheduler_;
    const ViewStyle& style_;
    HoverTips& tips_;
    RemoteActions actions_;
    std::shared_ptr<RemoteBrowser> browser_;
    Subscription changes_;
    RemoteInput input_;
    TimerHandle countdown_;

    QVBoxLayout* mainLayout_;
    QVBoxLayout* jobsLayout_;
    ReplaceableChild<Area> area_;
    ReplaceableChild<QWidget> jobs_;
    std::string areaKey_;
    std::optional<RemoteView> shown_;
    std::optional<CopyJobsView> shownJobs_;
};

}  // namespace omx
