/*
 * Turns logical points and dynamic colours into pixels, fonts and palettes for one scale and
 * appearance, and can do so again for a living widget tree. The setters record a logical value as
 * a dynamic property and apply its pixel form; restyle reads the properties back and applies them
 * anew. apply saves the scroll positions, replaces this style's own values, restyles the tree,
 * finishes the layout and only then scrolls back. A size or font given to a widget without these
 * setters leaves no property, so restyle does not scale it.
 */
#include "kit/qt/ViewStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontDatabase>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace omx {
namespace {

// Dynamic properties holding the logical values a widget or layout was given.
constexpr const char* kFont = "omxFont";
constexpr const char* kTextColor = "omxTextColor";
constexpr const char* kBackground = "omxBackground";
constexpr const char* kMargins = "omxMargins";
constexpr const char* kSpacing = "omxSpacing";
constexpr const char* kFixedWidth = "omxFixedWidth";
constexpr const char* kFixedHeight = "omxFixedHeight";
// Only a mark: the colours themselves come from Tokens whenever the bar is coloured.
constexpr const char* kScrollBarColours = "omxScrollBarColours";

// A number outside the enumerators ends as Normal too, which matters because restyle casts a
// stored int back to FontWeight.
QFont::Weight qtWeight(FontWeight weight) {
    switch (weight) {
        case FontWeight::medium:
            return QFont::Medium;
        case FontWeight::semibold:
            return QFont::DemiBold;
        case FontWeight::bold:
            return QFont::Bold;
        case FontWeight::regular:
            break;
    }
    return QFont::Normal;
}

QVariant colorValue(DynamicColor color) {
    // Dark first, then light: colorFrom reads them by position.
    return QVariantList{color.dark, color.light};
}

DynamicColor colorFrom(const QVariant& value) {
    const auto list = value.toList();
    // value() past the end of a list gives an invalid variant and toUInt() makes 0 of it, so a
    // short list is read without going out of range.
    return DynamicColor{list.value(0).toUInt(), list.value(1).toUInt()};
}

void setForeground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // Labels, text fields and buttons take their text colour from different roles, so all three
    // are set.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, color);
    }
    widget->setPalette(palette);
}

}  // namespace

// A scale that is zero, negative, infinite or not a number becomes 1, so that apply can divide by
// scale_.
ViewStyle::ViewStyle(double scale, ColorScheme scheme, FontFamilies families)
    : scale_(scale > 0 && std::isfinite(scale) ? scale : 1.0)
    , scheme_(scheme)
    , families_(std::move(families)) {}

// Rounds to the nearest pixel, halves away from zero: 3 points at scale 1.5 are 4.5 and give 5,
// while 1 point at 0.5 gives 1 through the hairline rule. Zero stays 0.
int ViewStyle::px(double points) const {
    const double value = points * scale_;
    // A hairline stays visible at small scales.
    if (points > 0 && value < 1) return 1;
    return static_cast<int>(std::lround(value));
}

// The size is rounded to whole pixels and is at least one: 13 points at scale 1.25 are 16.25 and
// give 16.
QFont ViewStyle::font(const FontSpec& fontSpec) const {
    QFont font =
        fontSpec.monospaced
            ? (families_.mono.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                        : QFont(families_.mono))
            : (families_.text.isEmpty() ? QApplication::font() : QFont(families_.text));
    // The hint lets Qt choose another fixed-width font when the named family is not installed.
    if (fontSpec.monospaced) font.setStyleHint(QFont::Monospace);
    // Pixel sizes: point sizes would depend on the screen's DPI.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSpec.size * scale_))));
    font.setWeight(qtWeight(fontSpec.weight));
    // Absolute spacing is in pixels, so it has to be scaled along with the size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, fontSpec.letterSpacing * scale_);
    return font;
}

QColor ViewStyle::color(DynamicColor color, double opacity) const {
    // The colour is resolved for the scheme of this moment, so code that paints must ask again
    // after apply.
    const auto c = components(color.resolve(scheme_));
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green),
                            static_cast<float>(c.blue), static_cast<float>(opacity));
}

void ViewStyle::setFont(QWidget* widget, const FontSpec& fontSpec) const {
    // restyle reads these four by index, so a change of order or a new entry must be made in both
    // places.
    widget->setProperty(kFont, QVariantList{fontSpec.size, static_cast<int>(fontSpec.weight),
                                            fontSpec.monospaced, fontSpec.letterSpacing});
    widget->setFont(font(fontSpec));
}

void ViewStyle::setTextColor(QWidget* widget, DynamicColor color) const {
    widget->setProperty(kTextColor, colorValue(color));
    setForeground(widget, this->color(color));
}

void ViewStyle::setBackground(QWidget* widget, DynamicColor color) const {
    widget->setProperty(kBackground, colorValue(color));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, this->color(color));
    widget->setPalette(palette);
    // A plain child widget does not paint its Window colour without this. The flag stays on, so
    // restyle only has to renew the palette.
    widget->setAutoFillBackground(true);
}

void ViewStyle::setScrollBarColours(QAbstractScrollArea* area) const {
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        // The mark sits on the bar and not on the area, because restyle meets each bar as an
        // object of its own.
        bar->setProperty(kScrollBarColours, true);
        colourScrollBar(bar);
    }
}

void ViewStyle::colourScrollBar(QScrollBar* bar) const {
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, color(Tokens::panel));
    colours.setColor(QPalette::Base, color(Tokens::panel));
    colours.setColor(QPalette::Button, color(Tokens::track));
    for (auto role :
         {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        colours.setColor(role, color(Tokens::line));
    }
    bar->setPalette(colours);
}

void ViewStyle::setMargins(QLayout* layout, double left, double top, double right,
                           double bottom) const {
    // The points are kept unrounded, so that repeated changes of scale do not add up rounding
    // errors.
    layout->setProperty(kMargins, QVariantList{left, top, right, bottom});
    layout->setContentsMargins(px(left), px(top), px(right), px(bottom));
}

void ViewStyle::setSpacing(QLayout* layout, double points) const {
    layout->setProperty(kSpacing, points);
    layout->setSpacing(px(points));
}

void ViewStyle::setFixedSize(QWidget* widget, double width, double height) const {
    // Goes through the two single setters, so that each value is recorded under its own property.
    setFixedWidth(widget, width);
    setFixedHeight(widget, height);
}

void ViewStyle::setFixedWidth(QWidget* widget, double width) const {
    widget->setProperty(kFixedWidth, width);
    widget->setFixedWidth(px(width));
}

void ViewStyle::setFixedHeight(QWidget* widget, double height) const {
    widget->setProperty(kFixedHeight, height);
    widget->setFixedHeight(px(height));
}

// Takes any QObject, since apply passes every descendant of the root; what is neither a layout nor
// a widget is left alone.
void ViewStyle::restyle(QObject* object) const {
    if (auto* layout = qobject_cast<QLayout*>(object)) {
        const QVariant margins = layout->property(kMargins);
        // A recorded 0 is valid and applied again; a layout that was never given margins here
        // keeps its own.
        if (margins.isValid()) {
            const auto m = margins.toList();
            layout->setContentsMargins(px(m.value(0).toDouble()), px(m.value(1).toDouble()),
                                       px(m.value(2).toDouble()), px(m.value(3).toDouble()));
        }
        const QVariant spacing = layout->property(kSpacing);
        if (spacing.isValid()) layout->setSpacing(px(spacing.toDouble()));
        // The items inside may have changed size, so the size hints cached by the layout are
        // dropped.
        layout->invalidate();
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return;
    if (const QVariant f = widget->property(kFont); f.isValid()) {
        const auto v = f.toList();
        widget->setFont(
            font(FontSpec{v.value(0).toDouble(), static_cast<FontWeight>(v.value(1).toInt()),
                          v.value(2).toBool(), v.value(3).toDouble()}));
    }
    if (const QVariant c = widget->property(kTextColor); c.isValid()) {
        setForeground(widget, color(colorFrom(c)));
    }
    if (const QVariant c = widget->property(kBackground); c.isValid()) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color(colorFrom(c)));
        widget->setPalette(palette);
    }
    if (auto* bar = qobject_cast<QScrollBar*>(widget);
        bar && bar->property(kScrollBarColours).toBool()) {
        colourScrollBar(bar);
    }
    if (const QVariant w = widget->property(kFixedWidth); w.isValid()) {
        widget->setFixedWidth(px(w.toDouble()));
    }
    if (const QVariant h = widget->property(kFixedHeight); h.isValid()) {
        widget->setFixedHeight(px(h.toDouble()));
    }
    // A widget may work out its size or painting from the style directly, as TextField does, so
    // both are asked for anew even where nothing was recorded.
    widget->updateGeometry();
    widget->update();
}

// Changes this object in place, so widgets that hold a reference to it see the new values at their
// next paint. It must therefore be called on the style the tree was built with.
void ViewStyle::apply(QWidget* root, double scale, ColorScheme scheme) {
    struct Scroll {
        // Becomes null if the bar is deleted while the tree is restyled or events are delivered.
        QPointer<QScrollBar> bar;
        double logical;
    };
    std::vector<Scroll> scrolls;
    auto areas = root->findChildren<QAbstractScrollArea*>();
    // findChildren does not return the root itself.
    if (auto* self = qobject_cast<QAbstractScrollArea*>(root)) areas.prepend(self);
    for (auto* area : areas) {
        for (auto* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            // Divided by the old scale, so this must come before the style is replaced: 150 at
            // scale 1.5 is kept as 100 and set as 200 at scale 2.
            scrolls.push_back({bar, bar->value() / scale_});
        }
    }

    *this = ViewStyle(scale, scheme, families_);
    restyle(root);
    if (root->layout()) restyle(root->layout());
    for (auto* object : root->findChildren<QObject*>())
        restyle(object);

    // Lay the tree out at its new size before scrolling back to where it was.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (auto* layout : root->findChildren<QLayout*>())
        layout->activate();
    if (root->layout()) root->layout()->activate();
    // Activating a layout can post further requests, which are delivered before the scroll bars
    // are used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // setValue cuts a value to the bar's range, and the range follows from the layout; done
    // earlier, a position could be lost.
    for (const auto& scroll : scrolls) {
        if (scroll.bar)
            scroll.bar->setValue(static_cast<int>(std::lround(scroll.logical * scale_)));
    }
}

}  // namespace omx
