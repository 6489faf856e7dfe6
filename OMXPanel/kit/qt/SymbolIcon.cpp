/*
 * Draws each symbol as vector shapes on a 24-unit grid, so one set of coordinates serves every
 * size. paintSymbol() fits the grid to the box, sets up an outline pen as heavy as the font
 * weight, and lets each case draw with it or switch to a fill. The path helpers take grid units
 * and return painter coordinates. SymbolIcon is a thin widget around paintSymbol() that takes its
 * colour from the palette.
 */
#include "kit/qt/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace omx {
namespace {

// Stroke widths in grid units, not pixels: medium is 2.0, which comes to 1 pixel in a box of 12.
// Regular leaves the switch for the 1.8 at the end.
double strokeUnits(FontWeight weight) {
    switch (weight) {
        case FontWeight::medium:
            return 2.0;
        case FontWeight::semibold:
            return 2.3;
        case FontWeight::bold:
            return 2.6;
        case FontWeight::regular:
            break;
    }
    return 1.8;
}

// Builds paths on a 24-unit grid laid over the box.
struct Grid {
    // u is the length of one grid unit in the painter's coordinates. In a box 48 wide whose left
    // edge is at 10, u is 2 and x = 6 lands at 22.
    QRectF box;
    qreal u;
    QPointF p(qreal x, qreal y) const { return {box.left() + x * u, box.top() + y * u}; }
    QRectF r(qreal x, qreal y, qreal w, qreal h) const { return {p(x, y), QSizeF(w * u, h * u)}; }
};

// Joins points given in grid units into an open path; a caller that wants a closed shape closes
// it, as the play symbol does.
QPainterPath polyline(const Grid& g, std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const auto& point : points) {
        const QPointF at = g.p(point.x(), point.y());
        if (first) {
            path.moveTo(at);
        } else {
            path.lineTo(at);
        }
        first = false;
    }
    return path;
}

// Walks 32 points round the centre, four to a tooth, 11.25 degrees apart, switching between the
// two radii.
QPainterPath gearPath(const Grid& g) {
    constexpr int teeth = 8;
    constexpr double outer = 9.6;
    constexpr double inner = 7.4;
    QPainterPath path;
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: rise, top, fall, gap.
        const double angle = (i - 0.5) * std::numbers::pi * 2 / (teeth * 4);
        // Points 1 and 2 of each four lie on the outer radius, 0 and 3 on the inner. The first
        // tooth has its top from 5.625 to 16.875 degrees, and the next repeats it 45 degrees on.
        const double radius = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        const QPointF at = g.p(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(at);
        } else {
            path.lineTo(at);
        }
    }
    path.closeSubpath();
    // The hub is a circle in the same path, stroked along with the rim.
    path.addEllipse(g.p(12, 12), 3 * g.u, 3 * g.u);
    return path;
}

// The head of the pin, mirrored about x = 12 and ending at y = 14. The needle is left out, because
// paintSymbol() draws it as a line for both pins.
QPainterPath pinPath(const Grid& g) {
    QPainterPath path;
    path.moveTo(g.p(8.5, 3));
    path.lineTo(g.p(15.5, 3));
    path.lineTo(g.p(14.5, 5.5));
    path.lineTo(g.p(15.5, 12));
    path.lineTo(g.p(18, 14));
    path.lineTo(g.p(6, 14));
    path.lineTo(g.p(8.5, 12));
    path.lineTo(g.p(9.5, 5.5));
    path.closeSubpath();
    return path;
}

}  // namespace

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& color,
                 FontWeight weight) {
    // The shorter side sets the unit, so a symbol is never stretched; in a box that is not square
    // the grid sits at the top left.
    const Grid g{box, std::min(box.width(), box.height()) / 24};
    // Pairs with the restore at the end: the cases change pen and brush freely and the caller's
    // painter comes back as it was. A case must therefore break, not return.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen(color, strokeUnits(weight) * g.u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
        case Symbol::close:
            painter.drawPath(polyline(g, {{6, 6}, {18, 18}}));
            painter.drawPath(polyline(g, {{18, 6}, {6, 18}}));
            break;
        case Symbol::chevronUp:
            painter.drawPath(polyline(g, {{5.5, 15.5}, {12, 9}, {18.5, 15.5}}));
            break;
        case Symbol::chevronDown:
            painter.drawPath(polyline(g, {{5.5, 9}, {12, 15.5}, {18.5, 9}}));
            break;
        case Symbol::chevronLeft:
            painter.drawPath(polyline(g, {{15, 5.5}, {8.5, 12}, {15, 18.5}}));
            break;
        case Symbol::chevronRight:
            painter.drawPath(polyline(g, {{9, 5.5}, {15.5, 12}, {9, 18.5}}));
            break;
        case Symbol::checkmark:
            painter.drawPath(polyline(g, {{5, 12.5}, {10, 17.5}, {19, 6.5}}));
            break;
        case Symbol::play: {
            QPainterPath path = polyline(g, {{7.5, 4.5}, {19.5, 12}, {7.5, 19.5}});
            path.closeSubpath();
            // Filled and still stroked in the same colour, so the round joins soften the
            // triangle's corners.
            painter.setBrush(color);
            painter.drawPath(path);
            break;
        }
        case Symbol::pause:
            // Fill without a stroke, so the bars are equally thick at every weight.
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawRoundedRect(g.r(6, 4.5, 4.5, 15), 1.2 * g.u, 1.2 * g.u);
            painter.drawRoundedRect(g.r(13.5, 4.5, 4.5, 15), 1.2 * g.u, 1.2 * g.u);
            break;
        case Symbol::ellipsis: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            // The dots have no stroke, so the weight is worked into their radius: 1.8 units at
            // regular, 1.9 at medium, 2.2 at bold.
            const qreal radius = (strokeUnits(weight) * 0.5 + 0.9) * g.u;
            for (const qreal x : {5.0, 12.0, 19.0})
                painter.drawEllipse(g.p(x, 12), radius, radius);
            break;
        }
        case Symbol::pin:
        case Symbol::pinFill:
            // The two pins differ in the brush alone.
            if (symbol == Symbol::pinFill) painter.setBrush(color);
            painter.drawPath(pinPath(g));
            painter.drawPath(polyline(g, {{12, 14}, {12, 21}}));
            break;
        case Symbol::gear:
            painter.drawPath(gearPath(g));
            break;
        case Symbol::calendar:
            painter.drawRoundedRect(g.r(4, 5.5, 16, 14.5), 2.5 * g.u, 2.5 * g.u);
            painter.drawPath(polyline(g, {{4, 10}, {20, 10}}));
            // The two rings start at 3.5, above the page's top edge at 5.5, and cross it down to
            // 7.
            painter.drawPath(polyline(g, {{8.5, 3.5}, {8.5, 7}}));
            painter.drawPath(polyline(g, {{15.5, 3.5}, {15.5, 7}}));
            break;
        case Symbol::arrowUturnDown: {
            QPainterPath path;
            path.moveTo(g.p(3, 7));
            path.lineTo(g.p(11, 7));
            // The arc's square is centred on (11, 12) with a radius of 5. It starts at 90 degrees,
            // at (11, 7) where the line ended, and turns clockwise to (16, 12), where the shaft
            // goes down.
            path.arcTo(g.r(6, 7, 10, 10), 90, -90);
            path.lineTo(g.p(16, 19));
            painter.drawPath(path);
            painter.drawPath(polyline(g, {{12, 15.5}, {16, 19.5}, {20, 15.5}}));
            break;
        }
        case Symbol::square:
            painter.drawRoundedRect(g.r(3.5, 3.5, 17, 17), 4 * g.u, 4 * g.u);
            break;
        case Symbol::checkmarkSquare: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            // At regular weight this matches the outer edge of Symbol::square: 3.5 less half of
            // the 1.8 stroke is 2.6. A box thus keeps its size when it is ticked.
            painter.drawRoundedRect(g.r(2.6, 2.6, 18.8, 18.8), 4.5 * g.u, 4.5 * g.u);
            // The tick in the colour that stands out on the box: dark on a light one.
            QPen tick = pen;
            // Lightness decides the tick: a white box, at 1.0, gets the dark one, and a black box,
            // at 0, the white one.
            tick.setColor(color.lightnessF() > 0.55 ? QColor(0x04, 0x21, 0x1E) : QColor(Qt::white));
            painter.setPen(tick);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(polyline(g, {{7, 12.5}, {10.5, 16}, {17, 8}}));
            break;
        }
        case Symbol::folderFill: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            QPainterPath tab;
            // The tab runs from 4.5 to 8.5 and the body starts at 7, so the two overlap and read
            // as one shape.
            tab.addRoundedRect(g.r(2.5, 4.5, 8.5, 4), 1.5 * g.u, 1.5 * g.u);
            painter.drawPath(tab);
            painter.drawRoundedRect(g.r(2.5, 7, 19, 12.5), 2 * g.u, 2 * g.u);
            break;
        }
        case Symbol::doc: {
            QPainterPath page;
            page.moveTo(g.p(6, 2.5));
            page.lineTo(g.p(14, 2.5));
            page.lineTo(g.p(19, 7.5));
            page.lineTo(g.p(19, 21.5));
            page.lineTo(g.p(6, 21.5));
            page.closeSubpath();
            painter.drawPath(page);
            // The fold: its two lines close off the corner that the page's slanted edge cuts away.
            painter.drawPath(polyline(g, {{14, 2.5}, {14, 7.5}, {19, 7.5}}));
            break;
        }
        case Symbol::link: {
            // Two links of a chain, across each other.
            painter.save();
            // With the origin at the middle of the grid, the rotation turns the links about it.
            // The rectangles below are therefore offsets scaled by u and do not go through g.r(),
            // which would add the box's position again.
            painter.translate(g.p(12, 12));
            painter.rotate(-45);
            // The links run from -9 to 2 and from -2 to 9, overlapping by 4 units; a radius of
            // half their height makes the ends round.
            painter.drawRoundedRect(QRectF(-9 * g.u, -3.5 * g.u, 11 * g.u, 7 * g.u), 3.5 * g.u,
                                    3.5 * g.u);
            painter.drawRoundedRect(QRectF(-2 * g.u, -3.5 * g.u, 11 * g.u, 7 * g.u), 3.5 * g.u,
                                    3.5 * g.u);
            painter.restore();
            break;
        }
        case Symbol::laptop:
            painter.drawRoundedRect(g.r(5, 5.5, 14, 10), 1.5 * g.u, 1.5 * g.u);
            painter.drawPath(polyline(g, {{2.5, 18.5}, {21.5, 18.5}}));
            break;
        case Symbol::checkmarkCircleFill: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(g.r(2.5, 2.5, 19, 19));
            // A copy of the outline pen, so the tick keeps the weight's width and round ends and
            // changes colour alone.
            QPen tick = pen;
            tick.setColor(color.lightnessF() > 0.55 ? QColor(0x04, 0x21, 0x1E) : QColor(Qt::white));
            painter.setPen(tick);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(polyline(g, {{7.5, 12.5}, {10.5, 15.5}, {16.5, 9}}));
            break;
        }
    }
    painter.restore();
}

SymbolIcon::SymbolIcon(const ViewStyle& style, Symbol symbol, const FontSpec& font,
                       std::optional<DynamicColor> color, QWidget* parent)
    : QWidget(parent), symbol_(symbol), weight_(font.weight) {
    // A square with the font's size as its side; of the font, size and weight are used.
    style.setFixedSize(this, font.size, font.size);
    // Without a colour the widget keeps the palette it inherits, so the symbol follows the text
    // colour around it.
    if (color) style.setTextColor(this, *color);
}

void SymbolIcon::setSymbol(Symbol symbol) {
    // All symbols share the same box, so a new one needs a repaint and no new layout.
    if (symbol_ == symbol) return;
    symbol_ = symbol;
    update();
}

void SymbolIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSymbol(painter, symbol_, QRectF(rect()), palette().color(QPalette::WindowText), weight_);
}

}  // namespace omx
