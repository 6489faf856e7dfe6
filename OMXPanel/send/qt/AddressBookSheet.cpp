/*
 * Draws the address book from the state held by one flow object and turns clicks and typing into
 * calls on that flow. A store change arrives through the subscription, is read into a fresh input
 * for the flow and ends in a render that sets texts, rows and visibility. The form's buttons call
 * the flow first and render afterwards, so the widgets take no decisions of their own. The widgets
 * have to exist before the flow gets its callbacks, because rendering uses them without null
 * checks.
 */
#include "send/qt/AddressBookSheet.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kit/qt/CaptionLabel.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "send/AddressBookFromStore.h"
#include "send/AddressBookModel.h"
#include "send/SheetModel.h"
#include "send/qt/AddPersonForm.h"
#include "send/qt/SheetRows.h"

namespace omx {

namespace {

using namespace AddressBookModel;

// "Delete" in the form: the standard look with the text in the error colour.
class DeleteButton : public AccentButton {
public:
    using AccentButton::AccentButton;

protected:
    // Starts from the base look on each call, so whatever else AccentButton::look() decides is
    // kept and only the text colour differs.
    ButtonLook look() const override {
        ButtonLook look = AccentButton::look();
        look.text = Tokens::crit;
        return look;
    }
};

}  // namespace

BookRow::BookRow(const ViewStyle& style, const Contact& contact, QWidget* parent)
    : ContactRow(style, contact, Look::book, parent)
    , own_(wrappedLabel(style, FontSpec{11}, Tokens::muted, Text::ownComputers))
    , trust_(new CheckToggle(style, Text::alwaysAccept, FontSpec{11})) {
    // The note and the box share this holder below the address; display() shows one and hides the
    // other. The holder itself is not made transparent to the mouse, because in Qt that would cut
    // off its children too and the box could no longer be clicked.
    auto* third = new QWidget;
    auto* thirdColumn = new QVBoxLayout(third);
    style.setMargins(thirdColumn, 0, 3, 0, 0);
    style.setSpacing(thirdColumn, 0);
    thirdColumn->addWidget(own_);
    thirdColumn->addWidget(trust_, 0, Qt::AlignLeft);
    lines()->addWidget(third);
    own_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trust_->setToolTip(toolTipText(Text::alwaysAcceptHelp));
    // Reads contact() at the moment of the switch, not the constructor's argument: that reference
    // need not last, and display() may have replaced the contact since.
    trust_->onToggle = [this](bool on) {
        if (onTrust) onTrust(this->contact(), on);
    };
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!this->contact().isSelf && onEdit) onEdit(this->contact());
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = buildMenu(this);
        if (!menu) return;
        // popup() returns at once, so the menu has to outlive this handler; the attribute frees it
        // when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(at));
    });
    // The base constructor could run only ContactRow::display(), so this call sets the note and
    // the box as well. False is a starting value until the sheet passes the real approval.
    display(contact, false);
}

void BookRow::display(const Contact& contact, bool trusted) {
    ContactRow::display(contact, false);
    own_->setVisible(contact.isSelf);
    trust_->setVisible(!contact.isSelf);
    trust_->setChecked(trusted);
    // One box per person: each says whose sends it accepts.
    trust_->setAccessibleName(
        toQString(SheetModel::displayName(contact) + ": " + std::string(Text::alwaysAccept)));
    // The own computers' row does nothing when clicked.
    setFocusPolicy(contact.isSelf ? Qt::NoFocus : Qt::TabFocus);
}

CheckToggle* BookRow::trustToggle() const {
    return contact().isSelf ? nullptr : trust_;
}

// The menu belongs to the given parent. Its action is tied to this row, so it is dropped if the
// row is destroyed first, and removeFromList() checks isSelf once more.
QMenu* BookRow::buildMenu(QWidget* parent) {
    if (contact().isSelf) return nullptr;
    auto* menu = new QMenu(parent);
    menu->addAction(buttonText(Text::removeFromList), this, [this] { removeFromList(); });
    return menu;
}

AlsoRow::AlsoRow(const ViewStyle& style, const std::string& email, QWidget* parent)
    : RoundedBox(style, BoxLook{.outline = Tokens::line}, parent)
    , email_(new TextLabel(style, FontSpec{13}))
    , askAgain_(new AccentButton(style, Text::askAgain)) {
    auto* row = new QHBoxLayout(this);
    style.setMargins(row, 8);
    style.setSpacing(row, 8);
    email_->setPlainText(email);
    // With a minimum of 1 the layout can squeeze a long address, which would otherwise widen the
    // row.
    email_->setMinimumWidth(1);
    row->addWidget(email_, 1);
    row->addWidget(askAgain_);
    // The button's text is the same in each of these rows; the address tells a screen reader whom
    // this one concerns.
    askAgain_->setAccessibleDescription(toQString(email));
    connect(askAgain_, &QAbstractButton::clicked, this, [this, email] {
        if (onAskAgain) onAskAgain(email);
    });
}

AddressBookSheet::AddressBookSheet(PanelStore& store, const ViewStyle& style, QWidget* parent)
    : SheetFrame(
          style, {"AddressBookSheet", Text::title, Text::close}, [this] { flow_->close(); }, parent)
    , store_(store)
    , flow_(std::make_unique<AddressBookFlow>(AddressBookFromStore::actions(store))) {
    buildContent();

    flow_->changed = [this] { render(); };
    // The render puts the flow's state into the form first; the selection is made last, on the
    // text that stays in the field.
    flow_->duplicateAddress = [this] {
        render();
        addForm_->retypeAddress();
    };
    flow_->update(AddressBookFromStore::input(store_));
    changes_ = AddressBookFromStore::observe(store_, [this] { refresh(); });
    render();
}

// Members go in reverse order of declaration, so changes_ is destroyed before the flow and the row
// columns that its callback uses. Keep it declared last.
AddressBookSheet::~AddressBookSheet() = default;

TextField* AddressBookSheet::emailField() const {
    return addForm_->emailField();
}

TextField* AddressBookSheet::nameField() const {
    return addForm_->nameField();
}

TextLabel* AddressBookSheet::addError() const {
    return addForm_->errorLine();
}

AccentButton* AddressBookSheet::submitButton() const {
    return addForm_->addButton();
}

AccentButton* AddressBookSheet::cancelButton() const {
    return addForm_->cancelButton();
}

void AddressBookSheet::buildContent() {
    QVBoxLayout* list = column();

    hint_ = wrappedLabel(style_, FontSpec{12}, Tokens::muted, "");
    list->addWidget(hint_);
    auto* people = new QWidget;
    auto* peopleColumn = new QVBoxLayout(people);
    style_.setMargins(peopleColumn, 0);
    style_.setSpacing(peopleColumn, 14);
    rows_ = std::make_unique<KeyedColumn<BookRow>>(peopleColumn);
    list->addWidget(people);

    addPerson_ = new AccentButton(style_, Text::addPerson);
    // The render comes before the focus, so the form is already on show with its new state when
    // the e-mail field takes the keyboard.
    connect(addPerson_, &QAbstractButton::clicked, this, [this] {
        flow_->openAdd();
        render();
        addForm_->emailField()->setFocus(Qt::OtherFocusReason);
    });
    list->addWidget(addPerson_, 0, Qt::AlignLeft);
    list->addWidget(buildForm());

    also_ = new QWidget;
    auto* also = new QVBoxLayout(also_);
    style_.setMargins(also, 0);
    style_.setSpacing(also, 14);
    auto* caption = new CaptionLabel(style_, Text::alsoCaption);
    // The holder's margin gives the caption 6 more points above it and leaves the section's
    // spacing of 14 alone.
    auto* captionHolder = new QWidget;
    auto* captionRow = new QVBoxLayout(captionHolder);
    style_.setMargins(captionRow, 0, 6, 0, 0);
    captionRow->addWidget(caption);
    also->addWidget(captionHolder);
    also->addWidget(wrappedLabel(style_, FontSpec{11}, Tokens::muted, Text::alsoText));
    auto* alsoList = new QWidget;
    auto* alsoColumn = new QVBoxLayout(alsoList);
    style_.setMargins(alsoColumn, 0);
    style_.setSpacing(alsoColumn, 14);
    alsoRows_ = std::make_unique<KeyedColumn<AlsoRow>>(alsoColumn);
    also->addWidget(alsoList);
    list->addWidget(also_);
    list->addStretch(1);
}

QWidget* AddressBookSheet::buildForm() {
    addForm_ = new AddPersonForm(style_);
    delete_ = new DeleteButton(style_, Text::remove);
    addForm_->addTrailingButton(delete_);
    addForm_->onEmail = [this](const std::string& text) {
        flow_->setNewEmail(text);
        render();
    };
    // Unlike the e-mail, a typed name goes to the flow without a render; the form gets the flow's
    // person back at the next one.
    addForm_->onName = [this](const std::string& text) { flow_->setNewName(text); };
    addForm_->onAdd = [this] {
        flow_->submit();
        render();
    };
    addForm_->onCancel = [this] {
        flow_->cancelForm();
        render();
    };
    connect(delete_, &QAbstractButton::clicked, this, [this] {
        flow_->deleteEditing();
        render();
    });
    return addForm_;
}

void AddressBookSheet::refresh() {
    flow_->update(AddressBookFromStore::input(store_));
    render();
}

// Can be run at any time after buildContent(): it works out everything again from the flow and
// depends on nothing from the previous render, apart from the rows kept by key.
void AddressBookSheet::render() {
    const AddressBookInput& in = flow_->input();
    const AddressBookState& state = flow_->state();
    const AddPersonState& person = flow_->person();

    const auto shownHint = AddressBookModel::hint(in.configured, in.contacts.empty(), person.open);
    hint_->setVisible(shownHint.has_value());
    if (shownHint) {
        hint_->setPlainText(shownHint->text);
        style_.setTextColor(hint_, shownHint->notice ? Tokens::warn : Tokens::muted);
    }

    std::vector<std::pair<std::string, Contact>> entries;
    for (const auto& contact : in.contacts)
        entries.emplace_back(contact.id, contact);
    // Rows are keyed by contact id. The updater is empty on purpose: a Contact does not carry its
    // approval, so the loop below displays each entry, new or kept, together with the answer from
    // in.trusted. The row callbacks receive the contact from the row when they fire, so they
    // capture only the sheet.
    rows_->sync(entries, std::function<BookRow*(const Contact&)>([this](const Contact& contact) {
                    auto* row = new BookRow(style_, contact);
                    row->onEdit = [this](const Contact& c) {
                        flow_->openEdit(c);
                        render();
                        addForm_->emailField()->setFocus(Qt::OtherFocusReason);
                    };
                    row->onRemove = [this](const Contact& c) { flow_->remove(c); };
                    row->onTrust = [this](const Contact& c, bool on) { flow_->setTrusted(c, on); };
                    return row;
                }),
                std::function<void(BookRow&, const Contact&)>([](BookRow&, const Contact&) {}));
    for (const auto& contact : in.contacts) {
        if (auto* row = rows_->find(contact.id)) {
            row->display(contact, AddressBookModel::isTrusted(contact, in.trusted));
        }
    }

    // Button and form exclude each other: configured and closed shows the button, configured and
    // open shows the form, and not configured shows neither, even if person.open is true.
    addPerson_->setVisible(in.configured && !person.open);
    addForm_->setVisible(in.configured && person.open);
    addForm_->display(person);
    addForm_->setAddLabel(state.editing ? Text::save : AddPersonText::add);
    delete_->setVisible(state.editing.has_value());

    const auto others = otherTrusted(in.trusted, in.contacts);
    also_->setVisible(!others.empty());
    std::vector<std::pair<std::string, std::string>> alsoEntries;
    for (const auto& email : others)
        alsoEntries.emplace_back(email, email);
    // The address is both key and value, so a kept row can never need a new text and the updater
    // has nothing to do. A different address gets a different row.
    alsoRows_->sync(
        alsoEntries, std::function<AlsoRow*(const std::string&)>([this](const std::string& email) {
            auto* row = new AlsoRow(style_, email);
            row->onAskAgain = [this](const std::string& e) { flow_->askAgain(e); };
            return row;
        }),
        std::function<void(AlsoRow&, const std::string&)>([](AlsoRow&, const std::string&) {}));
}

}  // namespace omx
