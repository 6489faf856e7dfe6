#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "kit/qt/KeyedColumn.h"
#include "kit/qt/ViewStyle.h"
#include "panel/PanelModel.h"
#include "panel/TransferListModel.h"
#include "panel/qt/PanelContext.h"

class QVBoxLayout;

namespace omx {

class HoverTips;
class TransferRow;

// The Send or the Receive tab: the transfers still going above the finished ones, each part
// sorted and grouped under one heading per peer. Rows are kept by transfer id, so that a row
// keeps its open details and form while the list changes order.
class DirectionSection : public QWidget {
public:
    DirectionSection(PanelContext& context, const ViewStyle& style, HoverTips& tips,
                     TabContent content, QWidget* parent = nullptr);
    ~DirectionSection() override;

    void refresh();
    const std::vector<SectionEntry>& entries() const { return entries_; }
    TransferRow* row(const std::string& id) const;
    QWidget* widget(const std::string& key) const;
    const std::string& direction() const { return content_.direction; }

private:
    QWidget* make(const SectionEntry& entry);
    void update(QWidget& widget, const SectionEntry& entry);

    PanelContext& context_;
    const ViewStyle& style_;
    HoverTips& tips_;
    TabContent content_;
    bool newestFirst_;
    std::vector<SectionEntry> entries_;
    std::unique_ptr<KeyedColumn<QWidget>> column_;
};

}  // namespace omx
