#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

namespace omx {

// One picture of an icon as StatusNotifierItem hosts take it: ARGB32 in network byte order.
struct NotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using NotifierPixmaps = QVector<NotifierPixmap>;

struct NotifierToolTip {
    QString iconName;
    NotifierPixmaps icon;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const NotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, NotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const NotifierToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, NotifierToolTip& tip);

// The icon as a StatusNotifierItem on the session bus, for hosts that draw icons themselves
// (they register with org.kde.StatusNotifierWatcher). Without a menu of its own on the bus:
// a host that wants one calls ContextMenu, and the menu is shown there.
class StatusNotifierItem final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(omx::NotifierPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString AttentionIconName READ iconName)
    Q_PROPERTY(omx::NotifierPixmaps AttentionIconPixmap READ iconPixmap)
    Q_PROPERTY(omx::NotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)

public:
    static constexpr const char* kPath = "/StatusNotifierItem";

    explicit StatusNotifierItem(QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Positions are the host's, in screen coordinates.
    std::function<void(int x, int y)> onActivate;
    std::function<void(int x, int y)> onContextMenu;

    // Claims its name and object on the bus and asks the watcher to show it; again after a
    // watcher restart. False when the bus refuses.
    bool registerWith(QDBusConnection bus);
    // Drops its name: the watcher forgets the item.
    void unregister();
    bool registered() const { return registered_; }

    void setIcon(const QImage& image);
    void setToolTip(const QString& text);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("ombrix"); }
    QString title() const { return QStringLiteral("Ombrix"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return {}; }
    NotifierPixmaps iconPixmap() const { return pixmaps_; }
    NotifierToolTip toolTip() const;
    bool itemIsMenu() const { return false; }

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewIcon();
    void NewAttentionIcon();
    void NewToolTip();
    void NewStatus(const QString& status);
    void NewTitle();

private:
    QString serviceName_;
    QDBusConnection bus_{QString()};
    bool registered_ = false;
    NotifierPixmaps pixmaps_;
    QString toolTip_ = QStringLiteral("Ombrix");
};

}  // namespace omx

Q_DECLARE_METATYPE(omx::NotifierPixmap)
Q_DECLARE_METATYPE(omx::NotifierToolTip)
