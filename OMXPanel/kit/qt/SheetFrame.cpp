/*
 * Assembles a sheet from the header and body of SheetChrome and looks after its closing, its
 * colours and its keyboard focus. Escape and the close button lead to the same stored callback.
 * showEvent() can pull focus to the sheet itself, while keepFocusIn() is a separate function that
 * callers run to bring a stray focus back to a control inside.
 */
#include "kit/qt/SheetFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kit/qt/CardFrame.h"
#include "kit/qt/EscapeCloses.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SheetChrome.h"
#include "kit/qt/TextLabel.h"

namespace omx {

SheetFrame::SheetFrame(const ViewStyle& style, const SheetTitle& title,
                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , onClose_(std::move(onClose))
    , focusOnShow_(title.focusOnShow)
    , frame_(new QVBoxLayout(this)) {
    new EscapeCloses(this, [this] {
        if (onClose_) onClose_();
    });
    setObjectName(toQString(title.objectName));
    setAccessibleName(toQString(title.title));
    if (focusOnShow_) setFocusPolicy(Qt::StrongFocus);
    style.setBackground(this, Tokens::panel);
    style.setTextColor(this, Tokens::ink);
    style.setMargins(frame_, 0);
    style.setSpacing(frame_, 0);
    frame_->addWidget(SheetChrome::header(style, title.title, title.closeName, close_));
    connect(close_, &QAbstractButton::clicked, this, [this] {
        // The callback may be empty, in which case the button does nothing.
        if (onClose_) onClose_();
    });
    frame_->addWidget(new Divider(style));
    scroll_ = SheetChrome::body(style, title.title, column_, title.spacing);
    // Stretch 1 gives the body the spare height, so rows added to frame_ later without a stretch
    // keep their own height beneath it.
    frame_->addWidget(scroll_, 1);
}

void SheetFrame::changeEvent(QEvent* event) {
    // scroll_ is null until the constructor has built the body, so a palette change that arrives
    // earlier is passed over.
    QWidget::changeEvent(event);
    // A new appearance reaches the sheet as a new palette.
    if (event->type() == QEvent::PaletteChange && scroll_) style_.setScrollBarColours(scroll_);
}

void SheetFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A focus already on the sheet or inside it is left alone.
    if (focusOnShow_ && !isAncestorOf(QApplication::focusWidget())) {
        setFocus(Qt::OtherFocusReason);
    }
}

void keepFocusIn(QWidget* sheet) {
    if (!sheet || !sheet->isVisible()) return;
    // The window's focus, which it keeps while another window is active.
    QWidget* focused = sheet->window()->focusWidget();
    if (focused && sheet->isAncestorOf(focused)) return;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // sheet. It also passes widgets outside the sheet, hence the ancestor test, and the first
    // match is the sheet's first control in tab order.
    for (QWidget* next = sheet->nextInFocusChain(); next && next != sheet;
         next = next->nextInFocusChain()) {
        if (sheet->isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    sheet->setFocus(Qt::OtherFocusReason);
}

}  // namespace omx
