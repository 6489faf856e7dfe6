#pragma once

#include <QWidget>
#include <vector>

#include "kit/qt/RoundedBox.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "send/SheetModel.h"
#include "send/qt/ContactRow.h"

class QVBoxLayout;

namespace omx {

class LimitedLabel;

// The box that sums up the files of a send and the sends waiting after it.
class SummaryBox : public RoundedBox {
public:
    explicit SummaryBox(const ViewStyle& style, QWidget* parent = nullptr);

    void display(const SheetModel::Summary& summary);
    TextLabel* counts() const { return counts_; }
    LimitedLabel* names() const { return names_; }
    const std::vector<TextLabel*>& warnings() const { return warnings_; }
    // None while nothing waits.
    TextLabel* waiting() const;

private:
    QVBoxLayout* column_;
    TextLabel* counts_;
    LimitedLabel* names_;
    std::vector<TextLabel*> warnings_;
    QWidget* waitingRow_;
    TextLabel* waiting_;
};

}  // namespace omx
