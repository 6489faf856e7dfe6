/*
 * Builds the tab buttons once, then only relabels, restyles, shows and hides them. The constructor
 * makes a button, label and underline for each entry of a full tab list and keeps them in tabs_ by
 * position; refresh() asks tabItems() what to show and writes entry i into slot i. A click does no
 * more than call the pick callback, so the active mark moves when refresh() is next given new
 * input.
 */
#include "panel/qt/TransferTabBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/qt/AccessibleMarks.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/TextLabel.h"

namespace omx {

namespace {

// Two points of accent under the active tab, nothing under the others.
class Underline : public QWidget {
public:
    explicit Underline(const ViewStyle& style) : style_(style) { style_.setFixedHeight(this, 2); }
    void setOn(bool on) {
        if (on_ == on) return;
        on_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!on_) return;
        QPainter painter(this);
        painter.fillRect(rect(), style_.color(Tokens::accent));
    }

private:
    const ViewStyle& style_;
    bool on_ = false;
};

}  // namespace

TransferTabBar::TransferTabBar(const ViewStyle& style, HoverTips& tips,
                               std::function<void(TransferTab)> pick, QWidget* parent)
    : QWidget(parent), style_(style), pick_(std::move(pick)) {
    setObjectName(QStringLiteral("TransferTabBar"));
    AccessibleMarks::setRole(this, QAccessible::PageTabList);
    auto* row = new QHBoxLayout(this);
    style_.setMargins(row, 0, 4, 0, 0);
    // Each tab has 20 points after it; the space after the last one is taken by the stretch.
    style_.setSpacing(row, 20);
    // Every tab exists once; the model says which show and what they read.
    const auto all = tabItems({TransferTab::send, 0, 0, 0, false, true});
    // The index is also the slot in tabs_, which has room for four, so the full list must not grow
    // past that.
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto* button = new PressButton(style_);
        AccessibleMarks::setRole(button, QAccessible::PageTab);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        style_.setMargins(layout, 0);
        style_.setSpacing(layout, 4);
        auto* text = new TextLabel(style_, FontSpec{12}, Tokens::muted);
        text->setAlignment(Qt::AlignHCenter);
        auto* underline = new Underline(style_);
        layout->addWidget(text);
        layout->addWidget(underline);
        button->addContent(column);
        tips.attach(button, all[i].hover, "");
        // Copied into the click handler because the list is gone once the constructor returns.
        // Slot i therefore reports this tab for good, and refresh() relies on tabItems() keeping
        // the same order, with a tab that drops out being the last.
        const TransferTab tab = all[i].tab;
        connect(button, &PressButton::clicked, this, [this, tab] { pick_(tab); });
        row->addWidget(button);
        tabs_[i] = {button, text, underline};
    }
    row->addStretch(1);
    // Fills items_ from a default input, so that button() has something to search before the
    // owner's first refresh.
    refresh({});
}

void TransferTabBar::refresh(const TabBarInput& input) {
    items_ = tabItems(input);
    for (std::size_t i = 0; i < 4; ++i) {
        Tab& tab = tabs_[i];
        // With three items, slots 0 to 2 are filled and slot 3 is hidden; it is kept, and shown
        // again once a fourth item returns.
        if (i >= items_.size()) {
            tab.button->hide();
            continue;
        }
        const TabItem& item = items_[i];
        tab.button->show();
        tab.text->setPlainText(item.text);
        tab.button->setAccessibleName(toQString(item.text));
        style_.setFont(tab.text,
                       FontSpec{12, item.active ? FontWeight::semibold : FontWeight::regular});
        style_.setTextColor(tab.text, item.active ? Tokens::ink : Tokens::muted);
        // The header knows this widget only as a QWidget, since Underline is local here; the cast
        // holds because the constructor puts nothing else in that field.
        static_cast<Underline*>(tab.underline)->setOn(item.active);
        AccessibleMarks::setOn(tab.button, item.active);
    }
}

PressButton* TransferTabBar::button(TransferTab tab) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].tab == tab) return tabs_[i].button;
    }
    return nullptr;
}

}  // namespace omx
