/*
 * Draws the "OMX" letters above a downward triangle, once as the tray icon and once as a 128-pixel
 * tile. menuBarIcon picks the colour through iconColor and asks menuBarImage for two sizes;
 * menuBarImage takes the letters from a coverage table at a ratio of exactly 1 or 2 and fills
 * outlines at other ratios. dockIcon uses the same outline and triangle helpers with a larger box.
 * Those helpers take a box and measure heights up from its bottom edge, while the tables are
 * placed from the canvas's top left. The outlines are built once and then shared by later calls.
 */
#include "app/qt/StatusIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <span>
#include <string_view>

namespace omx::StatusIcons {
namespace {

// The "OMX" letters are the bold DejaVu Sans's, kept here so that drawing the icon loads no
// font: the text stack (fontconfig, FreeType, HarfBuzz, the font files) stays out of a
// hidden tray application until something shows text.

// The letters as the tray shows them at 1x and 2x: each pixel's coverage from 0 to f, as the
// hinted 10 px font draws them, which keeps the small mark sharp.
struct Coverage {
    // Both offsets are in device pixels, so 4 and 14 at 2x mark the same spot as 2 and 7 at 1x.
    int left = 0;
    int top = 0;
    // The rows must be equally long, because drawCoverage takes the width from the first and
    // indexes the others by it. The span owns nothing, so the strings have to be static.
    std::span<const std::string_view> rows;
};

// clang-format off
constexpr std::string_view kRows1x[] = {
    "03beeb300cfb005ff43fc009f5",
    "1ef99fe10cff20aff408f64fb0",
    "8f7008f80cee81fdf401dedf20",
    "af4004fa0ce8e7e8f4004ff700",
    "af4004fa0ce2ff98f4006ff900",
    "8f7008f80ce0bf38f401edcf30",
    "1ef99fe10ce03608f40af52fc0",
    "03beeb300ce00008f44fb008f7",
};
// clang-format on

constexpr std::string_view kRows2x[] = {
    "000016accb840000004999940000019999700799920000079991",
    "0006efffffffb200006ffffd000007ffffc003fffb00005fff90",
    "008ffffeeffffe20006fffff40000dffffc0008fff6002effd10",
    "03fffe5002bfffb0006fffffa0004fffffc0000cffe20bfff300",
    "0afff600000dfff3006fffeff200bffeffc00003fffb6fff8000",
    "0effe0000007fff7006fff8ff802ffbbffc000007ffffffd0000",
    "2fffb0000003fffa006fff3efe09ff5bffc000000cfffff30000",
    "3fffa0000002fffb006fff28ff7efd0bffc0000004ffffa00000",
    "3fffa0000003fffa006fff21fffff70bffc000000bffffe20000",
    "1fffc0000005fff9006fff20affff10bffc000006ffffffc0000",
    "0dfff200000afff5006fff203fff900bffc00002effd8fff7000",
    "07fffb10005fffe1006fff200cff300bffc0000bfff30cfff300",
    "01cfffd87affff50006fff200133000bffc0006fff8002effc00",
    "002cfffffffff700006fff200000000bffc002effc00007fff80",
    "00017dfffffb3000006fff200000000bffc00cfff300000bfff3",
    "0000002343000000000000000000000000000000000000000000",
};

// The 1x rows are 26 digits wide, so a left edge of 2 also leaves 2 pixels free on the right of
// the 30-pixel canvas.
const Coverage kLetters1x{2, 7, kRows1x};
const Coverage kLetters2x{4, 14, kRows2x};

// The letters' outlines for every other size, in font units: 2048 an em, y down from the
// baseline, each letter at its advance.
constexpr double kUnitsPerEm = 2048;
// Has to stay the sum of the three advances, since drawLetters centres the word by it.
constexpr double kAdvance = 5358;  // O 1741, M 2038, X 1579
// The distance from the baseline down to the bottom of the line box; drawLetters raises the
// baseline by this much.
constexpr double kDescent = 483;

QPainterPath letterOutlines() {
    QPainterPath path;
    // O, outside and inside.
    path.moveTo(870, -1520);
    // Each quadTo gives a control point, then an end point halfway between neighbouring controls,
    // which keeps the curve smooth: 306.5 further down is the middle of 511 and 102.
    path.quadTo(1230, -1520, 1434, -1314);
    path.quadTo(1638, -1108, 1638, -745);
    path.quadTo(1638, -383, 1434, -177);
    path.quadTo(1230, 29, 870, 29);
    path.quadTo(511, 29, 306.5, -177);
    path.quadTo(102, -383, 102, -745);
    path.quadTo(102, -1108, 306.5, -1314);
    path.quadTo(511, -1520, 870, -1520);
    // A second closed contour inside the first becomes the hole of the O under QPainterPath's
    // default odd-even fill.
    path.moveTo(870, -1241);
    path.quadTo(694, -1241, 597, -1111);
    path.quadTo(500, -981, 500, -745);
    path.quadTo(500, -510, 597, -380);
    path.quadTo(694, -250, 870, -250);
    path.quadTo(1047, -250, 1144, -380);
    path.quadTo(1241, -510, 1241, -745);
    path.quadTo(1241, -981, 1144, -1111);
    path.quadTo(1047, -1241, 870, -1241);
    // Corners are given from the letter's own origin and moved right by the advances of the
    // letters before it, so X starts at 1741 + 2038 = 3779.
    const auto letter = [&path](double advance, std::initializer_list<QPointF> corners) {
        QPolygonF polygon(corners);
        polygon.translate(advance, 0);
        path.addPolygon(polygon);
        path.closeSubpath();
    };
    letter(1741, {{188, -1493},
                  {678, -1493},
                  {1018, -694},
                  {1360, -1493},
                  {1849, -1493},
                  {1849, 0},
                  {1485, 0},
                  {1485, -1092},
                  {1141, -287},
                  {897, -287},
                  {553, -1092},
                  {553, 0},
                  {188, 0}});
    letter(1741 + 2038, {{1020, -762},
                         {1538, 0},
                         {1137, 0},
                         {788, -510},
                         {442, 0},
                         {39, 0},
                         {557, -762},
                         {59, -1493},
                         {461, -1493},
                         {788, -1012},
                         {1114, -1493},
                         {1518, -1493}});
    return path;
}

void drawCoverage(QPainter& painter, const Coverage& letters, const QColor& color,
                  qreal devicePixelRatio) {
    const int width = static_cast<int>(letters.rows.front().size());
    QImage image(width, static_cast<int>(letters.rows.size()), QImage::Format_ARGB32_Premultiplied);
    int y = 0;
    for (const std::string_view row : letters.rows) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y++));
        for (int x = 0; x < width; ++x) {
            const char digit = row[static_cast<std::size_t>(x)];
            // Turns a hex digit into 0 to 15; times 17 it spans 0 to 255. With an opaque colour,
            // 'b' gives 11 * 17 = 187. The colour is premultiplied because the image format
            // expects it.
            const int level = digit >= 'a' ? digit - 'a' + 10 : digit - '0';
            line[x] = qPremultiply(
                qRgba(color.red(), color.green(), color.blue(), level * 17 * color.alpha() / 255));
        }
    }
    // With the ratio set, one table pixel lands on one device pixel instead of being scaled up and
    // blurred; the position is divided by the same ratio for that reason.
    image.setDevicePixelRatio(devicePixelRatio);
    painter.drawImage(QPointF(letters.left, letters.top) / devicePixelRatio, image);
}

// The drawing's coordinates have their origin at the bottom left; Qt's at the top left. The
// letters stand on their line box's bottom, textBottom above the box's, as text drawn at a
// point does.
void drawLetters(QPainter& painter, const QRectF& box, const QColor& color, double fontPixels,
                 double textBottom) {
    static const QPainterPath outlines = letterOutlines();
    const double scale = fontPixels / kUnitsPerEm;
    QTransform place;
    // Centres the word and finds the baseline. For the tray box (top 4, height 22) at 10 px and
    // textBottom 9, the baseline is at 4 + 22 - 9 - 2.36 = 14.64.
    place.translate(box.x() + (box.width() - kAdvance * scale) * 0.5,
                    box.y() + box.height() - textBottom - kDescent * scale);
    // QTransform applies the latest operation first, so points are scaled from font units and then
    // moved; the translation above is therefore in canvas units.
    place.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(place.map(outlines));
}

void drawTriangle(QPainter& painter, const QRectF& box, const QColor& color,
                  const QPolygonF& triangle) {
    QPolygonF flipped;
    for (const QPointF& corner : triangle) {
        // Flips the height: in the tray box a corner at 1.5 ends up at 4 + 22 - 1.5 = 24.5 from
        // the top.
        flipped << QPointF(box.x() + corner.x(), box.y() + box.height() - corner.y());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(flipped);
}

}  // namespace

QColor iconColor(bool attention, ColorScheme scheme) {
    // Attention wins over the scheme; otherwise any scheme but dark gives black.
    if (attention) return kAttentionColor;
    return scheme == ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
}

QImage menuBarImage(const QColor& color, qreal devicePixelRatio) {
    // The ratio may be fractional: 1.5 gives 45 pixels a side. Once the ratio is set on the image,
    // painting goes on in the 30-unit canvas coordinates.
    const int side = qRound(kCanvas * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds undefined pixels, so it must be cleared before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = kIconWidth;
    const QRectF box(0, (kCanvas - kIconHeight) / 2.0, w, kIconHeight);
    if (devicePixelRatio == 1) {
        drawCoverage(painter, kLetters1x, color, 1);
    } else if (devicePixelRatio == 2) {
        drawCoverage(painter, kLetters2x, color, 2);
    } else {
        drawLetters(painter, box, color, 10, 9);
    }
    // The two corners at 7 form the top edge and the one at 1.5 is the tip, so the triangle points
    // down below the letters.
    drawTriangle(
        painter, box, color,
        QPolygonF({QPointF(w / 2 - 4.5, 7), QPointF(w / 2 + 4.5, 7), QPointF(w / 2, 1.5)}));
    return image;
}

QIcon menuBarIcon(bool attention, ColorScheme scheme) {
    const QColor color = iconColor(attention, scheme);
    QIcon icon;
    // Each pixmap keeps its image's ratio, which lets QIcon choose the one that fits the screen.
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(menuBarImage(color, ratio)));
    return icon;
}

QImage dockIcon() {
    QImage image(kDockSize, kDockSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = kDockSize;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(8, 8, w - 16, w - 16), 26, 26);
    painter.fillPath(rounded, QColor::fromRgbF(0.05f, 0.486f, 0.455f, 1.0f));
    const QRectF box(0, 0, w, w);
    // At 40 px the word is about 105 wide, within the 112-wide tile; its baseline is near 128 - 62
    // - 9.4 = 56.6, above the triangle's top edge at 76.
    drawLetters(painter, box, Qt::white, 40, 62);
    drawTriangle(painter, box, Qt::white,
                 QPolygonF({QPointF(w / 2 - 16, 52), QPointF(w / 2 + 16, 52), QPointF(w / 2, 30)}));
    return image;
}

}  // namespace omx::StatusIcons
