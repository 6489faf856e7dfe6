#include "app/qt/StatusIcons.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace omx::StatusIcons {
namespace {

QFont boldFont(double pixels) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(true);
    return font;
}

// The drawing's coordinates have their origin at the bottom left; Qt's at the top left.
// Text is placed by the bottom of its line box, as "drawn at a point" places it.
void drawMark(QPainter& painter, const QRectF& box, const QColor& color, double fontPixels,
              double textBottom, const QPolygonF& triangle) {
    const QFont font = boldFont(fontPixels);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("OMX");
    const double width = metrics.horizontalAdvance(text);
    const double lineTop = box.height() - textBottom - metrics.height();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(
        QPointF(box.x() + (box.width() - width) * 0.5, box.y() + lineTop + metrics.ascent()), text);
    QPolygonF flipped;
    for (const QPointF& corner : triangle) {
        flipped << QPointF(box.x() + corner.x(), box.y() + box.height() - corner.y());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(flipped);
}

}  // namespace

QColor iconColor(bool attention, ColorScheme scheme) {
    if (attention) return kAttentionColor;
    return scheme == ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
}

QImage menuBarImage(const QColor& color, qreal devicePixelRatio) {
    const int side = qRound(kCanvas * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double w = kIconWidth;
    const QRectF box(0, (kCanvas - kIconHeight) / 2.0, w, kIconHeight);
    drawMark(painter, box, color, 10, 9,
             QPolygonF({QPointF(w / 2 - 4.5, 7), QPointF(w / 2 + 4.5, 7), QPointF(w / 2, 1.5)}));
    return image;
}

QIcon menuBarIcon(bool attention, ColorScheme scheme) {
    const QColor color = iconColor(attention, scheme);
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(menuBarImage(color, ratio)));
    return icon;
}

QImage dockIcon() {
    QImage image(kDockSize, kDockSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double w = kDockSize;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(8, 8, w - 16, w - 16), 26, 26);
    painter.fillPath(rounded, QColor::fromRgbF(0.05f, 0.486f, 0.455f, 1.0f));
    drawMark(painter, QRectF(0, 0, w, w), Qt::white, 40, 62,
             QPolygonF({QPointF(w / 2 - 16, 52), QPointF(w / 2 + 16, 52), QPointF(w / 2, 30)}));
    return image;
}

}  // namespace omx::StatusIcons
