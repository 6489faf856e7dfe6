#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Contact.h"
#include "kit/qt/KeyedColumn.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace omx {

class AccentButton;
class CardFrame;
class PanelStore;
class TextField;
class TextLabel;
class WrappedLabel;
class ViewStyle;

// The simple send window's content: the address book as a checklist with a Send button, a
// form to add a person, and the question about an earlier send of the same files. A send from
// here goes at once, with the default priority, as one send and without a note.
class SimpleSendView final : public QWidget {
public:
    SimpleSendView(PanelStore& store, const ViewStyle& style, QWidget* parent = nullptr);
    ~SimpleSendView() override;

    // The window came on screen: the selection starts again for the intent in front.
    void cameOnScreen();
    // The store changed.
    void refresh();

    QAbstractButton* sendButton() const;
    QAbstractButton* plusButton() const;
    TextField* emailField() const { return email_; }
    TextField* nameField() const { return name_; }
    AccentButton* addButton() const { return add_; }
    // The row of a contact, by id; none when it is not listed.
    QAbstractButton* row(const std::string& contactId) const;
    QWidget* duplicateCard() const;
    const std::set<std::string>& selected() const { return selected_; }

private:
    void preselect();
    void toggle(const std::string& contactId);
    void togglePlus();
    void addPerson();
    void send();
    void syncRows();

    PanelStore& store_;
    const ViewStyle& style_;
    std::set<std::string> selected_;
    bool adding_ = false;
    std::optional<std::string> addError_;
    bool addBusy_ = false;
    std::optional<std::string> invitedEmail_;
    std::optional<std::string> intentId_;
    std::vector<Contact> contacts_;

    QAbstractButton* plus_ = nullptr;
    AccentButton* send_ = nullptr;
    WrappedLabel* summary_ = nullptr;
    QWidget* form_ = nullptr;
    TextField* email_ = nullptr;
    TextField* name_ = nullptr;
    QButtonGroup* invite_ = nullptr;
    WrappedLabel* error_ = nullptr;
    AccentButton* add_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TextLabel* empty_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::unique_ptr<KeyedColumn<QAbstractButton>> rowColumn_;
    QWidget* duplicate_ = nullptr;
};

}  // namespace omx
