#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;

namespace omx {

// A small titled window that floats above others, for the simple send and incoming-file
// windows. Escape closes it, and every close, by the user or by Escape, is told through
// onClose. Its default button answers Return only after the user has used the window (a click
// in it, or Tab or an arrow key): these windows come up unasked, and a Return typed for another
// window must not send or accept anything.
class FloatingWindow final : public QWidget {
public:
    FloatingWindow(const QString& title, QWidget* parent = nullptr);
    ~FloatingWindow() override;

    std::function<void()> onClose;
    void setDefaultButton(QAbstractButton* button) { default_ = button; }
    // A fresh show asks for a fresh interaction.
    void forgetInteraction() { interacted_ = false; }
    bool interacted() const { return interacted_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressDefault();

    QAbstractButton* default_ = nullptr;
    bool interacted_ = false;
};

}  // namespace omx
