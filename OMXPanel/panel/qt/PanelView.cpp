/*
 * Keeps the panel's widgets in step with the store: a store change leads to refresh(), which runs
 * the reactions, takes a fresh PanelInput, derives the layers from it and then updates header,
 * content, sheets and overlays in that order. One content view exists at a time, and the main list
 * is matched by key so that its entries can be kept between passes. Sheets and overlays are
 * siblings of the column, outside its layout, so they are sized by hand and stacked by the order
 * of the raise() calls. User actions mostly write to the store and come back as another pass.
 */
#include "panel/qt/PanelView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QEasingCurve>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "diagnostics/qt/ConnectionTestSheet.h"
#include "diagnostics/qt/DiagnoseSheet.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/SheetFrame.h"
#include "kit/qt/TextLabel.h"
#include "panel/DropPaths.h"
#include "panel/FromStore.h"
#include "panel/FromStoreCards.h"
#include "panel/TransferFromStore.h"
#include "panel/qt/AccountCards.h"
#include "panel/qt/DirectionSection.h"
#include "panel/qt/DropViews.h"
#include "panel/qt/ErrorLine.h"
#include "panel/qt/FinderCards.h"
#include "panel/qt/HeaderView.h"
#include "panel/qt/OfflineView.h"
#include "panel/qt/OnboardingView.h"
#include "panel/qt/ScheduledSection.h"
#include "panel/qt/TextSizeCard.h"
#include "panel/qt/TransferTabBar.h"
#include "panel/qt/UpdateCard.h"
#include "platform/Scheduler.h"
#include "send/InviteModel.h"
#include "send/qt/AddressBookSheet.h"
#include "send/qt/AlertQueue.h"
#include "send/qt/RequestorSheet.h"
#include "shared/qt/SharedFoldersSheet.h"
#include "shared/qt/SharedSection.h"
#include "shared/qt/UnlockRequestCard.h"
#include "simple/qt/ModeChoiceCard.h"

namespace omx {
namespace {

// Lays the panel colour over a widget at 0.6, which on the panel's own colour draws it at 0.4.
class DimVeil : public QWidget {
public:
    DimVeil(const ViewStyle& style, QWidget* over) : QWidget(over), style_(style) {
        // The veil is a child of the widget it covers and in no layout, so it watches that
        // widget's events to follow its size.
        over->installEventFilter(this);
        setGeometry(over->rect());
        hide();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        // False lets the event go on to the covered widget, which still has to handle its own
        // resize.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), style_.color(Tokens::panel, 1 - PanelSizes::dimOpacity));
    }

private:
    const ViewStyle& style_;
};

// The main list's elements that have a view; the others' slots stay empty until theirs exist.
bool hasView(ListElement element, const PanelInput& input) {
    switch (element) {
        case ListElement::modeChoiceCard:
        case ListElement::updateCard:
        case ListElement::signInRenewalCard:
        case ListElement::otherSignInCard:
        case ListElement::standingReviewCard:
        case ListElement::dropStrip:
        case ListElement::alertQueue:
        case ListElement::errorLine:
        case ListElement::hint:
        case ListElement::finderRestartPrompt:
        case ListElement::finderExtensionPrompt:
        case ListElement::tabBar:
        case ListElement::unlockRequestCard:
            return true;
        // The tab's content depends on the active tab as well as the element, so its kind is
        // checked too. makeListWidget relies on this: whatever is neither scheduled nor shared, it
        // builds as a direction section.
        case ListElement::tabContent: {
            const auto kind = tabContent(input.activeTab, input.newestFirst).kind;
            return kind == TabContent::Kind::direction || kind == TabContent::Kind::scheduled ||
                   kind == TabContent::Kind::shared;
        }
        // A new element stays out of the list until it is named above, and makeListWidget must
        // then build it, as its own default gives nullptr.
        default:
            return false;
    }
}

// The main list: its column of cards, prompts and the tab's content, in the list's order.
class MainList : public QScrollArea {
public:
    MainList(const ViewStyle& style) {
        setObjectName(QStringLiteral("MainList"));
        setAccessibleName(QStringLiteral("Transfers"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        style.setScrollBarColours(this);
        auto* body = new QWidget;
        style.setBackground(body, Tokens::panel);
        style.setBackground(viewport(), Tokens::panel);
        auto* layout = new QVBoxLayout(body);
        style.setMargins(layout, PanelSizes::listPadding);
        style.setSpacing(layout, PanelSizes::listSpacing);
        // The stretch takes up spare height, so that a short list's entries are not spread over
        // the whole viewport.
        layout->addStretch(1);
        setWidget(body);
        column = std::make_unique<KeyedColumn<QWidget>>(layout);
    }

    std::unique_ptr<KeyedColumn<QWidget>> column;
};

// The id or e-mail after the key's "kind:" prefix.
std::string listedId(const ListEntry& entry) {
    // Only the first colon splits the key: "kind:a:b" gives "a:b". A key without a colon gives an
    // empty string.
    const auto colon = entry.key.find(':');
    return colon == std::string::npos ? std::string() : entry.key.substr(colon + 1);
}

}  // namespace

PanelView::PanelView(PanelContext& context, const ViewStyle& style, const PanelMetrics& metrics,
                     Frame frame, QWidget* parent)
    : QWidget(parent), context_(context), style_(style), frame_(std::move(frame)) {
    setObjectName(QStringLiteral("PanelView"));
    setAccessibleName(QStringLiteral("Ombrix"));
    setAcceptDrops(true);
    style_.setBackground(this, Tokens::panel);
    style_.setTextColor(this, Tokens::ink);
    // Made before the header, which takes it by reference, as do several of the list's widgets
    // later.
    tips_ = new HoverTips(FromStore::tips(context.store), style_, this);

    column_ = new QWidget(this);
    auto* column = new QVBoxLayout(column_);
    style_.setMargins(column, 0);
    style_.setSpacing(column, 0);
    header_ = new HeaderView(context, style_, *tips_,
                             HeaderView::Pin{frame_.pinned, frame_.setPinned}, frame_.onQuit);
    column->addWidget(header_);
    column->addWidget(new Divider(style_));
    textSizeHolder_ = new QWidget;
    auto* textSize = new QVBoxLayout(textSizeHolder_);
    style_.setMargins(textSize, TextSizeSizes::inset);
    textSizeCard_ = new TextSizeCard(context, style_);
    textSize->addWidget(textSizeCard_);
    textSizeHolder_->hide();
    column->addWidget(textSizeHolder_);
    contentHolder_ = new QWidget;
    contentLayout_ = new QVBoxLayout(contentHolder_);
    style_.setMargins(contentLayout_, 0);
    style_.setSpacing(contentLayout_, 0);
    column->addWidget(contentHolder_, 1);
    // Each veil becomes a child of the part it covers, so both parts must exist by now. The text
    // size card sits between them under neither veil and stays clear while they are dimmed.
    headerVeil_ = new DimVeil(style_, header_);
    contentVeil_ = new DimVeil(style_, contentHolder_);

    dropOverlay_ = new DropOverlay(style_, this);
    dropOverlay_->hide();
    hoverOverlay_ = new HoverTipOverlay(FromStore::tips(context.store).pointer(), style_,
                                        context.scheduler, this);

    // resizeEvent() uses the column and both overlays without a null check, so the size is set
    // only after they are made.
    setMetrics(metrics);
    changes_ = FromStore::observe(context.store, [this] { refresh(); });
    // A sheet that removes its focused control (a form that closes on success) keeps the keys:
    // Escape then closes the sheet, not the panel.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        QWidget* top = topSheet();
        // Nothing to do without a sheet or with the focus inside it. isAncestorOf() does not count
        // the sheet itself, so focus on the bare sheet goes on to keepFocusIn() as well.
        if (!top || (now && top->isAncestorOf(now))) return;
        // Focus that went to another window, such as a dialog, is left there; a null widget means
        // nothing has the focus and carries on.
        if (now && now->window() != window()) return;
        // Waits for the event loop, since the focus change is still under way here. The top sheet
        // is asked for again because it may have changed or gone by then.
        QTimer::singleShot(0, this, [this] { keepFocusIn(topSheet()); });
    });
    // Comes last because the pass touches every widget made above; it also builds the first
    // content view.
    refresh();
}

// QWidget's destructor moves the focus away while this part is gone already, so the watch must
// not outlive it.
PanelView::~PanelView() {
    disconnect(focusWatch_);
}

void PanelView::setMetrics(const PanelMetrics& metrics) {
    // The logical width is a constant and only the height comes from the metrics; both go through
    // the style's scaling.
    setFixedSize(style_.px(PanelMetrics::logicalWidth), style_.px(metrics.logicalHeight));
}

void PanelView::resizeEvent(QResizeEvent*) {
    // None of these is in a layout, so each is fitted to the panel here. The sheets may be absent,
    // while the column and the overlays exist for the panel's whole life.
    column_->setGeometry(rect());
    dropOverlay_->setGeometry(rect());
    hoverOverlay_->setGeometry(rect());
    if (sheet_) sheet_->setGeometry(rect());
    if (connectionTest_) connectionTest_->setGeometry(rect());
    if (diagnose_) diagnose_->setGeometry(rect());
}

void PanelView::refresh() {
    PanelStore& store = context_.store;
    // The reactions run first because they can change the store, and the input read below must
    // already include that change.
    const PanelReactions::State before = FromStore::reactionState(store);
    const auto outcome =
        reactions_.react(FromStore::observed(store), before, context_.scheduler.now());
    // Written only when it differs, so that a pass which changes nothing does not write to the
    // very store this view observes.
    if (!(outcome.state == before)) FromStore::writeReactionState(store, outcome.state);
    if (outcome.scrollToUpdateCard) scrollToUpdateCardSoon();

    // The pass works from this one snapshot; makeListWidget and dropEvent read input_ later, so it
    // must be current before the list is synced.
    input_ = FromStore::panel(store, dragging_);
    layers_ = panelLayers(input_);
    // The content view is replaced only when the screen changes; otherwise it is kept and
    // refreshed, and its widgets keep their focus and state.
    if (screen_ != layers_.screen) buildScreen(layers_.screen);

    header_->refresh();
    // Has to be read before setVisible() below changes it. isHidden() tells whether the card
    // itself was hidden; isVisible() would also be false while the whole panel is not on screen,
    // and the card would then take the focus on each pass.
    const bool textSizeOpened = layers_.textSizeCard && textSizeHolder_->isHidden();
    textSizeHolder_->setVisible(layers_.textSizeCard);
    if (layers_.textSizeCard) textSizeCard_->refresh();
    // Its arrow keys and Return work at once.
    if (textSizeOpened) textSizeCard_->setFocus(Qt::OtherFocusReason);
    header_->setEnabled(!layers_.dimmed);
    contentHolder_->setEnabled(!layers_.dimmed);
    headerVeil_->setVisible(layers_.dimmed);
    contentVeil_->setVisible(layers_.dimmed);
    // Content views are added to the holder after its veil was made and would lie above it, so the
    // veils are raised again.
    headerVeil_->raise();
    contentVeil_->raise();

    // Each lookup gives null unless the content is of that type, so at most one of these three
    // lines does any work.
    if (auto* offline = offlineView()) offline->refresh();
    if (auto* onboarding = onboardingView()) onboarding->refresh();
    if (listColumn()) syncMainList(input_);

    // The order makes the stacking: the sheet, then the diagnostics over it, then the drop
    // overlay, then the hover tips on top. Covering waits until both syncs are done, because it
    // needs to know which sheet ended up on top.
    syncSheet();
    syncDiagnostics();
    coverBelowTopSheet();
    dropOverlay_->setVisible(layers_.dropOverlay);
    dropOverlay_->raise();
    hoverOverlay_->setVisible(layers_.hoverTipOverlay);
    hoverOverlay_->raise();
}

void PanelView::syncSheet() {
    // The same identity keeps the sheet and the choices made in it; it is only raised again.
    if (layers_.sheetIdentity == sheetIdentity_) {
        if (sheet_) sheet_->raise();
        return;
    }
    // A new identity gets a fresh sheet with fresh choices.
    sheet_.reset();
    sheetIdentity_ = layers_.sheetIdentity;
    if (layers_.sheet == Sheet::send) {
        // The intent can be absent even though the layer asks for this sheet; then none is made
        // and the check below returns.
        if (const auto intent = FromStore::activeIntent(context_.store)) {
            auto* send = new RequestorSheet(
                context_.store, context_.scheduler, style_, *intent,
                {InviteModel::senderAddress(context_.info), context_.pasteboard}, this);
            send->setAnimated(context_.animate);
            sheet_.replace(send);
        }
    } else if (layers_.sheet == Sheet::addressBook) {
        sheet_.replace(new AddressBookSheet(context_.store, style_, this));
    } else if (layers_.sheet == Sheet::sharedFolders) {
        sheet_.replace(new SharedFoldersSheet(context_.store, context_.scheduler, context_.dialogs,
                                              style_, tips_, this));
    }
    if (!sheet_) return;
    sheet_->setGeometry(rect());
    sheet_->show();
    sheet_->raise();
}

// The order here must match the raise() order in refresh(): diagnosis over connection test over
// the layer's sheet. Covering and focus both rest on this answer.
QWidget* PanelView::topSheet() const {
    if (diagnose_) return diagnose_.get();
    if (connectionTest_) return connectionTest_.get();
    return sheet_.get();
}

// What a sheet covers is hidden: hidden widgets take no focus, no key and no accessibility
// action, and screen readers skip them. While the sheet still slides in, what it covers shows
// through, disabled.
void PanelView::coverBelowTopSheet() {
    QWidget* top = topSheet();
    // A sheet at rest sits at (0, 0), so any other position means it is still moving. Without
    // animation that is never so, and what lies below is hidden in the same pass.
    const bool sliding = top && top->pos() != QPoint(0, 0);
    const auto cover = [&](QWidget* below, bool covered) {
        if (!below) return;
        // With nothing on top, covered is false and the widget is enabled and shown again, so
        // closing a sheet needs no separate step.
        below->setEnabled(!covered);
        below->setVisible(!covered || sliding);
    };
    cover(column_, top != nullptr);
    cover(sheet_.get(), top && top != sheet_.get());
    // Only the diagnosis can lie over the connection test. With all three open, the column, the
    // sheet and the test are covered and the diagnosis alone takes input.
    cover(connectionTest_.get(), top && top == diagnose_.get() && connectionTest_);
    keepFocusIn(top);
}

// Moves a sheet in from the trailing edge, or out to it and away.
static QPropertyAnimation* slide(QWidget* sheet, bool in) {
    // The animation is a child of the sheet, so it ends with it if the sheet is deleted early.
    auto* move = new QPropertyAnimation(sheet, "pos", sheet);
    move->setDuration(250);
    move->setEasingCurve(in ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    // Positions are relative to the parent: in a parent 400 wide the sheet goes from (400, 0) to
    // (0, 0) on the way in and back on the way out.
    const QPoint outside(sheet->parentWidget()->width(), 0);
    move->setStartValue(in ? outside : QPoint(0, 0));
    move->setEndValue(in ? QPoint(0, 0) : outside);
    if (!in) QObject::connect(move, &QAbstractAnimation::finished, sheet, &QObject::deleteLater);
    // Starting sets the first position at once, so a later coverBelowTopSheet() in the same pass
    // already sees the sheet sliding. The animation deletes itself when it stops, so the returned
    // pointer serves only for connecting to it right away.
    move->start(QAbstractAnimation::DeleteWhenStopped);
    return move;
}

// Each opening builds a fresh sheet, so the connection test's typed address starts empty.
template <class S, class Make, class Arrived>
static void syncOverlay(ReplaceableChild<S>& sheet, bool showing, QWidget* over, bool animate,
                        Make make, Arrived arrived) {
    if (!showing) {
        if (sheet) {
            // Disabled first, so a sheet on its way out takes no more clicks or keys.
            sheet->setEnabled(false);
            // Sliding out, it deletes itself at the end.
            if (animate) {
                // Once released, the holder is empty: topSheet() no longer counts the sheet,
                // further passes do not start a second slide, and reopening builds a new sheet
                // while the old one leaves.
                slide(sheet.release(), false);
            } else {
                sheet.reset();
            }
        }
        return;
    }
    if (!sheet) {
        sheet.replace(make());
        sheet->setGeometry(over->rect());
        sheet->show();
        sheet->setFocus(Qt::OtherFocusReason);
        if (animate) {
            // The panel is the connection's context, so the call is dropped if the panel is gone.
            // It is needed because the covered parts stay visible during the slide, and no store
            // change need follow to hide them.
            QObject::connect(slide(sheet.get(), true), &QAbstractAnimation::finished, over,
                             arrived);
        }
    } else {
        sheet->refresh();
    }
    sheet->raise();
}

void PanelView::syncDiagnostics() {
    PanelStore& store = context_.store;
    // The connection test is synced first, so the diagnosis is raised last and lies over it. The
    // factories capture by reference because they run within the call, whereas the arrival
    // callbacks run later and hold only this.
    syncOverlay(
        connectionTest_, FromStore::connectionTestShowing(store), this, context_.animate,
        [&] { return new ConnectionTestSheet(store, style_, context_.pasteboard, this); },
        [this] { coverBelowTopSheet(); });
    syncOverlay(
        diagnose_, FromStore::diagnoseShowing(store), this, context_.animate,
        [&] {
            return new DiagnoseSheet(
                store, style_,
                {.pasteboard = context_.pasteboard, .openGuide = context_.openFixGuide}, this);
        },
        [this] { coverBelowTopSheet(); });
}

void PanelView::refreshPin() {
    // The pin comes from the frame, not from the store, so changing it does not start a pass by
    // itself and the header is refreshed directly.
    header_->refresh();
}

void PanelView::buildScreen(Screen screen) {
    screen_ = screen;
    switch (screen) {
        case Screen::offline:
            content_.replace(new OfflineView(context_, style_));
            break;
        case Screen::signIn: {
            // The Finder-extension card goes above the sign-in view once it exists.
            content_.replace(new OnboardingView(context_, style_, frame_.onClose));
            break;
        }
        case Screen::mainList:
            content_.replace(new MainList(style_));
            break;
    }
    // The view goes in unfilled; refresh() carries on after this and brings it up to date, and a
    // new main list gets its entries there.
    contentLayout_->addWidget(content_.get());
}

OfflineView* PanelView::offlineView() const {
    return content_.as<OfflineView>();
}

OnboardingView* PanelView::onboardingView() const {
    return content_.as<OnboardingView>();
}

QScrollArea* PanelView::mainList() const {
    return content_.as<MainList>();
}

KeyedColumn<QWidget>* PanelView::listColumn() const {
    // Null on the other screens. syncMainList() uses the result unchecked, so refresh() calls it
    // only when there is a list.
    auto* list = content_.as<MainList>();
    return list ? list->column.get() : nullptr;
}

ConnectionTestSheet* PanelView::connectionTestSheet() const {
    return connectionTest_.get();
}

DiagnoseSheet* PanelView::diagnoseSheet() const {
    return diagnose_.get();
}

QWidget* PanelView::makeListWidget(const ListEntry& entry) {
    // Supplies the widget for an entry that the keyed column has none for. The optionals unwrapped
    // below hold a value because syncMainList() drops the entries that shows() turns down before
    // it asks for any widget.
    switch (entry.element) {
        case ListElement::dropStrip: {
            auto* strip = new DropStrip(style_);
            tips_->attach(strip, PanelText::dropStripTip, "");
            return strip;
        }
        case ListElement::alertQueue:
            return new AlertQueue(context_.store, context_.scheduler, style_, *tips_);
        case ListElement::errorLine: {
            auto* line = new ErrorLine(style_);
            line->setPlainText(input_.lastError.value_or(""));
            // Dismissing changes only the store; the widget itself is left to the list's next
            // sync. The store is captured rather than the panel, as it outlives the views.
            line->onDismiss = [&store = context_.store] { FromStore::clearLastError(store); };
            return line;
        }
        case ListElement::modeChoiceCard:
            return new ModeChoiceCard(context_.store, style_);
        case ListElement::updateCard:
            return new UpdateCard(context_, style_);
        case ListElement::signInRenewalCard: {
            auto* card = new SignInRenewalCard(style_);
            card->setRenewal(*FromStore::signInRenewal(context_.store));
            return card;
        }
        case ListElement::otherSignInCard:
            return new OtherSignInCard(context_, style_,
                                       *FromStore::otherSignIn(context_.store, listedId(entry)));
        case ListElement::standingReviewCard:
            return new StandingReviewCard(
                context_, style_, *FromStore::standingReview(context_.store, listedId(entry)));
        case ListElement::unlockRequestCard:
            return new UnlockRequestCard(
                context_.store, style_, *FromStore::unlockRequest(context_.store, listedId(entry)));
        case ListElement::hint: {
            auto* hint = wrappedLabel(style_, FontSpec{12}, Tokens::muted, PanelText::hint);
            hint->setObjectName(QStringLiteral("Hint"));
            return hint;
        }
        case ListElement::finderRestartPrompt:
            return new FinderRestartPrompt(style_, context_.store, context_.finderExtension);
        case ListElement::finderExtensionPrompt:
            return new FinderExtensionPrompt(style_, context_.finderExtension);
        case ListElement::tabBar: {
            auto* bar =
                new TransferTabBar(style_, *tips_, [&store = context_.store](TransferTab tab) {
                    FromStore::setActiveTab(store, tab);
                });
            bar->refresh(FromStore::tabBar(context_.store));
            return bar;
        }
        case ListElement::tabContent: {
            const TabContent content = tabContent(input_.activeTab, input_.newestFirst);
            if (content.kind == TabContent::Kind::scheduled) {
                return new ScheduledSection(context_, style_, *tips_);
            }
            if (content.kind == TabContent::Kind::shared) {
                return new SharedSection(context_.store, context_.scheduler, style_, *tips_);
            }
            // Reached only for the direction kind, since hasView() lets no kind through but this
            // one and the two handled above.
            return new DirectionSection(context_, style_, *tips_, content);
        }
        default:
            return nullptr;
    }
}

void PanelView::syncMainList(const PanelInput& input) {
    std::vector<std::pair<std::string, ListEntry>> items;
    for (const auto& entry : omx::mainList(input)) {
        // Both filters are applied before the sync, so neither callback below meets an entry
        // without a view or without its data.
        if (!hasView(entry.element, input) || !shows(entry)) continue;
        items.emplace_back(entry.key, entry);
    }
    listColumn()->sync<ListEntry>(
        items, [this](const ListEntry& entry) { return makeListWidget(entry); },
        [this](QWidget& widget, const ListEntry& entry) {
            PanelStore& store = context_.store;
            switch (entry.element) {
                case ListElement::errorLine:
                    // The casts here are unchecked: a key must stand for the same element for as
                    // long as its widget lives, so that the widget is of the type makeListWidget
                    // built for it.
                    static_cast<ErrorLine&>(widget).setPlainText(input_.lastError.value_or(""));
                    break;
                case ListElement::updateCard:
                    static_cast<UpdateCard&>(widget).refresh();
                    break;
                case ListElement::signInRenewalCard:
                    static_cast<SignInRenewalCard&>(widget).setRenewal(
                        *FromStore::signInRenewal(store));
                    break;
                case ListElement::otherSignInCard:
                    static_cast<OtherSignInCard&>(widget).setOther(
                        *FromStore::otherSignIn(store, listedId(entry)));
                    break;
                case ListElement::standingReviewCard:
                    static_cast<StandingReviewCard&>(widget).setReview(
                        *FromStore::standingReview(store, listedId(entry)));
                    break;
                case ListElement::tabBar:
                    static_cast<TransferTabBar&>(widget).refresh(FromStore::tabBar(store));
                    break;
                case ListElement::tabContent:
                    // The section's type depends on the tab, so it is found out at run time. A
                    // refresh cannot turn one kind of section into another, so content that needs
                    // a different section must come under a different key.
                    if (auto* scheduled = dynamic_cast<ScheduledSection*>(&widget)) {
                        scheduled->refresh();
                    } else if (auto* section = dynamic_cast<SharedSection*>(&widget)) {
                        section->refresh();
                    } else if (auto* direction = dynamic_cast<DirectionSection*>(&widget)) {
                        direction->refresh();
                    }
                    break;
                case ListElement::unlockRequestCard:
                    static_cast<UnlockRequestCard&>(widget).setRequest(
                        *FromStore::unlockRequest(store, listedId(entry)));
                    break;
                default:
                    break;
            }
        });
}

// The cards that have nothing to show take no place in the list.
bool PanelView::shows(const ListEntry& entry) const {
    PanelStore& store = context_.store;
    // Must stay in step with makeListWidget() and syncMainList(): each optional they unwrap
    // without a check is tested here, with the same id. A new card that unwraps one needs its case
    // here too.
    switch (entry.element) {
        case ListElement::updateCard:
            return UpdateCard::shows(context_);
        case ListElement::signInRenewalCard:
            return FromStore::signInRenewal(store).has_value();
        case ListElement::otherSignInCard:
            return FromStore::otherSignIn(store, listedId(entry)).has_value();
        case ListElement::standingReviewCard:
            return FromStore::standingReview(store, listedId(entry)).has_value();
        case ListElement::unlockRequestCard:
            return FromStore::unlockRequest(store, listedId(entry)).has_value();
        default:
            return true;
    }
}

QWidget* PanelView::listWidget(const std::string& key) const {
    // Null both when another screen is showing and when the list has no widget under this key.
    KeyedColumn<QWidget>* column = listColumn();
    return column ? column->find(key) : nullptr;
}

void PanelView::scrollToUpdateCardSoon() {
    // refresh() asks for this before it has synced the list, so the card may not exist yet. The
    // scroll waits for the event loop and looks the card up only then.
    QTimer::singleShot(0, this, [this] {
        QWidget* card = listWidget("updateCard");
        QScrollArea* list = mainList();
        if (!list || !card) return;
        // Forces any pending layout now; the position of a card just added would otherwise be out
        // of date.
        list->widget()->layout()->activate();
        QScrollBar* bar = list->verticalScrollBar();
        // The card's position in the list's body is also the scroll value that puts it at the top,
        // but the bar may not reach so far: with the card at 500 and a maximum of 320, the target
        // is 320.
        const int target = std::clamp(card->y(), bar->minimum(), bar->maximum());
        if (!context_.animate) {
            bar->setValue(target);
            return;
        }
        auto* scroll = new QPropertyAnimation(bar, "value", bar);
        scroll->setDuration(400);
        scroll->setEasingCurve(QEasingCurve::InOutCubic);
        // No start value is set, so the scroll begins from wherever the bar stands.
        scroll->setEndValue(target);
        scroll->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

std::vector<std::string> PanelView::droppedPaths(const QMimeData& data) {
    std::vector<std::string> urls;
    for (const QUrl& url : data.urls()) {
        urls.push_back(url.toString(QUrl::FullyEncoded).toStdString());
    }
    // Shared by drag enter and drop, so both judge the data alike; an empty result means there is
    // nothing to send.
    return localFilePaths(urls);
}

void PanelView::setDragging(bool dragging) {
    // Returns on no change, so repeated calls cost no pass. A real change needs one, because the
    // drop overlay follows from dragging_ through the panel's input.
    if (dragging_ == dragging) return;
    dragging_ = dragging;
    refresh();
}

void PanelView::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData() || droppedPaths(*event->mimeData()).empty()) {
        // Once the enter event is ignored, Qt sends this widget no move or drop for that drag,
        // which is why dragMoveEvent() can accept without looking at the data again.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDragging(true);
}

void PanelView::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void PanelView::dragLeaveEvent(QDragLeaveEvent*) {
    setDragging(false);
}

void PanelView::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the dragging state is ended here, ahead of the
    // early return; otherwise the overlay would stay up after a refused drop.
    setDragging(false);
    if (input_.showTextSize || !event->mimeData()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Read straight away, as the event's data is only sure to last while the event is handled. A
    // drop that yields no paths sends nothing.
    auto paths = droppedPaths(*event->mimeData());
    if (!paths.empty()) FromStore::sendDropped(context_.store, paths);
}

}  // namespace omx
