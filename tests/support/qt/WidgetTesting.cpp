#include "support/qt/WidgetTesting.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QTest>
#include <QWidget>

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
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool activate(QWidget* widget) {
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

}  // namespace omx::test
