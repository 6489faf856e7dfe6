/*
 * Builds a card that shows the panel's text size as a level name and a row of dots, with an arrow
 * on each side and a button that closes it. The constructor lays out the widgets once and ends
 * with a refresh, which reads the scale from the store and turns it into the model that the label,
 * dots and arrows are drawn from. Clicks and keys go the other way: they only call the store, and
 * no handler here redraws the card, so refresh() has to be called after the scale changes.
 */
#include "panel/qt/TextSizeCard.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include "kit/PanelMetrics.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/FromStoreCards.h"

namespace omx {
namespace {

// One dot per level, the current one lit.
class LevelDots : public QWidget {
public:
    // Keeps a reference to the card's model, not a copy, so the card must outlive the dots and
    // needs only update() to show a new level. The width counts one gap fewer than dots: five
    // levels take 5 dots and 4 gaps.
    LevelDots(const ViewStyle& style, const TextSizeModel& model) : style_(style), model_(model) {
        const auto count = static_cast<double>(PanelMetrics::levels.size());
        style.setFixedSize(this,
                           count * TextSizeSizes::dot + (count - 1) * TextSizeSizes::dotSpacing,
                           TextSizeSizes::dot);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal dot = style_.len(TextSizeSizes::dot);
        // Scaled as one sum, this is the distance from one dot's left edge to the next; dot i
        // starts at i times this, so the first touches the left edge.
        const qreal step = style_.len(TextSizeSizes::dot + TextSizeSizes::dotSpacing);
        for (std::size_t i = 0; i < PanelMetrics::levels.size(); ++i) {
            painter.setBrush(style_.color(i == model_.index ? Tokens::accent : Tokens::line));
            painter.drawEllipse(QRectF(static_cast<qreal>(i) * step, 0, dot, dot));
        }
    }

private:
    const ViewStyle& style_;
    const TextSizeModel& model_;
};

}  // namespace

TextSizeCard::TextSizeCard(PanelContext& context, const ViewStyle& style, QWidget* parent)
    : CardFrame(style, Tokens::accent, Kind::card, parent), context_(context), style_(style) {
    setObjectName(QStringLiteral("TextSizeCard"));
    setAccessibleName(QString::fromUtf8(TextSizeText::title));
    setFocusPolicy(Qt::StrongFocus);
    QVBoxLayout* column = this->column();
    style.setSpacing(column, 10);

    auto* title = new TextLabel(style, FontSpec{12}, Tokens::muted);
    title->setPlainText(TextSizeText::title);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* row = new QHBoxLayout;
    style.setSpacing(row, 10);
    smaller_ = arrow(Symbol::chevronLeft, TextSizeText::smaller, -1, Qt::Key_Left);
    bigger_ = arrow(Symbol::chevronRight, TextSizeText::bigger, +1, Qt::Key_Right);
    auto* middle = new QVBoxLayout;
    style.setSpacing(middle, 6);
    level_ = new TextLabel(style, FontSpec{18, FontWeight::semibold});
    level_->setObjectName(QStringLiteral("TextSizeLevel"));
    level_->setAlignment(Qt::AlignCenter);
    dots_ = new LevelDots(style, model_);
    middle->addWidget(level_);
    middle->addWidget(dots_, 0, Qt::AlignHCenter);
    row->addWidget(smaller_, 0, Qt::AlignVCenter);
    row->addLayout(middle, 1);
    row->addWidget(bigger_, 0, Qt::AlignVCenter);
    column->addLayout(row);

    done_ = new AccentButton(style, TextSizeText::done, true);
    done_->setObjectName(QStringLiteral("TextSizeDone"));
    column->addWidget(done_, 0, Qt::AlignHCenter);
    const auto close = [this] { FromStore::closeTextSize(context_.store); };
    connect(done_, &QAbstractButton::clicked, this, close);
    // The main Return key and the keypad's Enter are separate keys in Qt, so each gets its own
    // shortcut.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, close);
    }
    refresh();
}

AccentButton* TextSizeCard::arrow(Symbol symbol, const char* label, int delta, Qt::Key key) {
    auto* button = new AccentButton(style_, label, false);
    button->setObjectName(QString::fromUtf8(label));
    button->setSymbol(symbol, FontSpec{16, FontWeight::semibold});
    style_.setFixedSize(button, TextSizeSizes::arrowWidth, TextSizeSizes::arrowHeight);
    // refresh() casts this effect back without a check, so a button made here must keep a
    // QGraphicsOpacityEffect as its effect.
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    const auto step = [this, delta] { FromStore::stepTextScale(context_.store, delta); };
    connect(button, &QAbstractButton::clicked, this, step);
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // A disabled arrow's key does nothing either.
    connect(shortcut, &QShortcut::activated, button, [button, step] {
        if (button->isEnabled()) step();
    });
    return button;
}

void TextSizeCard::refresh() {
    // Assigned into the same object the dots refer to, and before anything below reads it.
    model_ = textSizeModel(FromStore::textScale(context_.store));
    level_->setPlainText(model_.levelName);
    for (auto [button, enabled] :
         {std::pair{smaller_, model_.smallerEnabled}, std::pair{bigger_, model_.biggerEnabled}}) {
        button->setEnabled(enabled);
        static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())
            ->setOpacity(enabled ? 1.0 : TextSizeSizes::disabledOpacity);
    }
    dots_->update();
}

}  // namespace omx
