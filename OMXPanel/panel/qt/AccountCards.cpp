/*
 * Builds three cards about sign-ins and standing approvals, with their wording taken from
 * AccountNotices. Each constructor lays out its labels and buttons once, and a setter then changes
 * the texts in place. The two cards with buttons act on the store through FromStore; the review
 * card waits a short delay first and opens its question again if the command to stop accepting
 * fails. That delayed work holds the store weakly and the card through a QPointer, so either may
 * be gone by the time it runs.
 */
#include "panel/qt/AccountCards.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/AccountNotices.h"
#include "panel/FromStore.h"
#include "panel/FromStoreCards.h"
#include "platform/Scheduler.h"

namespace omx {
namespace {

// The label is made without a parent; adding it to the column's layout is what places it in the
// card.
TextLabel* addText(const ViewStyle& style, QVBoxLayout* column, const FontSpec& font,
                   std::optional<DynamicColor> color, const char* name) {
    auto* label = new WrappedLabel(style, font, color);
    label->setObjectName(QString::fromUtf8(name));
    column->addWidget(label);
    return label;
}

TextLabel* addHeadline(const ViewStyle& style, QVBoxLayout* column) {
    return addText(style, column, FontSpec{12, FontWeight::semibold}, std::nullopt, "Headline");
}

// The stretch goes in first, so buttons added afterwards gather at the far end of the row.
QHBoxLayout* addButtonRow(const ViewStyle& style, QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    style.setSpacing(row, 8);
    row->addStretch(1);
    column->addLayout(row);
    return row;
}

}  // namespace

SignInRenewalCard::SignInRenewalCard(const ViewStyle& style, QWidget* parent)
    : CardFrame(style, Tokens::line, Kind::card, parent) {
    setObjectName(QStringLiteral("SignInRenewalCard"));
    headline_ = addHeadline(style, column());
    addText(style, column(), FontSpec{12}, Tokens::muted, "Explanation")
        ->setPlainText(AccountNotices::renewalExplanation);
    warning_ = addText(style, column(), FontSpec{12}, Tokens::warn, "Warning");
}

// renewal_ starts empty, so the first call always fills the card; later calls with an equal value
// leave the labels alone. Without a warning, its label is cleared and hidden.
void SignInRenewalCard::setRenewal(const SignInRenewal& renewal) {
    if (renewal_ == renewal) return;
    renewal_ = renewal;
    const std::string headline = AccountNotices::renewalHeadline(renewal);
    headline_->setPlainText(headline);
    setAccessibleName(toQString(headline));
    const auto warning = AccountNotices::renewalWarning(renewal);
    warning_->setPlainText(warning.value_or(""));
    warning_->setVisible(warning.has_value());
}

OtherSignInCard::OtherSignInCard(PanelContext& context, const ViewStyle& style,
                                 const OtherSignIn& other, QWidget* parent)
    : CardFrame(style, Tokens::line, Kind::card, parent), context_(context), other_(other) {
    setObjectName(QStringLiteral("OtherSignInCard"));
    headline_ = addHeadline(style, column());
    detail_ = addText(style, column(), FontSpec{12}, Tokens::muted, "Detail");
    ok_ = new AccentButton(style, "OK", false);
    ok_->setObjectName(QStringLiteral("OK"));
    addButtonRow(style, column())->addWidget(ok_);
    // The handler reads other_ at click time, so after setOther() it dismisses the notice now on
    // the card, not the one the card was built with.
    connect(ok_, &QAbstractButton::clicked, this, [this] {
        // The notice as it was drawn; the store takes it out at once.
        FromStore::dismissOtherSignIn(context_.store, other_);
    });
    // Comes last because it writes to the labels and the button made above.
    setOther(other);
}

void OtherSignInCard::setOther(const OtherSignIn& other) {
    other_ = other;
    const std::string headline = AccountNotices::otherSignInHeadline(other);
    headline_->setPlainText(headline);
    detail_->setPlainText(AccountNotices::otherSignInDetail(other));
    setAccessibleName(toQString(headline));
    ok_->setAccessibleName(toQString("OK, hide the notice about " + other.name));
}

StandingReviewCard::StandingReviewCard(PanelContext& context, const ViewStyle& style,
                                       const StandingReview& review, QWidget* parent)
    : CardFrame(style, Tokens::line, Kind::card, parent), context_(context), review_(review) {
    setObjectName(QStringLiteral("StandingReviewCard"));
    auto* headline = addHeadline(style, column());
    headline->setPlainText(AccountNotices::reviewHeadline(review));
    setAccessibleName(toQString(AccountNotices::reviewHeadline(review)));
    detail_ = addText(style, column(), FontSpec{12}, Tokens::muted, "Detail");
    keep_ = new AccentButton(style, AccountNotices::keepAccepting, false);
    keep_->setObjectName(QStringLiteral("KeepAccepting"));
    ask_ = new AccentButton(style, AccountNotices::askEachTime, true);
    ask_->setObjectName(QStringLiteral("AskEachTime"));
    QHBoxLayout* row = addButtonRow(style, column());
    row->addWidget(keep_);
    row->addWidget(ask_);
    connect(keep_, &QAbstractButton::clicked, this, [this] { choose(true); });
    connect(ask_, &QAbstractButton::clicked, this, [this] { choose(false); });
    setReview(review);
}

void StandingReviewCard::setReview(const StandingReview& review) {
    // The card is keyed by the e-mail; only the count of days can change under it.
    review_.days = review.days;
    detail_->setPlainText(AccountNotices::reviewDetail(review_));
}

// picked_ has three states. Empty leaves both buttons enabled with ask_ prominent; true moves the
// prominence to keep_, false leaves it on ask_, and either answer disables both.
void StandingReviewCard::showPicked() {
    keep_->setProminent(picked_ == true);
    ask_->setProminent(picked_ != true);
    keep_->setEnabled(!picked_);
    ask_->setEnabled(!picked_);
}

// picked_ doubles as the lock: once it is set, further calls return at once, and only a failed
// askApprovalAgain() empties it.
void StandingReviewCard::choose(bool keep) {
    if (picked_) return;
    picked_ = keep;
    showPicked();
    std::weak_ptr<PanelStore> weak = FromStore::weak(context_.store);
    // Held by plain address, so the scheduler must still exist when the error callback posts to
    // it.
    Scheduler* scheduler = &context_.scheduler;
    QPointer<StandingReviewCard> card(this);
    // Copied because the card may be gone when the delay ends; the answer is still carried out
    // then, as long as the store lives.
    const std::string email = review_.email;
    scheduler->after(Millis(AccountNotices::answerDelayMs), [weak, scheduler, card, email, keep] {
        auto store = weak.lock();
        if (!store) return;
        if (keep) {
            FromStore::keepTrusted(*store, email);
            return;
        }
        FromStore::askApprovalAgain(
            *store, email, [weak, scheduler, card](std::optional<CommandError> error) {
                if (!error) return;
                // Approval is still on: say so, and let the question be answered again.
                scheduler->post([weak, card, message = error->message] {
                    auto self = weak.lock();
                    if (!self) return;
                    FromStore::setLastError(*self, AccountNotices::reviewFailedPrefix + message);
                    // The error reaches the store even without the card; only freeing the buttons
                    // needs it.
                    if (card) {
                        card->picked_.reset();
                        card->showPicked();
                    }
                });
            });
    });
}

}  // namespace omx
