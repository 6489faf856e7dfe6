/*
 * Keeps one tab's list of transfers in step with the store. refresh() turns the store's items for
 * one direction into a flat list of keyed entries, such as captions, headings and rows, and
 * column_ matches these to widgets, with make() to build one and update() to change one that
 * stays. The sort order is read once, in the constructor, and refresh() keeps using that value.
 */
#include "panel/qt/DirectionSection.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/qt/CardFrame.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/FromStore.h"
#include "panel/TransferFromStore.h"
#include "panel/qt/TransferRow.h"

namespace omx {

namespace {

const FontSpec kCaption{11, FontWeight::regular, true, 0.8};

// A text with some room above it, kept in logical points.
class Spaced : public QWidget {
public:
    // Keeps a reference to the style for later setAbove() calls, so the style must outlive this
    // widget. Only the top margin varies; the other three stay 0.
    Spaced(const ViewStyle& style, TextLabel* label, double above) : style_(style) {
        layout_ = new QHBoxLayout(this);
        layout_->addWidget(label);
        setAbove(above);
    }
    void setAbove(double above) { style_.setMargins(layout_, 0, above, 0, 0); }
    QHBoxLayout* layout() const { return layout_; }

private:
    const ViewStyle& style_;
    QHBoxLayout* layout_;
};

}  // namespace

DirectionSection::DirectionSection(PanelContext& context, const ViewStyle& style, HoverTips& tips,
                                   TabContent content, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , style_(style)
    , tips_(tips)
    , content_(std::move(content))
    , newestFirst_(FromStore::newestFirst(context.store)) {
    setObjectName(QStringLiteral("DirectionSection"));
    auto* column = new QVBoxLayout(this);
    style_.setMargins(column, 0);
    style_.setSpacing(column, 4);
    // Must exist before refresh(), which syncs through it.
    column_ = std::make_unique<KeyedColumn<QWidget>>(column);
    refresh();
}

DirectionSection::~DirectionSection() = default;

void DirectionSection::refresh() {
    // The order is this section's identity: the panel builds a new section when it flips.
    entries_ = directionSection(FromStore::directionItems(context_.store, content_.direction),
                                {content_.activeLabel, content_.finishedLabel, content_.emptyText},
                                newestFirst_);
    std::vector<std::pair<std::string, SectionEntry>> items;
    items.reserve(entries_.size());
    for (const auto& entry : entries_)
        items.emplace_back(entry.key, entry);
    column_->sync<SectionEntry>(
        items, [this](const SectionEntry& entry) { return make(entry); },
        [this](QWidget& widget, const SectionEntry& entry) { update(widget, entry); });
}

// update() and row() cast without a check, so the widget type made here for a kind is binding: a
// row must be a TransferRow and a finished caption a Spaced.
QWidget* DirectionSection::make(const SectionEntry& entry) {
    switch (entry.kind) {
        case SectionEntry::Kind::empty: {
            auto* text = new TextLabel(style_, FontSpec{12}, Tokens::muted);
            text->setPlainText(entry.text);
            auto* box = new Spaced(style_, text, 4);
            box->setObjectName(QStringLiteral("Empty"));
            return box;
        }
        case SectionEntry::Kind::activeCaption: {
            auto* caption = new TextLabel(style_, kCaption, Tokens::muted);
            caption->setObjectName(QStringLiteral("ActiveCaption"));
            caption->setPlainText(entry.text);
            tips_.attach(caption, SectionText::activeTip, "");
            return caption;
        }
        case SectionEntry::Kind::finishedCaption: {
            auto* caption = new TextLabel(style_, kCaption, Tokens::muted);
            caption->setPlainText(entry.text);
            tips_.attach(caption, SectionText::doneTip, "");
            // The gap of 12 or 0 is only the starting value; update() sets it again, as gapAbove
            // can differ on a later refresh.
            auto* box = new Spaced(style_, caption, entry.gapAbove ? 12 : 0);
            box->setObjectName(QStringLiteral("DoneCaption"));
            // The stretch sits between caption and button, which pushes them to opposite ends of
            // the line.
            box->layout()->addStretch(1);
            auto* clear =
                PressButton::withText(style_, SectionText::clear, FontSpec{12}, Tokens::muted);
            clear->setObjectName(QStringLiteral("Clear"));
            tips_.attach(clear, SectionText::clearTip, "");
            // Captures a weak store and a copy of the direction instead of the section, so a click
            // after the store has gone does nothing.
            connect(clear, &QAbstractButton::clicked, this,
                    [weak = FromStore::weak(context_.store), direction = content_.direction] {
                        if (auto store = weak.lock()) FromStore::clearFinished(*store, direction);
                    });
            box->layout()->addWidget(clear);
            return box;
        }
        case SectionEntry::Kind::heading: {
            auto* text =
                wrappedLabel(style_, FontSpec{12, FontWeight::semibold}, std::nullopt, entry.text);
            auto* box = new Spaced(style_, text, 6);
            box->setObjectName(QStringLiteral("Heading"));
            box->setAccessibleName(toQString(entry.text));
            return box;
        }
        case SectionEntry::Kind::row:
            return new TransferRow(context_, style_, tips_, entry.transfer);
        case SectionEntry::Kind::divider:
            return new Divider(style_);
    }
    // Every case above returns, so this is reached only for a kind that has no case.
    return nullptr;
}

// Only rows and the finished caption change in place; other kinds stay as make() built them. When
// gapAbove goes from false to true, for example, the caption's top margin goes from 0 to 12.
void DirectionSection::update(QWidget& widget, const SectionEntry& entry) {
    if (entry.kind == SectionEntry::Kind::row) {
        static_cast<TransferRow&>(widget).setTransfer(entry.transfer);
    } else if (entry.kind == SectionEntry::Kind::finishedCaption) {
        static_cast<Spaced&>(widget).setAbove(entry.gapAbove ? 12 : 0);
    }
}

// Finds a row by "r:" and the transfer's id, so id "42" is looked up as "r:42". The cast relies on
// no other kind of entry using that prefix.
TransferRow* DirectionSection::row(const std::string& id) const {
    return static_cast<TransferRow*>(column_->find("r:" + id));
}

QWidget* DirectionSection::widget(const std::string& key) const {
    return column_->find(key);
}

}  // namespace omx
