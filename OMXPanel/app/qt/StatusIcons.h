#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

#include "platform/Appearance.h"

namespace omx {

// The images drawn in code for the status icon and for the window that stands in for a
// dock icon; none comes from a file.
namespace StatusIcons {

// The 30 x 22 icon, centred on a square canvas of 30 x 30 (trays show square icons).
inline constexpr int kCanvas = 30;
inline constexpr int kIconWidth = 30;
inline constexpr int kIconHeight = 22;
inline constexpr int kDockSize = 128;

// The system's orange, which the attention icon keeps on any panel.
inline const QColor kAttentionColor = QColor::fromRgbF(1.0f, 0.584f, 0.0f);

// The plain icon takes the colour of text on the desktop's panels, as a template image would;
// the attention icon is orange.
QColor iconColor(bool attention, ColorScheme scheme);

// The icon drawn at a device pixel ratio.
QImage menuBarImage(const QColor& color, qreal devicePixelRatio);
// The icon at 1x and 2x.
QIcon menuBarIcon(bool attention, ColorScheme scheme);
// The 128 x 128 image.
QImage dockIcon();

}  // namespace StatusIcons
}  // namespace omx
