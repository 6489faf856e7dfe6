#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace omx {

// QMessageBox and QFileDialog, opened with open() so that the event loop keeps running while
// they are shown: engine events and timers go on meanwhile.
class QtDialogs final : public Dialogs {
public:
    // parent: the window the dialogs belong to, none for windows of their own.
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void alert(AlertRequest request,
               std::function<void(std::optional<std::size_t>)> completion) override;
    void pickFolder(FolderRequest request,
                    std::function<void(std::optional<std::filesystem::path>)> completion) override;

private:
    QWidget* parent_;
};

}  // namespace omx
