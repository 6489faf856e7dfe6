/*
 * Shows a centred title and text, with a busy bar above or a button below as the face computed
 * from the store requires. The button calls the start callback, marks the store as starting and
 * sets a timer that takes the mark back. That click does not call refresh itself, so the new face
 * appears with the next refresh.
 */
#include "panel/qt/OfflineView.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/FromStore.h"
#include "platform/Scheduler.h"

namespace omx {

OfflineView::OfflineView(PanelContext& context, const ViewStyle& style, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , style_(style)
    , spinner_(new QProgressBar(this))
    , title_(new WrappedLabel(style, FontSpec{14, FontWeight::semibold}))
    , body_(new WrappedLabel(style, FontSpec{12}, Tokens::muted))
    , button_(new AccentButton(style, "Start service", true)) {
    setObjectName(QStringLiteral("OfflineView"));
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 24);
    style.setSpacing(column, 10);
    // An indeterminate bar: the platform's busy indicator.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setAccessibleName(QStringLiteral("Starting"));
    style.setFixedWidth(spinner_, 120);
    style.setFixedHeight(spinner_, 6);
    title_->setAlignment(Qt::AlignCenter);
    body_->setAlignment(Qt::AlignCenter);
    button_->setObjectName(QStringLiteral("StartService"));
    column->addStretch();
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    column->addWidget(title_);
    column->addWidget(body_);
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch();
    connect(button_, &QAbstractButton::clicked, this, [this] { startService(); });
    refresh();
}

// Three store values decide one face, and every widget follows that face, so bar, texts and button
// cannot disagree. The palette is set again each time because a QPalette holds fixed colours and
// would keep the old ones after a change of appearance.
void OfflineView::refresh() {
    face_ = offlineFace(FromStore::startingService(context_.store),
                        FromStore::engineNotAnswering(context_.store),
                        FromStore::engineFolderProblem(context_.store));
    spinner_->setVisible(face_.starting);
    // In the panel's colours, which follow the appearance.
    QPalette colours = spinner_->palette();
    colours.setColor(QPalette::Highlight, style_.color(Tokens::accent));
    colours.setColor(QPalette::Base, style_.color(Tokens::track));
    colours.setColor(QPalette::Window, style_.color(Tokens::track));
    spinner_->setPalette(colours);
    title_->setPlainText(face_.title);
    body_->setPlainText(face_.body);
    // The face's button value decides only whether the button is seen; its label stays as
    // constructed.
    button_->setVisible(face_.button.has_value());
}

void OfflineView::startService() {
    if (context_.startService) context_.startService();
    PanelStore& store = context_.store;
    FromStore::setStartingService(store, true);
    // The reset holds the store, not this view, which the connection may remove meanwhile.
    std::weak_ptr<PanelStore> weak = FromStore::weak(store);
    // Without this timer a service that never comes up could leave the starting mark set, and with
    // it the busy bar. The timer belongs to the scheduler, so removing the view does not cancel
    // it.
    context_.scheduler.after(kStartServiceFallback, [weak] {
        if (auto self = weak.lock()) FromStore::setStartingService(*self, false);
    });
}

}  // namespace omx
