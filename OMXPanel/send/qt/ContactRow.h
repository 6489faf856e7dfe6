#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/HeldCheckButton.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"

class QVBoxLayout;

namespace omx {

class SymbolIcon;

// A person's initials on a circle of the track colour, 26 points across.
class InitialsBadge : public TextLabel {
public:
    explicit InitialsBadge(const ViewStyle& style, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
};

// One address-book entry in a rounded box: initials, name and (but in simple mode) the
// address. Where people are chosen a click chooses or unchooses the person and a checkmark shows
// the choice; the owner holds the choice. The context menu removes the entry (not the user's
// own); the address book's rows, which edit instead, build on this.
class ContactRow : public HeldCheckButton {
public:
    enum class Look {
        sheet,   // name, address and checkmark
        simple,  // a larger name, no address line
        book,    // name and address; a click edits, nothing is chosen
    };

    ContactRow(const ViewStyle& style, const Contact& contact, Look look = Look::sheet,
               QWidget* parent = nullptr);

    std::function<void(const Contact&)> onToggle;
    std::function<void(const Contact&)> onRemove;

    void display(const Contact& contact, bool selected);
    const Contact& contact() const { return contact_; }
    bool selected() const { return isChecked(); }
    ElidedLabel* nameLine() const { return name_; }
    // None in simple mode.
    ElidedLabel* addressLine() const { return address_; }
    bool checkmarkShown() const;
    // The context menu's entries, as shown.
    std::vector<std::string> menuEntries() const;
    void removeFromList();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Under the name and address: the address book's own lines.
    QVBoxLayout* lines() const { return lines_; }
    void askToggle(bool wanted) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    Look look_;
    Contact contact_;
    InitialsBadge* badge_;
    QVBoxLayout* lines_;
    ElidedLabel* name_;
    ElidedLabel* address_ = nullptr;
    SymbolIcon* check_ = nullptr;
};

}  // namespace omx
