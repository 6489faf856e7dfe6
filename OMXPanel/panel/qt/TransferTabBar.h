#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "kit/qt/ViewStyle.h"
#include "panel/TransferListModel.h"

namespace omx {

class HoverTips;
class PressButton;
class TextLabel;

// The tabs above the list: Send, Receive, Scheduled and, while sharing is on, Shared, each with
// its count; the active one underlined.
class TransferTabBar : public QWidget {
public:
    TransferTabBar(const ViewStyle& style, HoverTips& tips, std::function<void(TransferTab)> pick,
                   QWidget* parent = nullptr);

    void refresh(const TabBarInput& input);
    const std::vector<TabItem>& items() const { return items_; }
    // The button of a tab; none while the tab is not shown.
    PressButton* button(TransferTab tab) const;

private:
    struct Tab {
        PressButton* button;
        TextLabel* text;
        QWidget* underline;
    };

    const ViewStyle& style_;
    std::function<void(TransferTab)> pick_;
    std::vector<TabItem> items_;
    Tab tabs_[4];
};

}  // namespace omx
