#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "kit/qt/ViewStyle.h"
#include "send/AddPersonFlow.h"

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace omx {

class AccentButton;
class TextField;
class TextLabel;

// The form that adds a person: e-mail and name fields, the error line, "Add" and "Cancel". It
// shows an AddPersonState and hands what the user does to its owner.
class AddPersonForm : public QWidget {
public:
    explicit AddPersonForm(const ViewStyle& style, QWidget* parent = nullptr);

    std::function<void(const std::string&)> onEmail;
    std::function<void(const std::string&)> onName;
    std::function<void()> onAdd;
    std::function<void()> onCancel;

    // Shows the typed text, the error and whether "Add" may be pressed.
    void display(const AddPersonState& state);
    void setAddLabel(std::string_view label);
    // Goes between the fields and the error line.
    void addBelowFields(QLayout* layout);
    // Goes at the end of the buttons' row, at least 24 points after "Cancel".
    void addTrailingButton(QAbstractButton* button);
    // The typed address was refused: the e-mail field takes the keyboard with its text selected,
    // so that the next keystroke replaces it.
    void retypeAddress();

    QVBoxLayout* column() const { return column_; }
    TextField* emailField() const { return email_; }
    TextField* nameField() const { return name_; }
    TextLabel* errorLine() const { return error_; }
    AccentButton* addButton() const { return add_; }
    AccentButton* cancelButton() const { return cancel_; }

private:
    const ViewStyle& style_;
    QVBoxLayout* column_;
    TextField* email_;
    TextField* name_;
    TextLabel* error_;
    QHBoxLayout* buttons_;
    AccentButton* add_;
    AccentButton* cancel_;
};

}  // namespace omx
