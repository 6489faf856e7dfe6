#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "kit/Tokens.h"
#include "platform/Appearance.h"

class QLayout;
class QWidget;

class QAbstractScrollArea;
class QScrollBar;

namespace omx {

struct FontFamilies {
    QString text;  // empty: the application's font
    QString mono;  // empty: the system's fixed-width font
};

// The scale and appearance a widget tree is drawn in. One logical point is one pixel at scale
// 1; every size, margin, radius, pen width and font of a view goes through px(), len() or
// font(). The setters below record the logical values on the widget or layout, so that apply()
// can set them again at a new scale without rebuilding the tree.
class ViewStyle {
public:
    explicit ViewStyle(double scale = 1.0, ColorScheme scheme = ColorScheme::light,
                       FontFamilies families = {});

    double scale() const { return scale_; }
    ColorScheme scheme() const { return scheme_; }

    // Whole pixels for layouts and fixed sizes.
    int px(double points) const;
    // Exact lengths for painting.
    qreal len(double points) const { return points * scale_; }
    QFont font(const FontSpec& fontSpec) const;
    QColor color(DynamicColor color, double opacity = 1.0) const;

    void setFont(QWidget* widget, const FontSpec& fontSpec) const;
    // Foreground of the widget and of the children that do not set their own.
    void setTextColor(QWidget* widget, DynamicColor color) const;
    void setBackground(QWidget* widget, DynamicColor color) const;
    // The area's scroll bars in the panel's colours; the desktop style would draw them in its
    // own, light in a dark panel.
    void setScrollBarColours(QAbstractScrollArea* area) const;
    void setMargins(QLayout* layout, double left, double top, double right, double bottom) const;
    void setMargins(QLayout* layout, double all) const { setMargins(layout, all, all, all, all); }
    void setSpacing(QLayout* layout, double points) const;
    void setFixedSize(QWidget* widget, double width, double height) const;
    void setFixedWidth(QWidget* widget, double width) const;
    void setFixedHeight(QWidget* widget, double height) const;

    // Draws the tree under root at a new scale and appearance, keeping the widgets and their
    // state: typed text, focus, and scroll positions in logical points.
    void apply(QWidget* root, double scale, ColorScheme scheme);

private:
    void colourScrollBar(QScrollBar* bar) const;
    void restyle(QObject* object) const;

    double scale_;
    ColorScheme scheme_;
    FontFamilies families_;
};

}  // namespace omx
