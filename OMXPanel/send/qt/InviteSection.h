#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/SendIntent.h"
#include "kit/qt/ViewStyle.h"
#include "send/InviteModel.h"

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace omx {

class CopyTextButton;
class Pasteboard;
class Scheduler;
class TextLabel;

// How a new recipient is invited, and what the invitation will say: shown in the send sheet
// while the add form holds a usable address.
class InviteSection : public QWidget {
public:
    // pasteboard: none leaves out the copy button.
    InviteSection(const ViewStyle& style, Scheduler& scheduler, Pasteboard* pasteboard,
                  std::optional<std::string> sender, QWidget* parent = nullptr);

    std::function<void(InviteMode)> onMode;

    void display(InviteMode mode, const std::optional<InviteDraft>& preview,
                 const std::string& newEmail);

    QRadioButton* choice(InviteMode mode) const;
    // The text below the choices; hidden when there is none.
    TextLabel* explanation() const { return explanation_; }
    // The preview box and its lines; hidden without a preview.
    QWidget* previewBox() const { return box_; }
    TextLabel* previewTo() const { return to_; }
    TextLabel* previewSubject() const { return subject_; }
    TextLabel* previewBody() const { return body_; }
    CopyTextButton* copyButton() const { return copy_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void colourChoices();

    const ViewStyle& style_;
    std::optional<std::string> sender_;
    std::vector<InviteModel::Choice> choices_;
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    TextLabel* explanation_;
    QWidget* box_;
    TextLabel* to_;
    TextLabel* subject_;
    TextLabel* body_;
    CopyTextButton* copy_ = nullptr;
    bool colouring_ = false;
};

}  // namespace omx
