#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Subscription.h"
#include "shared/SharedTabPort.h"
#include "shared/SharedTree.h"

class QComboBox;
class QVBoxLayout;

namespace omx {

class HoverTips;
class PanelStore;
class RemoteSharedView;
class Scheduler;

// The panel's Shared tab: this computer's shared folders as a tree with their padlocks, and,
// once paired with other computers, a picker that shows one of theirs instead.
class SharedSection : public QWidget {
public:
    SharedSection(PanelStore& store, Scheduler& scheduler, const ViewStyle& style, HoverTips& tips,
                  QWidget* parent = nullptr);
    ~SharedSection() override;

    void refresh();

    SharedTree& tree() const { return *tree_; }
    QComboBox* sourcePicker() const { return picker_; }
    RemoteSharedView* remoteView() const;
    // The row of a node key (share id + "|" + path); none when not shown.
    QWidget* line(const std::string& key) const;
    // A folder's padlock button.
    QWidget* padlock(const std::string& folderId) const;

private:
    void choose(int index);
    void rebuildLines(const SharedSectionView& view);
    void colourPicker();

    // Only handed to the FromStore functions and to the browser of a host.
    PanelStore& store_;
    Scheduler& scheduler_;
    const ViewStyle& style_;
    HoverTips& tips_;
    SharedTabActions actions_;
    SharedTabInput input_;
    std::shared_ptr<SharedTree> tree_;
    std::optional<std::string> sourceId_;
    Subscription changes_;

    QVBoxLayout* layout_;
    QComboBox* picker_;
    QWidget* local_;
    QVBoxLayout* linesLayout_;
    ReplaceableChild<QWidget> lines_;
    QWidget* title_;
    QWidget* hint_;
    QWidget* empty_;
    ReplaceableChild<RemoteSharedView> remote_;
    std::string remoteHost_;
    std::vector<TreeLine> shownLines_;
    std::vector<SourceEntry> shownSources_;
    bool refreshing_ = false;
    std::optional<ColorScheme> pickerScheme_;
};

}  // namespace omx
