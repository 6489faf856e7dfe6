/*
 * Builds and paints one clickable entry for a person, in three variants that differ in which child
 * widgets exist. The constructor creates the parts for the chosen look, and display() then fills
 * them, skipping the address or checkmark where the look has none. A click does not change the
 * choice here: it is reported to the owner, who answers by calling display() with the new state.
 * Painting reads the checked, pressed and focus states afresh each time.
 */
#include "send/qt/ContactRow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/qt/ElidedLabel.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/SymbolIcon.h"
#include "send/SheetModel.h"

namespace omx {

namespace {

constexpr double kRadius = 8;
constexpr double kBadge = 26;
constexpr double kPadding = 8;

}  // namespace

InitialsBadge::InitialsBadge(const ViewStyle& style, QWidget* parent)
    : TextLabel(style, FontSpec{11, FontWeight::semibold}, Tokens::ink, parent), style_(style) {
    setAlignment(Qt::AlignCenter);
    style.setFixedSize(this, kBadge, kBadge);
}

// The circle goes first so that the initials land on top of it. The inner block ends the painter
// before the base class paints, since Qt allows one active painter per widget at a time.
void InitialsBadge::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style_.color(Tokens::track));
        painter.drawEllipse(QRectF(rect()));
    }
    TextLabel::paintEvent(event);
}

ContactRow::ContactRow(const ViewStyle& style, const Contact& contact, Look look, QWidget* parent)
    : HeldCheckButton(parent)
    , style_(style)
    , look_(look)
    , contact_(contact)
    , badge_(new InitialsBadge(style))
    , lines_(new QVBoxLayout)
    // Long names and addresses end in "…" rather than widening the view.
    , name_(new ElidedLabel(style, FontSpec{look == Look::simple ? 14.0 : 13.0}, Qt::ElideRight)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    style.setMargins(row, kPadding);
    style.setSpacing(row, 8);
    lines_->setSpacing(0);
    lines_->addWidget(name_);
    name_->setMinimumWidth(1);
    // Collects the children that must let the mouse through, so that clicks and context menus
    // reach the row wherever the pointer is.
    std::vector<QWidget*> parts{badge_, name_};
    if (look != Look::simple) {
        address_ = new ElidedLabel(style, FontSpec{11}, Qt::ElideRight, Tokens::muted);
        address_->setMinimumWidth(1);
        lines_->addWidget(address_);
        parts.push_back(address_);
    }
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    row->addLayout(lines_, 1);
    if (look == Look::book) {
        // A click edits the entry: the row is a plain button.
        setCheckable(false);
    } else {
        const double mark = look == Look::simple ? 14 : 13;
        check_ = new SymbolIcon(style, Symbol::checkmark, FontSpec{mark, FontWeight::semibold},
                                Tokens::accent);
        row->addWidget(check_, 0, Qt::AlignVCenter);
        parts.push_back(check_);
    }
    // The simple look has a fixed height of badge plus padding, 26 + 2 * 8 = 42. The others take
    // their height from sizeHint(), as the vertical size policy is Fixed.
    if (look == Look::simple) {
        style.setFixedHeight(this, kBadge + 2 * kPadding);
    } else {
        setFocusPolicy(Qt::TabFocus);
    }
    for (QWidget* part : parts)
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the sheet look gets its menu here; BookRow installs its own, and a second handler would
    // open two menus.
    if (look == Look::sheet) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            if (contact_.isSelf) return;
            QMenu menu(this);
            menu.addAction(buttonText(SheetModel::Text::removeFromList), this,
                           [this] { removeFromList(); });
            menu.exec(mapToGlobal(at));
        });
    }
    display(contact, false);
}

// Keeps its own copy of the contact for later callbacks. In the book look check_ is null, so
// selected is ignored and the row is never checked from here. updateGeometry() tells the parent
// layout that the size hint may have changed with the texts.
void ContactRow::display(const Contact& contact, bool selected) {
    contact_ = contact;
    badge_->setPlainText(contact.initials());
    name_->setPlainText(SheetModel::displayName(contact));
    if (address_) address_->setPlainText(SheetModel::addressLine(contact));
    if (check_) {
        check_->setVisible(selected);
        setChecked(selected);
    }
    setAccessibleName(toQString(SheetModel::displayName(contact)));
    if (address_) setAccessibleDescription(toQString(SheetModel::addressLine(contact)));
    updateGeometry();
    update();
}

bool ContactRow::checkmarkShown() const {
    // isHidden() reflects only the mark's own setting. isVisible() would also be false while the
    // row or its window is not yet shown.
    return check_ && !check_->isHidden();
}

std::vector<std::string> ContactRow::menuEntries() const {
    if (contact_.isSelf) return {};
    return {SheetModel::Text::removeFromList};
}

void ContactRow::removeFromList() {
    if (!contact_.isSelf && onRemove) onRemove(contact_);
}

// Asks the layout, so lines that a subclass adds through lines() count towards the row's height.
QSize ContactRow::sizeHint() const {
    return layout()->sizeHint();
}

QSize ContactRow::minimumSizeHint() const {
    return layout()->minimumSize();
}

// The wanted state is ignored and setChecked() is not called here; without an onToggle handler a
// click changes nothing.
void ContactRow::askToggle(bool) {
    // The owner holds the choice; the row shows it once told.
    if (onToggle) onToggle(contact_);
}

void ContactRow::paintEvent(QPaintEvent*) {
    const bool chosen = isChecked();
    BoxLook look{.radius = kRadius};
    // A chosen row has a full accent outline, focused or not; a focused row that is not chosen has
    // the accent at 0.5; any other has the line colour at 1.
    look.outline = chosen ? Tokens::accent : hasFocus() ? Tokens::accent : Tokens::line;
    look.outlineOpacity = !chosen && hasFocus() ? 0.5 : 1;
    // The own computers' row in the address book does nothing when pressed.
    const bool pressable = look_ != Look::book || !contact_.isSelf;
    // Being chosen wins over being pressed, so a chosen row keeps its panel2 fill while the mouse
    // is down.
    if (chosen) {
        look.fill = Tokens::panel2;
    } else if (isDown() && pressable) {
        look.fill = Tokens::accent;
        look.fillOpacity = 0.12;
    }
    QPainter painter(this);
    paintRoundedBox(painter, style_, QRectF(rect()), look);
}

}  // namespace omx
