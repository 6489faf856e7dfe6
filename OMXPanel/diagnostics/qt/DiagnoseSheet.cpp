#include "diagnostics/qt/DiagnoseSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "diagnostics/DiagnosticsText.h"
#include "diagnostics/qt/SheetParts.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/EscapeCloses.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SheetChrome.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "platform/Pasteboard.h"
#include "store/PanelStore.h"

namespace omx {
namespace {
namespace Text = DiagnoseText;
}  // namespace

DiagnoseSheet::DiagnoseSheet(PanelStore& store, const ViewStyle& style, Ports ports,
                             QWidget* parent)
    : QWidget(parent), store_(store), style_(style), ports_(std::move(ports)) {
    new EscapeCloses(this, [this] { close(); });
    setObjectName(QStringLiteral("DiagnoseSheet"));
    setAccessibleName(toQString(Text::title));
    setAutoFillBackground(true);
    style_.setBackground(this, Tokens::panel);
    style_.setTextColor(this, Tokens::ink);
    auto* frame = new QVBoxLayout(this);
    style_.setMargins(frame, 0);
    style_.setSpacing(frame, 0);
    frame->addWidget(SheetChrome::header(style_, Text::title, Text::close, close_));
    connect(close_, &QAbstractButton::clicked, this, [this] { close(); });
    frame->addWidget(new Divider(style_));
    scroll_ = SheetChrome::body(style_, Text::title, column_, 10);
    frame->addWidget(scroll_, 1);
    refresh();
}

void DiagnoseSheet::close() {
    store_.diagnose().showing.set(false);
}

std::string DiagnoseSheet::shownState() const {
    DiagnoseModel& d = store_.diagnose();
    std::string state = std::to_string(static_cast<int>(d.mode.get()));
    state += '\x1f' + d.summary.get() + '\x1f' + (d.ok.get() ? "ok" : "");
    for (const auto& item : d.items.get()) {
        state += '\x1f' + item.id + '\x1f' + item.status + '\x1f' + item.title + '\x1f' +
                 item.detail + '\x1f' + item.fix.value_or("") + (item.fix ? "+" : "-");
    }
    return state;
}

void DiagnoseSheet::refresh() {
    std::string now = shownState();
    if (built_ && now == shown_) return;
    shown_ = std::move(now);
    built_ = true;
    rebuild();
}

void DiagnoseSheet::rebuild() {
    SheetParts::clear(column_);
    DiagnoseModel& d = store_.diagnose();
    if (d.mode.get() == DiagnoseModel::Mode::running) {
        column_->addWidget(
            wrappedLabel(style_, FontSpec{13, FontWeight::semibold}, std::nullopt, Text::checking));
        column_->addWidget(wrappedLabel(style_, FontSpec{12}, Tokens::muted, Text::checkingNote));
        column_->addStretch(1);
        return;
    }
    auto* summary = wrappedLabel(style_, FontSpec{13, FontWeight::semibold},
                                 DiagnoseView::summaryColour(d.ok.get()), d.summary.get());
    summary->setObjectName(QStringLiteral("Summary"));
    column_->addWidget(summary);
    for (const DiagnoseItem& item : d.items.get()) {
        const auto look = DiagnoseView::findingLook(item);
        auto* card = new SheetParts::OutlineBox(style_, look.outline, 10, 3);
        card->setObjectName(QStringLiteral("Finding"));
        card->column()->addWidget(wrappedLabel(style_, FontSpec{12, FontWeight::semibold},
                                               look.lineColour, look.firstLine));
        card->column()->addWidget(wrappedLabel(style_, FontSpec{12}, std::nullopt, item.detail));
        if (const auto fix = DiagnoseView::tryLine(item)) {
            card->column()->addWidget(wrappedLabel(style_, FontSpec{12}, Tokens::muted, *fix));
        }
        column_->addWidget(card);
    }
    auto* first = SheetParts::buttonRow(style_);
    auto* copy = new AccentButton(style_, Text::copyDetails, false);
    auto* guide = new AccentButton(style_, Text::openGuide, false);
    connect(copy, &QAbstractButton::clicked, this, [this] {
        if (ports_.pasteboard) ports_.pasteboard->setText(store_.diagnose().details.get());
    });
    connect(guide, &QAbstractButton::clicked, this, [this] {
        if (ports_.openGuide) ports_.openGuide();
    });
    first->addWidget(copy);
    first->addWidget(guide);
    first->addStretch();
    column_->addLayout(first);
    auto* second = SheetParts::buttonRow(style_);
    auto* again = new AccentButton(style_, Text::runAgain, true);
    auto* done = new AccentButton(style_, Text::done, false);
    connect(again, &QAbstractButton::clicked, this, [this] { store_.diagnose().run(store_); });
    connect(done, &QAbstractButton::clicked, this, [this] { close(); });
    second->addWidget(again);
    second->addWidget(done);
    second->addStretch();
    column_->addLayout(second);
    column_->addStretch(1);
}

}  // namespace omx
