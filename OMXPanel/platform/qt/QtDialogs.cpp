/*
 * Shows alerts and folder pickers without blocking: each call builds a dialog, connects its
 * outcome to the caller's completion and returns once it is shown. Two signals can end a request,
 * finished and destroyed, and both share one OnceCompletion so that the caller is answered a
 * single time. present() keeps guarded pointers to the dialogs, which raiseOpen() uses to bring
 * them forward again. The dialogs delete themselves on closing, so nothing here owns them
 * afterwards.
 */
#include "platform/qt/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace omx {

namespace {

void bringToFront(QWidget* dialog) {
    dialog->raise();
    dialog->activateWindow();
}

// Runs completion once: with the answer when the dialog finishes, or with none when it is
// destroyed first (the application ending while it is shown).
template <class Answer>
class OnceCompletion {
public:
    explicit OnceCompletion(std::function<void(std::optional<Answer>)> completion)
        : completion_(std::move(completion)) {}

    void operator()(std::optional<Answer> answer) {
        // Empty once answered: the destroyed signal that follows a normal finish ends here.
        if (!completion_) return;
        // Moved out and cleared before the call, so that a completion that leads back here cannot
        // run twice.
        auto completion = std::move(completion_);
        completion_ = nullptr;
        completion(std::move(answer));
    }

private:
    std::function<void(std::optional<Answer>)> completion_;
};

}  // namespace

// Modal to the whole application, so that the panel and the status menu cannot open a second
// one behind it; brought to the front with the application.
void QtDialogs::present(QWidget* dialog) {
    // Closed dialogs have turned into null pointers; dropping them here keeps the list from
    // growing with each one shown.
    std::erase_if(open_, [](const QPointer<QWidget>& d) { return d.isNull(); });
    open_.emplace_back(dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    bringToFront(dialog);
}

void QtDialogs::raiseOpen() {
    for (const auto& dialog : open_) {
        // Entries are pruned only when another dialog is presented, so null ones can still be met
        // here. Going in opening order leaves the newest on top.
        if (dialog && dialog->isVisible()) bringToFront(dialog);
    }
}

void QtDialogs::beep() {
    QApplication::beep();
}

void QtDialogs::alert(AlertRequest request,
                      std::function<void(std::optional<std::size_t>)> completion) {
    auto* box = new QMessageBox(parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(request.message));
    box->setInformativeText(QString::fromStdString(request.informativeText));
    std::vector<QAbstractButton*> buttons;
    for (const auto& title : request.buttons) {
        // "&" in a title is a character, not a mnemonic.
        const QString text = QString::fromStdString(title).replace('&', QStringLiteral("&&"));
        // Kept in the order of request.buttons, because the answer is an index into that list.
        buttons.push_back(box->addButton(text, QMessageBox::ActionRole));
    }
    if (!buttons.empty()) box->setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    // An index outside the list is ignored, leaving the choice of escape button to QMessageBox.
    if (request.escapeButton && *request.escapeButton < buttons.size()) {
        box->setEscapeButton(buttons[*request.escapeButton]);
    }
    auto once = std::make_shared<OnceCompletion<std::size_t>>(std::move(completion));
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, once](int) {
        // The position of the clicked button is the answer: the third of three gives 2. With
        // escapeButton set to 2, pressing Escape gives 2 as well.
        const auto clicked = std::find(buttons.begin(), buttons.end(), box->clickedButton());
        if (clicked == buttons.end()) {
            (*once)(std::nullopt);
        } else {
            (*once)(static_cast<std::size_t>(clicked - buttons.begin()));
        }
    });
    // Answers with none if the box is destroyed without finishing, for instance along with its
    // parent.
    QObject::connect(box, &QObject::destroyed, [once] { (*once)(std::nullopt); });
    present(box);
}

void QtDialogs::pickFolder(FolderRequest request,
                           std::function<void(std::optional<std::filesystem::path>)> completion) {
    auto* dialog = new QFileDialog(parent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog: a portal's native one ignores the accept button's label.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowTitle(QString::fromStdString(request.message));
    dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    if (request.startFolder) {
        dialog->setDirectory(QString::fromStdString(request.startFolder->string()));
    }
    auto once = std::make_shared<OnceCompletion<std::filesystem::path>>(std::move(completion));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, once](int result) {
        const QStringList chosen = dialog->selectedFiles();
        // The result is tested as well as the list, since selectedFiles() can name a folder even
        // after the dialog was rejected.
        if (result != QDialog::Accepted || chosen.isEmpty()) {
            (*once)(std::nullopt);
        } else {
            (*once)(std::filesystem::path(chosen.front().toStdString()));
        }
    });
    // As for alerts, this covers a dialog destroyed before it finished.
    QObject::connect(dialog, &QObject::destroyed, [once] { (*once)(std::nullopt); });
    present(dialog);
}

}  // namespace omx
