#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "kit/qt/KeyedColumn.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/SheetFrame.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Subscription.h"
#include "send/AddressBookFlow.h"
#include "send/qt/AddPersonForm.h"
#include "send/qt/ContactRow.h"

class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace omx {

class AccentButton;
class CheckToggle;
class PanelStore;
class PressButton;
class TextField;
class TextLabel;

// One person in the address book: a click edits the entry, its box switches the standing
// approval, its context menu removes it. The user's own computers are neither edited nor
// removed and have no box.
class BookRow : public ContactRow {
public:
    BookRow(const ViewStyle& style, const Contact& contact, QWidget* parent = nullptr);

    std::function<void(const Contact&)> onEdit;
    std::function<void(const Contact&, bool)> onTrust;

    void display(const Contact& contact, bool trusted);
    TextLabel* ownNote() const { return own_; }
    // None for the user's own computers.
    CheckToggle* trustToggle() const;
    // The context menu as it opens; none for the user's own computers.
    QMenu* buildMenu(QWidget* parent);

private:
    TextLabel* own_;
    CheckToggle* trust_;
};

// An approval of someone not in the book, with "Ask me again".
class AlsoRow : public RoundedBox {
public:
    AlsoRow(const ViewStyle& style, const std::string& email, QWidget* parent = nullptr);

    std::function<void(const std::string&)> onAskAgain;
    AccentButton* askAgainButton() const { return askAgain_; }
    TextLabel* emailLine() const { return email_; }

private:
    TextLabel* email_;
    AccentButton* askAgain_;
};

// The address book over the panel: the people the user sends to, the form that adds and edits
// them, and the standing approvals of people not in it. Everything shown comes from the store.
class AddressBookSheet : public SheetFrame {
public:
    AddressBookSheet(PanelStore& store, const ViewStyle& style, QWidget* parent = nullptr);
    ~AddressBookSheet() override;

    void refresh();
    const AddressBookFlow& flow() const { return *flow_; }

    // For tests and pictures.
    TextLabel* hint() const { return hint_; }
    BookRow* row(const std::string& contactId) const { return rows_->find(contactId); }
    AccentButton* addPersonButton() const { return addPerson_; }
    AddPersonForm* addForm() const { return addForm_; }
    TextField* emailField() const;
    TextField* nameField() const;
    TextLabel* addError() const;
    AccentButton* submitButton() const;
    AccentButton* cancelButton() const;
    AccentButton* deleteButton() const { return delete_; }
    QWidget* alsoSection() const { return also_; }
    AlsoRow* alsoRow(const std::string& email) const { return alsoRows_->find(email); }
    QScrollArea* scrollArea() const { return scroll(); }

private:
    void buildContent();
    QWidget* buildForm();
    void render();

    PanelStore& store_;
    std::unique_ptr<AddressBookFlow> flow_;

    TextLabel* hint_ = nullptr;
    std::unique_ptr<KeyedColumn<BookRow>> rows_;
    AccentButton* addPerson_ = nullptr;
    AddPersonForm* addForm_ = nullptr;
    AccentButton* delete_ = nullptr;
    QWidget* also_ = nullptr;
    std::unique_ptr<KeyedColumn<AlsoRow>> alsoRows_;
    Subscription changes_;
};

}  // namespace omx
