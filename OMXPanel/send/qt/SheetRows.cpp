/*
 * Sums up a send in one box: counts, names, a line for each warning, and what waits after it.
 * display() fills it from a Summary and may be called repeatedly, as it reuses the warning labels
 * and adds or deletes at the end until their number fits.
 */
#include "send/qt/SheetRows.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/qt/LimitedLabel.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"

namespace omx {

namespace {

constexpr double kRadius = 8;

}  // namespace

SummaryBox::SummaryBox(const ViewStyle& style, QWidget* parent)
    : RoundedBox(style, BoxLook{.fill = Tokens::panel2, .radius = kRadius}, parent)
    , column_(new QVBoxLayout(this))
    , counts_(new TextLabel(style, FontSpec{13, FontWeight::semibold}))
    , names_(new LimitedLabel(style, FontSpec{12}, 2, Tokens::muted))
    , waitingRow_(new QWidget)
    , waiting_(wrappedLabel(style, FontSpec{11}, Tokens::muted)) {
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
    row->addWidget(waiting_, 1);
    column_->addWidget(waitingRow_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

TextLabel* SummaryBox::waiting() const {
    // The row is what gets hidden, not the label. isHidden() reports that even before the box is
    // on screen, where isVisible() would be false either way.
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
        auto* line = wrappedLabel(style_, FontSpec{12}, Tokens::warn);
        // The 2 steps over counts and names: with one warning present the next goes to index 3,
        // still above the waiting row.
        column_->insertWidget(2 + static_cast<int>(warnings_.size()), line);
        warnings_.push_back(line);
    }
    for (std::size_t i = 0; i < warnings_.size(); ++i)
        warnings_[i]->setPlainText(summary.warnings[i]);
    waitingRow_->setVisible(summary.waiting.has_value());
    waiting_->setPlainText(summary.waiting.value_or(""));
}

}  // namespace omx
