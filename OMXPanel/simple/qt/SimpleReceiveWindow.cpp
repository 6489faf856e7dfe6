/*
 * Keeps the incoming-file window in step with the store: a reported change runs update(), which
 * shows or hides the window. Showing builds the widgets on first use and refreshes the text, but
 * places and activates the window only when it was not visible already. The two buttons act on the
 * store and leave the window alone. closingItself_ tells a hide made here from a close by the
 * user, because only the latter dismisses the waiting requests.
 */
#include "simple/qt/SimpleReceiveWindow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/Tokens.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "simple/SimpleFromStore.h"
#include "simple/SimplePlacement.h"
#include "simple/qt/FloatingWindow.h"

namespace omx {

namespace {

// Shortened in the middle to about two lines' worth: a folder path has no words to wrap at.
class FolderLabel final : public WrappedLabel {
public:
    using WrappedLabel::WrappedLabel;
    // The full path is kept apart from the label's text, which may hold only a shortened form;
    // shortening that again would lose more of the path each time.
    void setFolder(const std::string& folder) {
        folder_ = toQString(folder);
        elide();
    }

protected:
    // The room depends on the width, so the path is shortened anew from folder_ after a resize.
    void resizeEvent(QResizeEvent* event) override {
        TextLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() {
        // Two line widths less one average character, since the break between the lines can leave
        // some of the first unused: 200 px wide with 7 px characters gives 393. A width of 0 would
        // give -7, which the lower bound turns into 1.
        const int room = std::max(1, 2 * contentsRect().width() - fontMetrics().averageCharWidth());
        setText(fontMetrics().elidedText(folder_, Qt::ElideMiddle, room));
    }
    QString folder_;
};

}  // namespace

SimpleReceiveWindow::SimpleReceiveWindow(PanelStore& store, const ViewStyle& style,
                                         const Screens& screens, std::string home)
    : store_(store), style_(style), screens_(screens), home_(std::move(home)) {
    // The first update() catches a request that was waiting before the observer existed. changes_
    // is the last member, so it is destroyed before the state its callback uses.
    changes_ = SimpleFromStore::observe(store, [this] { update(); });
    update();
}

// Defined here because the header only forward-declares FloatingWindow, and the unique_ptr needs
// the complete type to delete it.
SimpleReceiveWindow::~SimpleReceiveWindow() = default;

void SimpleReceiveWindow::update() {
    if (SimpleReceive::shows(SimpleFromStore::receive(store_))) {
        show();
        return;
    }
    if (window_ && window_->isVisible()) {
        // Marks a close callback that runs during hide() as the window's own doing; closedByUser()
        // then leaves the requests waiting.
        closingItself_ = true;
        window_->hide();
        closingItself_ = false;
    }
}

// refresh() comes before placement because it sets the height that the position is worked out
// from. A window already on screen gets the new text but is neither moved nor raised again.
void SimpleReceiveWindow::show() {
    if (!window_) build();
    refresh();
    if (window_->isVisible()) return;
    window_->forgetInteraction();
    // With no screen under the pointer the window is not moved and opens wherever it stands.
    if (const auto screen = SimplePlacement::screenUnderPointer(screens_)) {
        const QRect frame = window_->frameGeometry();
        const Point at = SimplePlacement::receiveWindow(*screen, frame.width(), frame.height());
        window_->move(SimplePlacement::pixel(at.x), SimplePlacement::pixel(at.y));
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

// Runs once, from the first show(). The widgets become children of window_ through its layouts, so
// the raw pointers stay valid as long as window_ does.
void SimpleReceiveWindow::build() {
    window_ = std::make_unique<FloatingWindow>(QString::fromUtf8(SimpleReceive::Text::windowTitle));
    window_->setObjectName(QStringLiteral("SimpleReceiveWindow"));
    window_->onClose = [this] { closedByUser(); };
    style_.setBackground(window_.get(), Tokens::panel);
    style_.setTextColor(window_.get(), Tokens::ink);
    style_.setFixedWidth(window_.get(), SimpleReceive::Sizes::width);

    auto* column = new QVBoxLayout(window_.get());
    style_.setMargins(column, SimpleReceive::Sizes::padding);
    style_.setSpacing(column, SimpleReceive::Sizes::spacing);
    title_ = new WrappedLabel(style_, FontSpec{15, FontWeight::semibold}, Tokens::ink);
    title_->setObjectName(QStringLiteral("IncomingTitle"));
    names_ = new WrappedLabel(style_, FontSpec{12}, Tokens::muted);
    names_->setObjectName(QStringLiteral("IncomingNames"));
    // Room for two lines and 2 px to spare: a line spacing of 15 gives 32.
    names_->setMaximumHeight(2 * names_->fontMetrics().lineSpacing() + 2);
    programs_ = new WrappedLabel(style_, FontSpec{12, FontWeight::semibold}, Tokens::warn);
    programs_->setObjectName(QStringLiteral("IncomingPrograms"));
    column->addWidget(title_);
    column->addWidget(names_);
    column->addWidget(programs_);

    auto* where = new QVBoxLayout;
    style_.setSpacing(where, 2);
    auto* savedIn = new TextLabel(style_, FontSpec{12}, Tokens::muted);
    savedIn->setPlainText(SimpleReceive::Text::savedIn);
    folder_ = new FolderLabel(style_, FontSpec{13, FontWeight::medium}, Tokens::ink);
    folder_->setObjectName(QStringLiteral("IncomingFolder"));
    unavailable_ = new WrappedLabel(style_, FontSpec{12}, Tokens::warn);
    unavailable_->setObjectName(QStringLiteral("FolderUnavailable"));
    unavailable_->setPlainText(SimpleReceive::Text::folderUnavailable);
    where->addWidget(savedIn);
    where->addWidget(folder_);
    where->addWidget(unavailable_);
    column->addLayout(where);

    more_ = new TextLabel(style_, FontSpec{12}, Tokens::muted);
    more_->setObjectName(QStringLiteral("MoreWaiting"));
    more_->setPlainText(SimpleReceive::Text::moreWaiting);
    column->addWidget(more_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new AccentButton(style_, SimpleReceive::Text::cancel, false);
    cancel_->setObjectName(QStringLiteral("IncomingCancel"));
    accept_ = new AccentButton(style_, SimpleReceive::Text::accept, true);
    accept_->setObjectName(QStringLiteral("IncomingAccept"));
    buttons->addWidget(cancel_);
    buttons->addWidget(accept_);
    column->addLayout(buttons);
    window_->setDefaultButton(accept_);

    // The request on show when the button is pressed, read afresh.
    std::weak_ptr<PanelStore> weak = SimpleFromStore::held(store_);
    // The weak pointer makes a click do nothing once the store is gone, and keeps the window from
    // prolonging the store's life.
    QObject::connect(cancel_, &QAbstractButton::clicked, window_.get(), [weak] {
        if (auto self = weak.lock()) SimpleFromStore::declineFirst(*self);
    });
    QObject::connect(accept_, &QAbstractButton::clicked, window_.get(), [weak] {
        if (auto self = weak.lock()) SimpleFromStore::acceptFirst(*self);
    });
}

// The window follows its content's height; its top-left corner stays.
void SimpleReceiveWindow::refresh() {
    const auto content = SimpleReceive::content(SimpleFromStore::receive(store_), home_);
    // Store changes that leave the content as it was cost no new layout. shown_ starts empty, so
    // the first content passes; with no content the old text stays.
    if (!content || content == shown_) return;
    shown_ = content;
    title_->setPlainText(content->title);
    names_->setPlainText(content->names);
    programs_->setVisible(content->programsWarning.has_value());
    programs_->setPlainText(content->programsWarning.value_or(""));
    // The header knows this label only as a TextLabel, as FolderLabel is local here; the cast
    // holds because build() puts nothing else in folder_.
    static_cast<FolderLabel*>(folder_)->setFolder(content->folder);
    unavailable_->setVisible(content->folderUnavailable);
    more_->setVisible(content->moreWaiting);
    // The wrapped labels hold the height of their lines at the fixed width.
    window_->layout()->invalidate();
    window_->layout()->activate();
    // Measured only after the texts and visibilities above are set. A fixed height lets the window
    // shrink as well as grow, up to the cap: 500 needed under a cap of 420 gives 420.
    const int height = std::min(window_->layout()->totalMinimumSize().height(),
                                style_.px(SimpleReceive::Sizes::maxHeight));
    window_->setFixedHeight(height);
}

// Dismissing after the window's own hide would send away requests that still wait, for instance
// when simple mode was switched off.
void SimpleReceiveWindow::closedByUser() {
    if (closingItself_) return;
    SimpleFromStore::dismissWaiting(store_);
}

}  // namespace omx
