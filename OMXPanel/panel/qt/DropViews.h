#pragma once

#include <QWidget>

#include "kit/qt/RoundedBox.h"
#include "kit/qt/ViewStyle.h"

namespace omx {

// The strip in the main list that invites a drop; the panel itself takes the drop.
class DropStrip : public RoundedBox {
public:
    explicit DropStrip(const ViewStyle& style, QWidget* parent = nullptr);
};

// Covers the panel while a file drag hovers over it. It takes no clicks and no drops, so the
// drop reaches the panel beneath.
class DropOverlay : public QWidget {
public:
    explicit DropOverlay(const ViewStyle& style, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
};

}  // namespace omx
