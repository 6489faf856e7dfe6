/*
 * Shows one of two things under a source picker: this computer's shared folders as a tree, or the
 * browser of one chosen host. A pick, a change in the tree and a change in the store all end in
 * refresh(), which reads the store again, computes a view from it and redraws the picker's entries
 * and the tree lines just where they differ from what was last shown. Row clicks go to the tree
 * and padlock clicks to the store's actions; neither handler touches a widget itself.
 */
#include "shared/qt/SharedSection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "kit/qt/ElidedLabel.h"
#include "kit/qt/FittedComboBox.h"
#include "kit/qt/PadlockIcon.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "shared/SharedTabFromStore.h"
#include "shared/qt/RemoteSharedView.h"
#include "shared/qt/RowButton.h"

namespace omx {
namespace {

constexpr FontSpec kSmall{11};
constexpr FontSpec kBody{12};
constexpr FontSpec kName{13};
constexpr FontSpec kMono{11, FontWeight::regular, true};
constexpr double kIndent = 16;
constexpr double kInset = 6;

// The label comes back without a parent; it gets one when the caller adds it to a layout.
TextLabel* label(const ViewStyle& style, const FontSpec& font, DynamicColor color,
                 const std::string& text) {
    auto* l = new WrappedLabel(style, font, color);
    l->setPlainText(text);
    return l;
}

// The pointer leads into the caller's vector, so it is valid only while that vector lives
// unchanged. It is null when no folder has the id.
const SharedFolder* folderById(const std::vector<SharedFolder>& folders, const std::string& id) {
    for (const auto& f : folders) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

}  // namespace

// The fixed widgets are built first, then the tree and the store are hooked up. The refresh() at
// the end fills everything, so it has to come after every widget it touches.
SharedSection::SharedSection(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                             HoverTips& tips, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , scheduler_(scheduler)
    , style_(style)
    , tips_(tips)
    , actions_(SharedTabFromStore::actions(store))
    , tree_(SharedTree::create()) {
    setObjectName(QStringLiteral("SharedSection"));
    layout_ = new QVBoxLayout(this);
    style_.setMargins(layout_, 0);
    style_.setSpacing(layout_, 10);

    picker_ = new FittedComboBox;
    picker_->setObjectName(QStringLiteral("SourcePicker"));
    picker_->setAccessibleName(QStringLiteral("Show the folders of"));
    style_.setFont(picker_, kBody);
    // A long host name shortens instead of widening the panel.
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy the width hint comes from these eight characters plus room for an icon, not
    // from the longest entry.
    picker_->setMinimumContentsLength(8);
    // Qt emits activated for the user's own choices only, so the index that refresh() sets does
    // not come back here as a pick.
    QObject::connect(picker_, &QComboBox::activated, this, [this](int index) { choose(index); });
    layout_->addWidget(picker_);

    local_ = new QWidget;
    auto* local = new QVBoxLayout(local_);
    style_.setMargins(local, 0);
    style_.setSpacing(local, 10);
    title_ = label(style_, FontSpec{12, FontWeight::medium}, Tokens::ink, SectionText::title);
    local->addWidget(title_);
    // A lasting slot between the title and the hint. rebuildLines() swaps the widget inside it, so
    // new lines keep their place in the column.
    auto* lines = new QWidget;
    linesLayout_ = new QVBoxLayout(lines);
    style_.setMargins(linesLayout_, 0);
    style_.setSpacing(linesLayout_, 0);
    local->addWidget(lines);
    hint_ = label(style_, kSmall, Tokens::muted, SectionText::hint);
    local->addWidget(hint_);
    empty_ = new QWidget;
    auto* empty = new QVBoxLayout(empty_);
    style_.setMargins(empty, 0);
    style_.setSpacing(empty, 10);
    empty->addWidget(label(style_, kBody, Tokens::muted, SectionText::noFolders));
    auto* share = new AccentButton(style_, SectionText::shareFolder, false);
    QObject::connect(share, &QAbstractButton::clicked, this, [this] { actions_.showSheet(); });
    empty->addWidget(share, 0, Qt::AlignLeft);
    local->addWidget(empty_);
    layout_->addWidget(local_);

    // Both callbacks hold a QPointer, which turns null when the widget is destroyed; a late call
    // then does nothing instead of reaching a dead object.
    QPointer<SharedSection> self(this);
    tree_->onChange = [self] {
        if (self) self->refresh();
    };
    tree_->follow(SharedTabFromStore::input(store_).folders);
    changes_ = SharedTabFromStore::observe(store_, [self] {
        if (self) self->refresh();
    });
    // Neither call hands anything back here. The refresh() below draws what the store holds at
    // this moment, and later changes come in through the observer.
    actions_.refreshPeers();
    actions_.refreshJobs();
    refresh();
}

SharedSection::~SharedSection() {
    // The tree sits behind a shared pointer and would outlive this widget if anything else held
    // it, so its callback is taken away.
    tree_->onChange = nullptr;
}

// The index is looked up in shownSources_, the list the picker was filled from, so the two must
// stay in step. An index outside it, such as -1, is ignored. An entry with an empty value is kept
// as no source id at all.
void SharedSection::choose(int index) {
    if (index < 0 || index >= static_cast<int>(shownSources_.size())) return;
    const std::string& value = shownSources_[static_cast<std::size_t>(index)].value;
    sourceId_ = value.empty() ? std::nullopt : std::optional<std::string>(value);
    refresh();
}

// Notes the scheme it coloured for, which refresh() compares with the current one. pickerScheme_
// starts out empty, so the first refresh() colours the picker in either scheme.
void SharedSection::colourPicker() {
    pickerScheme_ = style_.scheme();
    QPalette colours = picker_->palette();
    colours.setColor(QPalette::Button, style_.color(Tokens::panel2));
    colours.setColor(QPalette::Base, style_.color(Tokens::panel2));
    colours.setColor(QPalette::Window, style_.color(Tokens::panel));
    for (auto role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        colours.setColor(role, style_.color(Tokens::ink));
    colours.setColor(QPalette::Highlight, style_.color(Tokens::accent));
    colours.setColor(QPalette::HighlightedText, style_.color(Tokens::accentInk));
    picker_->setPalette(colours);
}

// A call that arrives while another is running is dropped, for example when the tree reports a
// change from inside follow(). Each way out after the flag is set has to clear it again, or the
// section would stop updating.
void SharedSection::refresh() {
    if (refreshing_) return;
    refreshing_ = true;
    // The tree and the view below work from this one snapshot, so they agree on the folders.
    input_ = SharedTabFromStore::input(store_);
    tree_->follow(input_.folders);
    const SharedSectionView view =
        sharedSectionView(input_.folders, input_.peers, sourceId_, *tree_);

    // Coloured again when the appearance changed; filled without signals, and never choosing
    // an entry of its own.
    if (pickerScheme_ != style_.scheme()) colourPicker();
    // An unchanged list is left alone, so an unrelated change in the store does not empty the
    // picker under the user's hand.
    if (view.sources != shownSources_) {
        shownSources_ = view.sources;
        const QSignalBlocker quiet(picker_);
        picker_->clear();
        for (const auto& source : view.sources)
            picker_->addItem(toQString(source.label));
    }
    {
        // Qt selects the first entry by itself when a combo box is filled from empty, so the index
        // is set on every pass. With nothing selected in the view, -1 leaves the picker without a
        // current entry.
        const QSignalBlocker quiet(picker_);
        picker_->setCurrentIndex(view.selected ? static_cast<int>(*view.selected) : -1);
    }
    picker_->setVisible(!view.sources.empty());

    if (view.host) {
        // One browser per host: another host starts afresh.
        if (!remote_ || remoteHost_ != view.host->id) {
            remoteHost_ = view.host->id;
            layout_->addWidget(remote_.replace(
                new RemoteSharedView(store_, scheduler_, style_, tips_, *view.host)));
        } else {
            // The same host keeps its browser, which only reads its data again.
            remote_->refresh();
        }
        // The local lines are hidden, not destroyed, and shownLines_ still describes them. On the
        // way back they are rebuilt only if they differ by then.
        local_->hide();
        refreshing_ = false;
        return;
    }
    // Back to the local folders: the browser goes together with its host id, so picking the same
    // host later builds a new one.
    if (remote_) {
        remote_.reset();
        remoteHost_.clear();
    }
    local_->show();
    title_->setVisible(view.hasFolders);
    hint_->setVisible(view.hasFolders);
    empty_->setVisible(!view.hasFolders);
    // The second test matters on the first pass: an empty list of lines equals the empty
    // shownLines_, yet no container has been made.
    if (view.lines != shownLines_ || !lines_) rebuildLines(view);
    refreshing_ = false;
}

namespace {

// One line of the tree; its whole padded rectangle takes the tap.
PressButton* treeLine(const ViewStyle& style, const TreeLine& line) {
    auto* row = new RowButton(style);
    row->setObjectName(toQString(line.key));
    row->setAccessibleName(toQString(line.name));
    style.setMargins(row->row(), line.depth * kIndent + kInset, 4, kInset, 4);
    style.setSpacing(row->row(), 8);
    // Lines that are not folders keep this box empty, so names at one depth line up whether or not
    // there is a chevron.
    auto* disclosure = new QWidget;
    style.setFixedSize(disclosure, 12, 12);
    if (line.kind == "folder") {
        auto* chevron =
            new SymbolIcon(style, line.isOpen ? Symbol::chevronDown : Symbol::chevronRight,
                           FontSpec{10}, Tokens::muted, disclosure);
        chevron->move(style.px(1), style.px(1));
    }
    row->addContent(disclosure);
    // Any kind other than "folder" and "file" gets the link symbol.
    const Symbol icon = line.kind == "folder" ? Symbol::folderFill
                        : line.kind == "file" ? Symbol::doc
                                              : Symbol::link;
    row->addContent(
        new SymbolIcon(style, icon, kName, line.kind == "folder" ? Tokens::accent : Tokens::muted));
    // Shortened in the middle, so the start of a long name and its extension both stay readable.
    auto* name = new ElidedLabel(style, kName, Qt::ElideMiddle, Tokens::ink);
    name->setPlainText(line.name);
    row->addContent(name);
    row->row()->addStretch(1);
    if (line.size) {
        auto* size = new TextLabel(style, kMono, Tokens::muted);
        size->setPlainText(*line.size);
        row->addContent(size);
    }
    // rebuildLines() connects a click only for lines that toggle, so the others are left out of
    // keyboard focus.
    if (!line.toggles) row->setFocusPolicy(Qt::NoFocus);
    return row;
}

}  // namespace

// Builds every line anew in a fresh container instead of patching rows. The object names set here
// are what line() and padlock() search for.
void SharedSection::rebuildLines(const SharedSectionView& view) {
    shownLines_ = view.lines;
    QWidget* lines = lines_.replace(new QWidget);
    auto* column = new QVBoxLayout(lines);
    style_.setMargins(column, 0);
    style_.setSpacing(column, 0);
    for (const auto& line : view.lines) {
        if (line.type == TreeLine::Type::status) {
            // Inset through a layout, so that a new text size insets it anew.
            auto* holder = new QWidget;
            auto* inset = new QVBoxLayout(holder);
            style_.setMargins(inset, line.depth * kIndent + kInset, 2, 0, 2);
            auto* status = wrappedLabel(style_, kSmall, line.color, line.text);
            status->setObjectName(toQString(line.key));
            inset->addWidget(status);
            column->addWidget(holder);
            continue;
        }
        PressButton* row = treeLine(style_, line);
        if (line.toggles) {
            // Named copies: clang does not capture structured bindings.
            const auto id = line.toggles->first;
            const auto rel = line.toggles->second;
            QObject::connect(row, &QAbstractButton::clicked, this,
                             [this, id, rel] { tree_->toggle(actions_, id, rel); });
        }
        if (line.type == TreeLine::Type::entry) {
            column->addWidget(row);
            continue;
        }
        // The remaining lines carry a padlock. It stands beside the row rather than in it, so a
        // click on it does not also toggle the folder.
        auto* holder = new QWidget;
        auto* pair = new QHBoxLayout(holder);
        style_.setMargins(pair, 0);
        style_.setSpacing(pair, 4);
        pair->addWidget(row, 1);
        auto* padlock = new PressButton(style_);
        padlock->setObjectName(toQString("padlock:" + line.folderId));
        padlock->setAccessibleName(line.locked ? QStringLiteral("Unlock ") + toQString(line.name)
                                               : QStringLiteral("Lock ") + toQString(line.name));
        padlock->setToolTip(toolTipText(line.padlockTip));
        style_.setMargins(padlock->row(), 5, 3, 5, 3);
        // The icon is given the opposite of locked: a locked folder passes false and is drawn in
        // the warning colour.
        auto* icon = new PadlockIcon(style_, !line.locked, 16);
        style_.setTextColor(icon, line.locked ? Tokens::warn : Tokens::muted);
        padlock->addContent(icon);
        const std::string folderId = line.folderId;
        QObject::connect(padlock, &QAbstractButton::clicked, this, [this, folderId] {
            // The folder is looked up again at the click, so its present state decides between
            // locking and unlocking, not the icon as drawn. A folder no longer in the list is
            // skipped.
            const SharedTabInput now = SharedTabFromStore::input(store_);
            const SharedFolder* folder = folderById(now.folders, folderId);
            if (!folder) return;
            if (folder->locked) {
                actions_.unlock(*folder);
            } else {
                actions_.lock(*folder);
            }
        });
        pair->addWidget(padlock);
        column->addWidget(holder);
    }
    linesLayout_->addWidget(lines);
}

RemoteSharedView* SharedSection::remoteView() const {
    return remote_.get();
}

// The search adds "node:" to the key, so a TreeLine's own key has to carry that prefix to be
// found. Local lines are found even while they are hidden behind a host's browser.
QWidget* SharedSection::line(const std::string& key) const {
    return lines_ ? lines_->findChild<QWidget*>(toQString("node:" + key)) : nullptr;
}

QWidget* SharedSection::padlock(const std::string& folderId) const {
    return lines_ ? lines_->findChild<QWidget*>(toQString("padlock:" + folderId)) : nullptr;
}

}  // namespace omx
