/*
 * Lays out a card with a padlock, a title, a note and two buttons, and hands each click to the
 * store's actions along with the request the card holds at that moment. Both a new card and one
 * given another request get their title through setRequest().
 */
#include "shared/qt/UnlockRequestCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/qt/PadlockIcon.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "shared/SharedFoldersFromStore.h"
#include "shared/UnlockRequestText.h"

namespace omx {

UnlockRequestCard::UnlockRequestCard(PanelStore& store, const ViewStyle& style,
                                     const UnlockRequest& request, QWidget* parent)
    : CardFrame(style, Tokens::warn, Kind::card, parent)
    , actions_(SharedFoldersFromStore::actions(store))
    , request_(request) {
    setObjectName(QStringLiteral("UnlockRequestCard"));
    style.setSpacing(column(), 8);

    auto* titleRow = new QHBoxLayout;
    style.setSpacing(titleRow, 8);
    auto* padlock = new PadlockIcon(style, false, 15);
    style.setTextColor(padlock, Tokens::warn);
    titleRow->addWidget(padlock, 0, Qt::AlignVCenter);
    // Made without text; setRequest() fills it at the end of the constructor.
    title_ = wrappedLabel(style, FontSpec{13, FontWeight::semibold}, Tokens::ink);
    title_->setObjectName(QStringLiteral("Title"));
    titleRow->addWidget(title_, 1);
    column()->addLayout(titleRow);

    column()->addWidget(wrappedLabel(style, FontSpec{12}, Tokens::muted, UnlockCardText::note));

    auto* buttons = new QHBoxLayout;
    style.setSpacing(buttons, 8);
    unlock_ = new AccentButton(style, UnlockCardText::unlock, true);
    unlock_->setObjectName(QStringLiteral("Unlock"));
    notNow_ = new AccentButton(style, UnlockCardText::notNow, false);
    notNow_->setObjectName(QStringLiteral("NotNow"));
    buttons->addWidget(unlock_);
    buttons->addWidget(notNow_);
    buttons->addStretch();
    column()->addLayout(buttons);

    // The store drops the request from its list at once; the panel removes the card later.
    connect(unlock_, &QAbstractButton::clicked, this, [this] { actions_.answerRequest(request_); });
    // Both handlers read request_ when clicked rather than capturing a copy, so after setRequest()
    // the buttons answer the newer request.
    connect(notNow_, &QAbstractButton::clicked, this,
            [this] { actions_.dismissRequest(request_); });
    setRequest(request);
}

// The accessible name is set along with the title, so what a screen reader announces for the card
// matches the request shown.
void UnlockRequestCard::setRequest(const UnlockRequest& request) {
    request_ = request;
    const std::string title = unlockCardTitle(request);
    title_->setPlainText(title);
    setAccessibleName(toQString(title));
}

}  // namespace omx
