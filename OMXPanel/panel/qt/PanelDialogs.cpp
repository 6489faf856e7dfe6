/*
 * Builds two small dialogs in code and shows them without blocking the caller. Each static open()
 * constructs its dialog on the heap and hands it to a shared helper that shows it and makes it
 * delete itself on closing. The rename dialog routes Save, Cancel and destruction through one
 * function that passes the answer on at most once. The About dialog has no answer to give and
 * leaves out the lines whose text is empty.
 */
#include "panel/qt/PanelDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/qt/TextLabel.h"

namespace omx {
namespace {

QLabel* plainLabel(std::string_view text, bool bold = false) {
    auto* label = new QLabel;
    // Plain text keeps Qt from reading markup into the string, so a "<b>" in it shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(toQString(text));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

void present(QDialog* dialog) {
    // The dialog deletes itself when closed, so the pointer open() returns must not be used after
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace

RenameDialog* RenameDialog::open(const std::string& currentName,
                                 std::function<void(std::optional<std::string>)> done) {
    auto* dialog = new RenameDialog(currentName, std::move(done));
    present(dialog);
    dialog->field_->setFocus(Qt::OtherFocusReason);
    return dialog;
}

RenameDialog::RenameDialog(const std::string& currentName,
                           std::function<void(std::optional<std::string>)> done)
    : field_(new QLineEdit), done_(std::move(done)) {
    setObjectName(QStringLiteral("RenameDialog"));
    setWindowTitle(QStringLiteral("Ombrix"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(plainLabel(HeaderText::renameMessage, true));
    column->addWidget(plainLabel(HeaderText::renameInformative));
    field_->setText(toQString(currentName));
    field_->setAccessibleName(QStringLiteral("Computer name"));
    field_->setFixedSize(260, 24);
    column->addWidget(field_);
    auto* buttons = new QDialogButtonBox;
    auto* saveButton = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    saveButton->setDefault(true);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Cancel, Escape and the window's close button all end in QDialog's rejected signal, so this
    // one connection answers for them.
    connect(this, &QDialog::rejected, this, [this] { finishWith(std::nullopt); });
}

// Gone without an answer (the application ending while it is shown).
RenameDialog::~RenameDialog() {
    finishWith(std::nullopt);
}

void RenameDialog::save() {
    // The answer goes out before accept() closes the dialog, so the closing finds done_ already
    // empty.
    finishWith(field_->text().toStdString());
    accept();
}

void RenameDialog::finishWith(std::optional<std::string> answer) {
    if (!done_) return;
    // The callback is moved out and done_ cleared before the call, because a moved-from
    // std::function has no guaranteed state. If the callback closes the dialog or leads back here,
    // the check above returns at once and no second answer is given.
    auto done = std::move(done_);
    done_ = nullptr;
    done(std::move(answer));
}

AboutDialog* AboutDialog::open(const AboutText& text) {
    auto* dialog = new AboutDialog(text);
    present(dialog);
    return dialog;
}

AboutDialog::AboutDialog(const AboutText& text) {
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About Ombrix"));
    auto* column = new QVBoxLayout(this);
    auto* name = plainLabel(text.name, true);
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    name->setFont(font);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    if (!text.version.empty()) {
        auto* version = plainLabel("Version " + text.version);
        version->setAlignment(Qt::AlignHCenter);
        version->setObjectName(QStringLiteral("AboutVersion"));
        column->addWidget(version);
    }
    if (!text.versionLine.empty()) {
        auto* line = plainLabel(text.versionLine);
        line->setAlignment(Qt::AlignHCenter);
        line->setObjectName(QStringLiteral("AboutVersionLine"));
        column->addWidget(line);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Qt gives the standard Close button the reject role, so a click arrives as rejected, not
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    setMinimumWidth(280);
}

}  // namespace omx
