#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace omx {

// Escape belongs to a sheet over the panel while it is shown, ahead of the panel's own keys.
// Installed on the sheet (and owned by it), it claims the key and runs onEscape when pressed.
class EscapeCloses : public QObject {
public:
    EscapeCloses(QWidget* sheet, std::function<void()> onEscape);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onEscape_;
};

}  // namespace omx
