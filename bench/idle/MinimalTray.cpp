// The smallest Qt tray application we compare OMXPanel's idle costs with: an icon in the tray
// and a hidden window of the panel's size, built with the same compiler and flags.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.drawEllipse(3, 3, 16, 16);
    }
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip("Minimal tray");
    icon.show();
    QWidget panel;
    panel.resize(360, 480);
    return app.exec();
}
