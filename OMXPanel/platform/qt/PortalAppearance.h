#pragma once

#include <QObject>
#include <optional>

#include "platform/Appearance.h"
#include "platform/Published.h"

class QDBusMessage;

namespace omx {

// The desktop portal's "color-scheme" setting, read over the session bus and followed while it
// changes; without a portal answer (or with "no preference") the application palette's
// lightness decides.
class PortalAppearance final : public QObject, public Appearance {
    Q_OBJECT

public:
    explicit PortalAppearance(QObject* parent = nullptr);
    ~PortalAppearance() override;

    ColorScheme scheme() const override;
    Subscription observe(std::function<void()> onChange) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void settingChanged(const QDBusMessage& message);

private:
    void setPortalValue(std::optional<ColorScheme> value);

    std::optional<ColorScheme> portal_;
    ColorScheme shown_;
    Signal<> changed_;
};

}  // namespace omx
