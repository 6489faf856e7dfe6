#include "platform/qt/QtWorkspace.h"

#include <QByteArray>
#include <QDesktopServices>

namespace omx {

void QtWorkspace::openUrl(const std::string& url) {
    const QUrl parsed = toQUrl(url);
    if (parsed.isValid()) QDesktopServices::openUrl(parsed);
}

QUrl QtWorkspace::toQUrl(const std::string& url) {
    // Strict, so that Qt keeps the encoding it is given instead of repairing it.
    return QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
}

}  // namespace omx
