#include "send/qt/SheetRows.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/qt/LimitedLabel.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"

namespace omx {

namespace {

constexpr double kRadius = 8;
constexpr double kBadge = 26;

}  // namespace

InitialsBadge::InitialsBadge(const ViewStyle& style, QWidget* parent)
    : TextLabel(style, FontSpec{11, FontWeight::semibold}, Tokens::ink, parent), style_(style) {
    setAlignment(Qt::AlignCenter);
    style.setFixedSize(this, kBadge, kBadge);
}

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

SummaryBox::SummaryBox(const ViewStyle& style, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , column_(new QVBoxLayout(this))
    , counts_(new TextLabel(style, FontSpec{13, FontWeight::semibold}))
    , names_(new LimitedLabel(style, FontSpec{12}, 2, Tokens::muted))
    , waitingRow_(new QWidget)
    , waiting_(new TextLabel(style, FontSpec{11}, Tokens::muted)) {
    style.setMargins(column_, 10);
    style.setSpacing(column_, 4);
    column_->addWidget(counts_);
    column_->addWidget(names_);
    auto* row = new QHBoxLayout(waitingRow_);
    style.setMargins(row, 0, 2, 0, 0);
    style.setSpacing(row, 4);
    auto* chevron = new SymbolIcon(style, Symbol::chevronDown, FontSpec{9, FontWeight::semibold},
                                   Tokens::muted);
    row->addWidget(chevron, 0, Qt::AlignTop);
    waiting_->setWordWrap(true);
    row->addWidget(waiting_, 1);
    column_->addWidget(waitingRow_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

TextLabel* SummaryBox::waiting() const {
    return waitingRow_->isHidden() ? nullptr : waiting_;
}

void SummaryBox::display(const SheetModel::Summary& summary) {
    counts_->setPlainText(summary.counts);
    names_->setPlainText(summary.names);
    names_->setVisible(!summary.names.empty());
    while (warnings_.size() > summary.warnings.size()) {
        delete warnings_.back();
        warnings_.pop_back();
    }
    while (warnings_.size() < summary.warnings.size()) {
        auto* line = new TextLabel(style_, FontSpec{12}, Tokens::warn);
        line->setWordWrap(true);
        column_->insertWidget(2 + static_cast<int>(warnings_.size()), line);
        warnings_.push_back(line);
    }
    for (std::size_t i = 0; i < warnings_.size(); ++i)
        warnings_[i]->setPlainText(summary.warnings[i]);
    waitingRow_->setVisible(summary.waiting.has_value());
    waiting_->setPlainText(summary.waiting.value_or(""));
}

void SummaryBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style_.color(Tokens::panel2));
    painter.drawRoundedRect(QRectF(rect()), style_.len(kRadius), style_.len(kRadius));
}

ContactRow::ContactRow(const ViewStyle& style, const Contact& contact, QWidget* parent)
    : HeldCheckButton(parent)
    , style_(style)
    , contact_(contact)
    , badge_(new InitialsBadge(style))
    , name_(new TextLabel(style, FontSpec{13}))
    , address_(new TextLabel(style, FontSpec{11}, Tokens::muted))
    , check_(new SymbolIcon(style, Symbol::checkmark, FontSpec{13, FontWeight::semibold},
                            Tokens::accent)) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    style.setMargins(row, 8);
    style.setSpacing(row, 8);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(name_);
    lines->addWidget(address_);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
    row->addWidget(check_, 0, Qt::AlignVCenter);
    for (QWidget* part : {static_cast<QWidget*>(badge_), static_cast<QWidget*>(name_),
                          static_cast<QWidget*>(address_), static_cast<QWidget*>(check_)}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Long addresses give way to the row's width instead of widening the sheet.
    name_->setMinimumWidth(1);
    address_->setMinimumWidth(1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (contact_.isSelf) return;
        QMenu menu(this);
        menu.addAction(buttonText(SheetModel::Text::removeFromList), this,
                       [this] { removeFromList(); });
        menu.exec(mapToGlobal(at));
    });
    display(contact, false);
}

void ContactRow::display(const Contact& contact, bool selected) {
    contact_ = contact;
    badge_->setPlainText(contact.initials());
    name_->setPlainText(SheetModel::displayName(contact));
    address_->setPlainText(SheetModel::addressLine(contact));
    check_->setVisible(selected);
    setChecked(selected);
    setAccessibleName(toQString(SheetModel::displayName(contact)));
    setAccessibleDescription(toQString(SheetModel::addressLine(contact)));
    update();
}

bool ContactRow::checkmarkShown() const {
    return !check_->isHidden();
}

std::vector<std::string> ContactRow::menuEntries() const {
    if (contact_.isSelf) return {};
    return {SheetModel::Text::removeFromList};
}

void ContactRow::removeFromList() {
    if (!contact_.isSelf && onRemove) onRemove(contact_);
}

QSize ContactRow::sizeHint() const {
    return layout()->sizeHint();
}

QSize ContactRow::minimumSizeHint() const {
    return layout()->minimumSize();
}

void ContactRow::askToggle(bool) {
    // The sheet holds the choice; the row shows it once told.
    if (onToggle) onToggle(contact_);
}

void ContactRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = style_.len(1);
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const bool chosen = isChecked();
    const QColor outline = chosen       ? style_.color(Tokens::accent)
                           : hasFocus() ? style_.color(Tokens::accent, 0.5)
                                        : style_.color(Tokens::line);
    painter.setPen(QPen(outline, pen));
    if (chosen) {
        painter.setBrush(style_.color(Tokens::panel2));
    } else if (isDown()) {
        painter.setBrush(style_.color(Tokens::accent, 0.12));
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, style_.len(kRadius), style_.len(kRadius));
}

}  // namespace omx
