/*
 * Hands URLs, folders and files to the desktop. URL text is parsed strictly and ignored when
 * invalid, while local paths become file URLs. Revealing an item asks the file manager first and
 * opens the parent folder when that gets no proper reply.
 */
#include "platform/qt/QtWorkspace.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QString>
#include <QStringList>

namespace omx {

namespace {

QUrl fileUrl(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

}  // namespace

void QtWorkspace::openUrl(const std::string& url) {
    const QUrl parsed = toQUrl(url);
    if (parsed.isValid()) QDesktopServices::openUrl(parsed);
}

void QtWorkspace::openFolder(const std::filesystem::path& folder) {
    QDesktopServices::openUrl(fileUrl(folder));
}

void QtWorkspace::revealItem(const std::filesystem::path& item) {
    auto call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                               "/org/freedesktop/FileManager1",
                                               "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{fileUrl(item).toString(QUrl::FullyEncoded)} << QString();
    // Blocks the caller for up to 3 seconds; an error or time-out has another reply type.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage) return;
    openFolder(item.parent_path());
}

QUrl QtWorkspace::toQUrl(const std::string& url) {
    // Strict, so that Qt keeps the encoding it is given instead of repairing it.
    return QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
}

}  // namespace omx
