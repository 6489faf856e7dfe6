#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "kit/qt/CodeBoxes.h"
#include "kit/qt/ReplaceableChild.h"
#include "shared/SecretEntry.h"
#include "shared/SharedFoldersPort.h"

class QHBoxLayout;
class QVBoxLayout;

namespace omx {

class PressButton;
class Scheduler;
class SegmentedPicker;
class SymbolIcon;
class TextField;
class TextLabel;
class ViewStyle;

// Choosing a new PIN or password, which the engine judges: a PIN in six masked boxes typed
// twice, a password in two masked fields. The owner reads the outcome from kind() and secret(),
// told by onChanged; the form owning it builds a fresh one each time it opens.
class NewSecretFields : public QWidget {
public:
    // check: asks the engine whether it would take a value.
    NewSecretFields(SharedFoldersActions::CheckSecret check, Scheduler& scheduler,
                    const ViewStyle& style, const std::string& kind, QWidget* parent = nullptr);

    const std::string& kind() const { return entry_.kind(); }
    // Empty while no value is accepted.
    const std::string& secret() const { return entry_.secret(); }
    const NewSecretEntry& entry() const { return entry_; }
    // A kind set by the owner starts over as the picker does.
    void setKind(const std::string& kind);
    std::function<void()> onChanged;

    // For tests and pictures.
    SegmentedPicker* picker() const { return picker_; }
    CodeBoxes* firstBoxes() const { return first_; }
    // Only while the second PIN entry is awaited.
    CodeBoxes* againBoxes() const { return again_.get(); }
    PressButton* startAgainButton() const { return startAgain_; }
    PressButton* differentPinButton() const { return differentPin_; }
    TextField* passwordField() const { return password_; }
    TextField* repeatField() const { return repeat_; }
    TextLabel* statusLabel() const { return status_; }
    QWidget* statusLine() const { return statusLine_; }

private:
    void reset();
    void pinEntered();
    void pinConfirmed();
    void passwordEdited();
    void ask(const SecretCheck& check);
    // Shows what the entry holds and tells the owner.
    void render();

    SharedFoldersActions::CheckSecret check_;
    Scheduler& scheduler_;
    const ViewStyle& style_;
    NewSecretEntry entry_;
    std::string shownSecret_;
    std::string shownKind_;

    SegmentedPicker* picker_;
    QWidget* pinEntry_;
    QVBoxLayout* pinColumn_;
    TextLabel* pinTitle_;
    CodeBoxes* first_;
    ReplaceableChild<CodeBoxes> again_;
    PressButton* startAgain_;
    PressButton* differentPin_;
    TextLabel* hint_;
    QWidget* passwordEntry_;
    TextField* password_;
    TextField* repeat_;
    QWidget* statusLine_;
    SymbolIcon* tick_;
    TextLabel* status_;
};

// The current PIN or password of a folder, for a change of secret; checked by nobody here.
class CurrentSecretField : public QWidget {
public:
    CurrentSecretField(Scheduler& scheduler, const ViewStyle& style, const std::string& kind,
                       QWidget* parent = nullptr);

    std::string text() const;
    void clear();
    std::function<void()> onChanged;

    CodeBoxes* boxes() const { return boxes_; }
    TextField* field() const { return field_; }

private:
    CodeBoxes* boxes_ = nullptr;
    TextField* field_ = nullptr;
};

// Marks a field as a masked secret: no echo, nothing predicted or learnt by input methods.
void makeSecretField(TextField* field);

}  // namespace omx
