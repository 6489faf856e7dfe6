#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "engine/Contact.h"
#include "kit/qt/HeldCheckButton.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "send/SheetModel.h"

class QVBoxLayout;

namespace omx {

class LimitedLabel;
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

// The box that sums up the files of a send and the sends waiting after it.
class SummaryBox : public QWidget {
public:
    explicit SummaryBox(const ViewStyle& style, QWidget* parent = nullptr);

    void display(const SheetModel::Summary& summary);
    TextLabel* counts() const { return counts_; }
    LimitedLabel* names() const { return names_; }
    const std::vector<TextLabel*>& warnings() const { return warnings_; }
    // None while nothing waits.
    TextLabel* waiting() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    QVBoxLayout* column_;
    TextLabel* counts_;
    LimitedLabel* names_;
    std::vector<TextLabel*> warnings_;
    QWidget* waitingRow_;
    TextLabel* waiting_;
};

// One address-book entry under "PEOPLE": a click chooses or unchooses the person; the context
// menu removes the entry (not the user's own).
class ContactRow : public HeldCheckButton {
public:
    ContactRow(const ViewStyle& style, const Contact& contact, QWidget* parent = nullptr);

    std::function<void(const Contact&)> onToggle;
    std::function<void(const Contact&)> onRemove;

    void display(const Contact& contact, bool selected);
    const Contact& contact() const { return contact_; }
    bool selected() const { return isChecked(); }
    TextLabel* nameLine() const { return name_; }
    TextLabel* addressLine() const { return address_; }
    bool checkmarkShown() const;
    // The context menu's entries, as shown.
    std::vector<std::string> menuEntries() const;
    void removeFromList();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void askToggle(bool wanted) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewStyle& style_;
    Contact contact_;
    InitialsBadge* badge_;
    TextLabel* name_;
    TextLabel* address_;
    SymbolIcon* check_;
};

}  // namespace omx
