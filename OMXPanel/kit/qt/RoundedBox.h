#pragma once

#include <QRectF>
#include <QWidget>
#include <optional>

#include "kit/qt/ViewStyle.h"

class QPainter;

namespace omx {

// How a rounded box is painted: a fill, an outline, or both, each in a colour at an opacity.
// An outline lies inside the box, its outer edge on the widget's edge; a box that is only filled
// fills the whole rectangle.
struct BoxLook {
    std::optional<DynamicColor> fill = std::nullopt;
    double fillOpacity = 1;
    std::optional<DynamicColor> outline = std::nullopt;
    double outlineOpacity = 1;
    double outlineWidth = 1;  // points
    double radius = 8;        // points
    bool operator==(const BoxLook&) const = default;
};

// Paints look over area (pixels), for widgets that paint a rounded box under their own drawing.
void paintRoundedBox(QPainter& painter, const ViewStyle& style, const QRectF& area,
                     const BoxLook& look);

// A plain widget behind a group of controls (a form, a preview, a card): it paints its rounded
// box and nothing else. The group's layout is set on it as on any widget.
class RoundedBox : public QWidget {
public:
    RoundedBox(const ViewStyle& style, const BoxLook& look, QWidget* parent = nullptr);

    void setLook(const BoxLook& look);
    const BoxLook& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

    const ViewStyle& style_;

private:
    BoxLook look_;
};

}  // namespace omx
