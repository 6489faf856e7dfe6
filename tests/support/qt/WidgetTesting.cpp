/*
 * Gives widget tests repeatable fonts, event handling and pictures. Both render functions show the
 * widget if needed and call settle() before drawing, so pending layouts are in the image. The
 * right-edge check only measures current geometry, so callers settle first if layouts may be
 * pending.
 */
#include "support/qt/WidgetTesting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace omx::test {

FontFamilies pinnedFonts() {
    return FontFamilies{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono")};
}

void usePinnedFonts() {
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"}) {
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/") +
                                          QLatin1String(file));
    }
    QApplication::setFont(QFont(pinnedFonts().text));
}

void settle() {
    // Layouts go first; deferred deletes are sent explicitly because processEvents() alone does
    // not deliver them outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QImage render(QWidget* widget) {
    if (!widget->isVisible()) widget->show();
    settle();
    return widget->grab().toImage();
}

QImage renderOwnPainting(QWidget* widget) {
    if (!widget->isVisible()) widget->show();
    settle();
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared first; what the widget leaves unpainted
    // then stays transparent.
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

std::vector<std::string> pastRightEdge(QWidget* window) {
    std::vector<std::string> found;
    const auto name = [](QWidget* w) {
        std::string text = w->metaObject()->className();
        if (!w->objectName().isEmpty()) text += " " + w->objectName().toStdString();
        // The nearest named ancestor helps to find a widget that has no name of its own.
        for (QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
            if (!up->objectName().isEmpty()) {
                text += " in " + up->objectName().toStdString();
                break;
            }
        }
        return text;
    };
    // This is the first pixel column past the widget, so a child that exactly fills its parent
    // compares equal to the edge and passes.
    const auto rightOf = [](QWidget* w) { return w->mapToGlobal(QPoint(w->width(), 0)).x(); };
    const int right = rightOf(window);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isVisible() || child->width() <= 0) continue;
        // Qt keeps a menu on the screen by itself.
        if (child->window() != window->window() && qobject_cast<QMenu*>(child->window())) continue;
        // Inside a scroll area nothing scrolls sideways: its viewport is the edge.
        int edge = right;
        const char* where = "the window";
        for (QWidget* up = child->parentWidget(); up && up != window; up = up->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
            if (area && area->viewport() == up && child != up) {
                // The smaller edge wins, since a viewport may itself run past the window. With the
                // window ending at 400 and the viewport at 380, a child reaching 392 is reported
                // as 12 px past its scroll area.
                edge = std::min(edge, rightOf(up));
                where = "its scroll area";
                break;
            }
        }
        const int reach = rightOf(child);
        if (reach > edge) {
            found.push_back(name(child) + " reaches " + std::to_string(reach - edge) + " px past " +
                            where + " (" + std::to_string(child->width()) + " wide)");
        }
    }
    return found;
}

bool activate(QWidget* widget) {
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

}  // namespace omx::test
