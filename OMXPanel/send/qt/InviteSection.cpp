/*
 * Offers the ways to invite someone as radio buttons and shows the matching explanation and draft
 * below them. A click reports its mode through onMode, while display() sets the tick and fills the
 * texts, so the mode itself is not stored here. One index ties the parts together: choices_[i],
 * buttons_[i] and group id i belong to the same choice. The buttons carry palettes of their own,
 * which are set at construction and again after a palette change.
 */
#include "send/qt/InviteSection.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kit/qt/CaptionLabel.h"
#include "kit/qt/CopyTextButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/WrappedRadioButton.h"

namespace omx {

namespace {}  // namespace

// choices_ is made from the member sender_, since the parameter has been moved from by then. This
// relies on sender_ being declared before choices_ in the class.
InviteSection::InviteSection(const ViewStyle& style, Scheduler& scheduler, Pasteboard* pasteboard,
                             std::optional<std::string> sender, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , sender_(std::move(sender))
    , choices_(InviteModel::choices(sender_)) {
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 6);
    column->addWidget(new CaptionLabel(style, InviteModel::Text::caption));
    group_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        auto* button = new WrappedRadioButton(buttonText(choices_[i].title));
        button->setAccessibleName(toQString(choices_[i].title));
        style.setFont(button, FontSpec{12});
        group_->addButton(button, static_cast<int>(i));
        buttons_.push_back(button);
        column->addWidget(button);
    }
    // idClicked follows a user's click and not setChecked(), so display() cannot call back into
    // onMode. The id is the index given to addButton() above; a negative one stands for no choice,
    // and onMode may be unset.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (onMode && id >= 0) onMode(choices_[static_cast<std::size_t>(id)].mode);
    });
    explanation_ = wrappedLabel(style, FontSpec{11}, Tokens::muted);
    column->addWidget(explanation_);
    // The invitation's lines on an inset box.
    box_ = new RoundedBox(style,
                          BoxLook{.fill = Tokens::panel2, .outline = Tokens::line, .radius = 6});
    auto* lines = new QVBoxLayout(box_);
    style.setMargins(lines, 8);
    style.setSpacing(lines, 4);
    to_ = wrappedLabel(style, FontSpec{11, FontWeight::semibold}, std::nullopt);
    subject_ = wrappedLabel(style, FontSpec{11, FontWeight::semibold}, std::nullopt);
    body_ = wrappedLabel(style, FontSpec{11}, Tokens::muted);
    lines->addWidget(to_);
    lines->addWidget(subject_);
    lines->addWidget(body_);
    column->addWidget(box_);
    if (pasteboard) {
        copy_ = new CopyTextButton(style, scheduler, *pasteboard, "");
        column->addWidget(copy_, 0, Qt::AlignLeft);
    }
    // Comes last because it goes through buttons_, which must be filled by then.
    colourChoices();
}

// Gives null when the mode is not among the choices offered for this sender.
QRadioButton* InviteSection::choice(InviteMode mode) const {
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        if (choices_[i].mode == mode) return buttons_[i];
    }
    return nullptr;
}

void InviteSection::display(InviteMode mode, const std::optional<InviteDraft>& preview,
                            const std::string& newEmail) {
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        // The group is exclusive, so Qt ignores setChecked(false) on the ticked button. Going from
        // choice 0 to choice 1, the first call changes nothing, and ticking button 1 then clears
        // button 0.
        const QSignalBlocker quiet(buttons_[i]);
        buttons_[i]->setChecked(choices_[i].mode == mode);
    }
    // Three results are possible: nothing, which hides everything below the choices; a text alone;
    // or a text with a draft, which also shows the box and the copy button. Without a draft the
    // box's labels keep their former text, unseen.
    const auto shown = InviteModel::below(mode, preview, newEmail, sender_);
    explanation_->setVisible(shown.has_value());
    explanation_->setPlainText(shown ? shown->text : "");
    const bool hasDraft = shown && shown->draft;
    box_->setVisible(hasDraft);
    if (copy_) copy_->setVisible(hasDraft);
    if (hasDraft) {
        to_->setPlainText("To: " + shown->draft->to);
        subject_->setPlainText("Subject: " + shown->draft->subject);
        body_->setPlainText(shown->draft->body);
        if (copy_) copy_->setText(shown->draft->body);
    }
}

void InviteSection::colourChoices() {
    if (colouring_) return;
    // Stops a palette change that arrives during the loop from starting a second pass.
    colouring_ = true;
    for (auto* button : buttons_) {
        QPalette colours = button->palette();
        colours.setColor(QPalette::WindowText, style_.color(Tokens::ink));
        colours.setColor(QPalette::ButtonText, style_.color(Tokens::ink));
        colours.setColor(QPalette::Base, style_.color(Tokens::panel2));
        // The style draws the circle's outline a shade darker than the window colour, which on
        // the dark panel would vanish.
        colours.setColor(QPalette::Window, style_.scheme() == ColorScheme::dark
                                               ? style_.color(Tokens::muted)
                                               : style_.color(Tokens::panel));
        colours.setColor(QPalette::Button, style_.color(Tokens::panel2));
        colours.setColor(QPalette::Text, style_.color(Tokens::accent));
        colours.setColor(QPalette::Highlight, style_.color(Tokens::accent));
        colours.setColor(QPalette::Mid, style_.color(Tokens::line));
        colours.setColor(QPalette::Dark, style_.color(Tokens::line));
        button->setPalette(colours);
    }
    colouring_ = false;
}

// Colours set on a button's own palette no longer follow the parent's, so they have to be set
// again when the palette changes.
void InviteSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) colourChoices();
}

}  // namespace omx
