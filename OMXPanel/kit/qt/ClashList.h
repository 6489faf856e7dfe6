#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "engine/PendingCollision.h"
#include "kit/qt/ViewStyle.h"

class QScrollArea;

namespace omx {

// The clashes an answer for all of them covers: a header, then a box of at most 110 points
// that scrolls, one line per clash and a closing line for those the list leaves out.
class ClashList : public QWidget {
public:
    static constexpr double kMaxBoxHeight = 110;

    ClashList(const ViewStyle& style, const std::vector<PendingCollision>& items,
              std::int64_t total, QWidget* parent = nullptr);

    QScrollArea* box() const { return box_; }

private:
    QScrollArea* box_;
};

}  // namespace omx
