/*
 * Shows one clash as a warning card and sends the chosen decision to the store. A different clash
 * replaces the whole card through build(), while applyAll_ lives in the banner, so the tick is
 * carried over to the new checkbox. Ticking the box only adds or removes the list of clashes
 * through showList(); the rest of the card stays.
 */
#include "send/qt/RemoteCollisionBanner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/qt/CardFrame.h"
#include "kit/qt/ClashList.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "send/AlertsFromStore.h"
#include "send/BannerModel.h"

namespace omx {

// The outer layout is made before build(), which adds the card through layout().
RemoteCollisionBanner::RemoteCollisionBanner(PanelStore& store, const ViewStyle& style,
                                             RemoteCollision collision, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , store_(AlertsFromStore::held(store))
    , collision_(std::move(collision)) {
    setObjectName(QStringLiteral("RemoteCollisionBanner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    style.setMargins(outer, 0);
    build();
}

// An equal clash keeps the present card, and with it the keyboard focus.
void RemoteCollisionBanner::setCollision(const RemoteCollision& collision) {
    if (collision == collision_) return;
    collision_ = collision;
    build();
}

void RemoteCollisionBanner::build() {
    // The list goes with the card it is in.
    list_.release();
    auto* frame = content_.replace(new CardFrame(style_, Tokens::warn));
    QVBoxLayout* column = frame->column();
    // Laid out at its full height for the width, so wrapped lines get all their room.
    column->setAlignment(Qt::Alignment());

    auto* headline = wrappedLabel(style_, FontSpec{13}, Tokens::ink);
    headline->setObjectName(QStringLiteral("headline"));
    headline->setPlainText(banner::clashHeadline(collision_));
    column->addWidget(headline);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    style_.setMargins(row, 0);
    style_.setSpacing(row, 6);
    const std::weak_ptr<PanelStore> weak = store_;
    // Buttons appear in the order of kClashAnswers. The label is what the user reads; the decision
    // is what the store receives, copied into a string that the handler owns.
    for (const auto& answer : banner::kClashAnswers) {
        auto* button = new AccentButton(style_, answer.label, answer.prominent);
        // The checkbox is read at the click; the clash goes as it was drawn.
        connect(button, &QAbstractButton::clicked, this,
                [this, weak, clash = collision_, decision = std::string(answer.decision)] {
                    if (auto store = weak.lock()) {
                        AlertsFromStore::answerClash(*store, clash, decision, applyAll_);
                    }
                });
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addWidget(buttons);

    applyAllBox_ = new QCheckBox(buttonText(banner::Text::applyToAll));
    applyAllBox_->setObjectName(QStringLiteral("ApplyToAll"));
    applyAllBox_->setAccessibleName(toQString(banner::Text::applyToAll));
    style_.setFont(applyAllBox_, FontSpec{11});
    style_.setTextColor(applyAllBox_, Tokens::muted);
    // Restored before toggled is connected, so this does not run showList() while the card is
    // still incomplete.
    applyAllBox_->setChecked(applyAll_);
    connect(applyAllBox_, &QCheckBox::toggled, this, [this](bool on) {
        applyAll_ = on;
        showList();
    });
    column->addWidget(applyAllBox_);

    auto* closing = wrappedLabel(style_, FontSpec{11}, Tokens::muted);
    closing->setObjectName(QStringLiteral("closing"));
    closing->setPlainText(banner::clashClosing(collision_));
    column->addWidget(closing);
    layout()->addWidget(frame);
    // Has to be last: showList() finds its place by looking up the checkbox in the column of the
    // card held by content_.
    showList();
}

// Removes the present list first, so a repeated call cannot leave two. With the box unticked that
// is all it does.
void RemoteCollisionBanner::showList() {
    list_.reset();
    if (!applyAll_) return;
    auto* column = content_->column();
    list_.replace(new ClashList(style_, collision_.allClashes(), collision_.totalClashes()));
    // Puts the list directly below the checkbox. Counting the headline as 0, the buttons are 1 and
    // the checkbox 2, so the list goes in at 3 and moves the closing text to 4.
    column->insertWidget(column->indexOf(applyAllBox_) + 1, list_.get());
}

// Labels must match exactly; the first match wins, and null means that no answer has this label.
AccentButton* RemoteCollisionBanner::button(const std::string& label) const {
    // AccentButton has no meta object of its own: findChildren would take any button.
    for (auto* candidate : content_->findChildren<QAbstractButton*>()) {
        auto* b = dynamic_cast<AccentButton*>(candidate);
        if (b && b->label() == label) return b;
    }
    return nullptr;
}

}  // namespace omx
