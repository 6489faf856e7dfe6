#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/PanelMetrics.h"
#include "kit/qt/KeyedColumn.h"
#include "kit/qt/ReplaceableChild.h"
#include "kit/qt/ViewStyle.h"
#include "panel/PanelModel.h"
#include "panel/PanelReactions.h"
#include "panel/qt/PanelContext.h"
#include "platform/Subscription.h"

class QScrollArea;
class QVBoxLayout;
class QMimeData;

namespace omx {

class DropOverlay;
class HeaderView;
class HoverTipOverlay;
class HoverTips;
class OfflineView;
class ConnectionTestSheet;
class DiagnoseSheet;
class OnboardingView;
class TextSizeCard;

// The panel's root view: the header above the offline, sign-in or main-list screen, the drop
// overlay, the one sheet and the overlays, all as the application state asks. It is the drop
// target for files dragged onto the panel.
class PanelView : public QWidget {
public:
    // What the window around the panel owns.
    struct Frame {
        std::function<bool()> pinned;
        std::function<void(bool)> setPinned;
        std::function<void()> onQuit;
        std::function<void()> onClose;
    };

    // style: owned by the window around the panel, which draws the whole tree again with it when
    // the scale or the appearance changes.
    PanelView(PanelContext& context, const ViewStyle& style, const PanelMetrics& metrics,
              Frame frame, QWidget* parent = nullptr);
    ~PanelView() override;

    // Takes the size of the new metrics; the style has been applied at their scale.
    void setMetrics(const PanelMetrics& metrics);
    void refresh();
    // The pin changed outside the header.
    void refreshPin();

    // The local file paths of dropped data, in order; other URLs are left out.
    static std::vector<std::string> droppedPaths(const QMimeData& data);

    const ViewStyle& style() const { return style_; }
    const PanelLayers& layers() const { return layers_; }
    bool dragging() const { return dragging_; }
    HeaderView* header() const { return header_; }
    OfflineView* offlineView() const;
    OnboardingView* onboardingView() const;
    QScrollArea* mainList() const;
    // The main list's widget for a key of mainList(); none when it has no widget.
    QWidget* listWidget(const std::string& key) const;
    DropOverlay* dropOverlay() const { return dropOverlay_; }
    TextSizeCard* textSizeCard() const { return textSizeCard_; }
    // The sheet over the panel; none while no sheet shows or its view does not exist yet.
    QWidget* sheet() const { return sheet_.get(); }
    // The connection test and the diagnosis, above the sheet; none while their models hide them.
    ConnectionTestSheet* connectionTestSheet() const;
    DiagnoseSheet* diagnoseSheet() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildScreen(Screen screen);
    KeyedColumn<QWidget>* listColumn() const;
    void syncMainList(const PanelInput& input);
    QWidget* makeListWidget(const ListEntry& entry);
    bool shows(const ListEntry& entry) const;
    void setDragging(bool dragging);
    void scrollToUpdateCardSoon();
    void syncSheet();
    void syncDiagnostics();
    QWidget* topSheet() const;
    void coverBelowTopSheet();

    PanelContext& context_;
    const ViewStyle& style_;
    Frame frame_;
    PanelReactions reactions_;
    PanelLayers layers_;
    std::optional<Screen> screen_;
    bool dragging_ = false;
    PanelInput input_;

    HoverTips* tips_;
    QWidget* column_;
    HeaderView* header_;
    QWidget* headerVeil_;
    QWidget* textSizeHolder_;
    TextSizeCard* textSizeCard_;
    QWidget* contentHolder_;
    QVBoxLayout* contentLayout_;
    QWidget* contentVeil_;
    // The offline view, the sign-in view or the main list.
    ReplaceableChild<QWidget> content_;
    DropOverlay* dropOverlay_;
    ReplaceableChild<QWidget> sheet_;
    std::string sheetIdentity_;
    ReplaceableChild<ConnectionTestSheet> connectionTest_;
    ReplaceableChild<DiagnoseSheet> diagnose_;
    HoverTipOverlay* hoverOverlay_;
    Subscription changes_;
    QMetaObject::Connection focusWatch_;
};

}  // namespace omx
