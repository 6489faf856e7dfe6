/*
 * Mirrors the store's list of notices in one floating window. A store change is compared with the
 * list last shown; if it differs, the cards are rebuilt, the window is measured, placed on the
 * screen under the pointer and shown, or hidden when the list is empty. Buttons on the cards never
 * alter the window directly: they act on the store, and the resulting change comes back through
 * the observer. The store, style and screens are held by reference and must outlive this object.
 */
#include "simple/qt/SimpleNoticeWindow.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "kit/Tokens.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "simple/SimpleFromStore.h"
#include "simple/SimplePlacement.h"
#include "simple/SimpleTexts.h"

namespace omx {

namespace {

// Leaves room for the cards' shadow, whose blur of 8 and downward offset of 2 reach 10 below a
// card.
constexpr double kStackPadding = 10;
constexpr double kStackSpacing = 8;
constexpr double kCloseTarget = 24;

// Clear where a compositor can show it; a plain X server would draw the clear parts black.
bool canBeClear() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        // These platforms put nothing on a real display, so the depth is not looked at.
        return true;
    }
    if (platform != QLatin1String("xcb")) return true;
    QScreen* screen = QGuiApplication::primaryScreen();
    // A depth of 32 has room for an alpha channel, while the usual 24 has none. Without a primary
    // screen the answer is false, and the window gets an opaque background.
    return screen && screen->depth() == 32;
}

}  // namespace

SimpleNoticeWindow::SimpleNoticeWindow(PanelStore& store, const ViewStyle& style,
                                       const Screens& screens)
    : store_(store), style_(style), screens_(screens) {
    // The callback uses this object's members. changes_ is declared last and so destroyed first,
    // before the window and the list the callback works on.
    changes_ = SimpleFromStore::observe(store, [this] {
        const auto& notices = SimpleFromStore::notices(store_);
        // The observer hears of other store changes too. Without this test each of them would
        // recreate the cards, perhaps under the pointer in mid-click, and could move the window to
        // another screen.
        if (notices != shown_) update(notices);
    });
}

SimpleNoticeWindow::~SimpleNoticeWindow() = default;

void SimpleNoticeWindow::update(const std::vector<SimpleNotice>& notices) {
    shown_ = notices;
    if (notices.empty()) {
        // Hidden rather than destroyed, so the next notice reuses the window and its layout.
        if (window_) window_->hide();
        return;
    }
    if (!window_) {
        // With no parent it is a top-level window, owned by the unique_ptr alone.
        window_ = std::make_unique<QWidget>(
            nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
        window_->setObjectName(QStringLiteral("SimpleNoticeWindow"));
        window_->setWindowTitle(QStringLiteral("Ombrix notices"));
        window_->setAccessibleName(QStringLiteral("Ombrix notices"));
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        if (canBeClear()) {
            // Has to be set before the first show, because the native window is created with or
            // without transparency.
            window_->setAttribute(Qt::WA_TranslucentBackground);
        } else {
            style_.setBackground(window_.get(), Tokens::panel);
        }
        style_.setTextColor(window_.get(), Tokens::ink);
        stack_ = new QVBoxLayout(window_.get());
        style_.setMargins(stack_, kStackPadding);
        style_.setSpacing(stack_, kStackSpacing);
        stack_->setAlignment(Qt::AlignTop);
        style_.setFixedWidth(window_.get(), SimplePlacement::kNoticeWidth);
    }
    rebuild(notices);
    // Lays out the new cards now instead of on a later event, so that the height measured next
    // already includes them.
    stack_->activate();
    const int width = style_.px(SimplePlacement::kNoticeWidth);
    // The labels wrap, so the height depends on the width: a narrower window needs more lines. It
    // is therefore asked for at the fixed notice width, already scaled to pixels.
    const int height = stack_->hasHeightForWidth() ? stack_->totalHeightForWidth(width)
                                                   : window_->sizeHint().height();
    const auto screen = SimplePlacement::screenUnderPointer(screens_);
    if (screen) {
        const Rect frame = SimplePlacement::noticeWindow(*screen, width, height);
        window_->setGeometry(SimplePlacement::pixel(frame.x), SimplePlacement::pixel(frame.y),
                             width, height);
    } else {
        // With no screen to place it on, only the size is set and the position is left as it is.
        window_->resize(width, height);
    }
    window_->show();
    // Showing a window that is already visible does not bring it forward, so it is raised as well.
    window_->raise();
}

// A handful of cards at most: they are made afresh on every change, so the height is known
// at once.
void SimpleNoticeWindow::rebuild(const std::vector<SimpleNotice>& notices) {
    // takeAt hands over the layout item but deletes neither it nor its widget, so both are
    // disposed of here.
    while (QLayoutItem* item = stack_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater waits for the event loop, and until then the old card would still be
            // drawn among the new ones. The delay also keeps a button alive while it is still
            // handling its own click.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const auto& notice : notices)
        stack_->addWidget(card(notice));
}

QWidget* SimpleNoticeWindow::card(const SimpleNotice& notice) {
    // A rounded card on the panel colour with an accent outline.
    auto* card = new RoundedBox(
        style_, BoxLook{.fill = Tokens::panel, .outline = Tokens::accent, .radius = 10});
    card->setObjectName(QStringLiteral("NoticeCard"));
    card->setAccessibleName(toQString(notice.title));
    // The effect belongs to the card and goes with it, so each card needs its own.
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(style_.len(8));
    shadow->setOffset(0, style_.len(2));
    card->setGraphicsEffect(shadow);

    auto* row = new QHBoxLayout(card);
    style_.setMargins(row, 12);
    style_.setSpacing(row, 8);
    auto* column = new QVBoxLayout;
    style_.setSpacing(column, 3);
    auto* title = new WrappedLabel(style_, FontSpec{14, FontWeight::semibold}, Tokens::ink);
    title->setObjectName(QStringLiteral("NoticeTitle"));
    title->setPlainText(notice.title);
    column->addWidget(title);
    auto* text = new WrappedLabel(style_, FontSpec{12}, Tokens::muted);
    text->setObjectName(QStringLiteral("NoticeText"));
    text->setPlainText(notice.text);
    column->addWidget(text);
    // The card can outlive the notice it was made from, since the list may be replaced first. The
    // click handlers therefore capture copies of the id and the transfer, not references.
    const std::string id = notice.id;
    std::weak_ptr<PanelStore> weak = SimpleFromStore::held(store_);
    // Notices without a transfer get no link, and the dereference below relies on this check.
    if (notice.openTransfer) {
        column->addSpacing(style_.px(2));
        auto* link = PressButton::withText(style_, NoticeText::openLocation,
                                           FontSpec{12, FontWeight::semibold}, Tokens::accent);
        link->setObjectName(QStringLiteral("OpenLocation"));
        link->setAccessibleName(QString::fromUtf8(NoticeText::openLocation));
        const Transfer transfer = *notice.openTransfer;
        // The link is also the connection's context, so the handler is disconnected when the card
        // is deleted.
        QObject::connect(link, &QAbstractButton::clicked, link, [weak, transfer, id] {
            if (auto self = weak.lock()) SimpleFromStore::openNotice(*self, transfer, id);
        });
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    // The stretch of 1 gives the texts all the spare width, which keeps the close button at the
    // right edge.
    row->addLayout(column, 1);
    auto* close = PressButton::withSymbol(style_, Symbol::close, FontSpec{10, FontWeight::semibold},
                                          Tokens::muted, NoticeText::close);
    close->setObjectName(QStringLiteral("CloseNotice"));
    // The symbol stays small; the target around it is one a pointer can hit.
    close->setMinimumSize(style_.px(kCloseTarget), style_.px(kCloseTarget));
    close->row()->setAlignment(Qt::AlignCenter);
    close->setToolTip(QString::fromUtf8(NoticeText::close));
    QObject::connect(close, &QAbstractButton::clicked, close, [weak, id] {
        // Removal goes by id, not by position, so it still hits the right notice when others have
        // come or gone since the card was made.
        if (auto self = weak.lock()) SimpleFromStore::removeNotice(*self, id);
    });
    row->addWidget(close, 0, Qt::AlignTop);
    return card;
}

}  // namespace omx
