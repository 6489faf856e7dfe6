#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/Dialogs.h"

namespace omx {

// QMessageBox and QFileDialog, application-modal but shown without a nested event loop, so that
// engine events and timers go on while they are open.
class QtDialogs final : public Dialogs {
public:
    // parent: the window the dialogs belong to, none for windows of their own.
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void alert(AlertRequest request,
               std::function<void(std::optional<std::size_t>)> completion) override;
    void pickFolder(FolderRequest request,
                    std::function<void(std::optional<std::filesystem::path>)> completion) override;
    void raiseOpen() override;
    void beep() override;

private:
    void present(QWidget* dialog);

    QWidget* parent_;
    std::vector<QPointer<QWidget>> open_;
};

}  // namespace omx
