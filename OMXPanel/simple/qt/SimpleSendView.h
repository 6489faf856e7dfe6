#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kit/qt/KeyedColumn.h"
#include "simple/SimpleSendFlow.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace omx {

class AccentButton;
class AddPersonForm;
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
    TextField* emailField() const;
    TextField* nameField() const;
    AccentButton* addButton() const;
    // The row of a contact, by id; none when it is not listed.
    QAbstractButton* row(const std::string& contactId) const;
    QWidget* duplicateCard() const;
    const std::set<std::string>& selected() const;
    const SimpleSendFlow& flow() const { return *flow_; }

private:
    // Shows what the flow and the application state hold.
    void render();
    void togglePlus();
    void syncRows();

    PanelStore& store_;
    const ViewStyle& style_;
    std::unique_ptr<SimpleSendFlow> flow_;

    QAbstractButton* plus_ = nullptr;
    AccentButton* send_ = nullptr;
    WrappedLabel* summary_ = nullptr;
    AddPersonForm* form_ = nullptr;
    QButtonGroup* invite_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TextLabel* empty_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::unique_ptr<KeyedColumn<QAbstractButton>> rowColumn_;
    QWidget* duplicate_ = nullptr;
};

}  // namespace omx
