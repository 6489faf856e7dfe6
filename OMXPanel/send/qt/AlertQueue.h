#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <string>

#include "kit/qt/KeyedColumn.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Subscription.h"
#include "send/AlertQueueModel.h"

class QVBoxLayout;

namespace omx {

class HoverTips;
class PanelStore;
class PressButton;
class Scheduler;
class TextLabel;
class SymbolIcon;

// Everything from outside that waits for an answer: the notices of alerts settled elsewhere,
// the newest request or clash as a banner, and a toggle that shows the others. It takes no
// room while there is nothing to show.
class AlertQueue : public QWidget {
public:
    AlertQueue(PanelStore& store, Scheduler& scheduler, const ViewStyle& style, HoverTips& tips,
               QWidget* parent = nullptr);

    void refresh();
    void setVisible(bool visible) override;

    bool expanded() const { return expanded_; }
    const std::vector<alerts::Alert>& alerts() const { return alerts_; }
    // The banner or settled row shown for an identity; none when it is not shown.
    QWidget* banner(const std::string& id) const { return banners_->find(id); }
    QWidget* settledRow(const std::string& id) const { return settledRows_->find(id); }
    // The banners' identities, top to bottom.
    std::vector<std::string> shownBanners() const;
    PressButton* toggle() const { return toggle_; }
    std::string toggleText() const;

private:
    QWidget* makeBanner(const alerts::Alert& alert);
    QWidget* makeSettledRow(const SettledAlert& notice);

    PanelStore& store_;
    Scheduler& scheduler_;
    const ViewStyle& style_;
    HoverTips& tips_;
    bool expanded_ = false;
    bool wanted_ = true;
    bool empty_ = true;
    std::vector<alerts::Alert> alerts_;
    std::vector<std::string> shown_;
    QVBoxLayout* settledColumn_;
    QVBoxLayout* bannerColumn_;
    std::unique_ptr<KeyedColumn<QWidget>> settledRows_;
    std::unique_ptr<KeyedColumn<QWidget>> banners_;
    PressButton* toggle_;
    SymbolIcon* chevron_;
    TextLabel* toggleLabel_;
    Subscription changes_;
};

}  // namespace omx
