/*
 * Shows a title, a subtitle and two buttons, all set from one model that refresh builds from the
 * store and the pin callbacks. The pin button asks its owner to change the state and then reads it
 * back. The gear builds a menu from the current state, and a chosen item goes through run, which
 * changes the store, calls a callback or opens a dialog. Dialog answers can come late, so their
 * handlers hold a weak store or a copied callback, never this widget.
 */
#include "panel/qt/HeaderView.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/ButtonLook.h"
#include "kit/qt/AccessibleMarks.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"
#include "panel/FromStore.h"
#include "panel/FromStoreCards.h"
#include "panel/qt/PanelDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Scheduler.h"

namespace omx {
namespace {

constexpr FontSpec kSymbolFont{16};

// The gear: on a tinted rounded rectangle while it asks for attention.
class GearButton : public PressButton {
public:
    explicit GearButton(const ViewStyle& style) : PressButton(style), style_(style) {}

    // Refresh passes the state every time, so an unchanged value returns early and costs no
    // repaint.
    void setHighlighted(bool highlighted) {
        if (highlighted_ == highlighted) return;
        highlighted_ = highlighted;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The tint goes down before the base class paints, or it would cover what the button draws
        // itself. The painter lives in this inner block so that it has ended before the base class
        // paints on the same widget.
        if (highlighted_) {
            QPainter painter(this);
            paintRoundedBox(painter, style_, QRectF(rect()),
                            {.fill = Tokens::accent, .fillOpacity = 0.18, .radius = 6});
        }
        PressButton::paintEvent(event);
    }

private:
    const ViewStyle& style_;
    bool highlighted_ = false;
};

}  // namespace

// Tells settingsMenu which optional items to offer. An item switched on here also needs a working
// case in run.
MenuFeatures HeaderView::features() {
    MenuFeatures features;
    features.addressBook = true;
    features.textSize = true;
    features.restartFinder = true;
    features.sharing = true;
    features.diagnose = true;
    features.connectionTest = true;
    features.simpleMode = true;
    return features;
}

HeaderView::HeaderView(PanelContext& context, const ViewStyle& style, HoverTips& tips, Pin pinned,
                       std::function<void()> onQuit, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , style_(style)
    , tips_(tips)
    , pinned_(std::move(pinned))
    , onQuit_(std::move(onQuit))
    , title_(new TextLabel(style, FontSpec{14, FontWeight::semibold}))
    , subtitle_(new TextLabel(style, Tokens::mono, Tokens::muted)) {
    setObjectName(QStringLiteral("HeaderView"));
    auto* row = new QHBoxLayout(this);
    style.setMargins(row, 14, 12, 14, 12);
    style.setSpacing(row, 4);
    auto* titles = new QVBoxLayout;
    style.setSpacing(titles, 1);
    title_->setObjectName(QStringLiteral("HeaderTitle"));
    subtitle_->setObjectName(QStringLiteral("HeaderSubtitle"));
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    row->addLayout(titles);
    row->addStretch();

    pin_ = new PressButton(style);
    pin_->setObjectName(QStringLiteral("PinButton"));
    pin_->setAccessibleName(QString::fromUtf8(HeaderText::pinName));
    // A checkable button would flip its own state on a click, even if the owner then refused the
    // change. The state shown comes from the model alone.
    pin_->setCheckable(false);
    // Read as a toggle that is on while pinned; a click still only asks the owner.
    AccessibleMarks::setRole(pin_, QAccessible::Button);
    pinIcon_ = new SymbolIcon(style, Symbol::pin, kSymbolFont, Tokens::muted);
    style.setMargins(pin_->row(), 4);
    pin_->addContent(pinIcon_);
    row->addWidget(pin_, 0, Qt::AlignVCenter);

    auto* gear = new GearButton(style);
    gear_ = gear;
    gear_->setObjectName(QStringLiteral("GearButton"));
    gear_->setAccessibleName(QString::fromUtf8(HeaderText::gearName));
    gearIcon_ = new SymbolIcon(style, Symbol::gear, kSymbolFont, Tokens::muted);
    style.setMargins(gear_->row(), 4);
    gear_->row()->setAlignment(Qt::AlignCenter);
    gear_->addContent(gearIcon_);
    style.setFixedWidth(gear_, 28);
    row->addWidget(gear_, 0, Qt::AlignVCenter);

    // The value sent is the opposite of the one read at the click, so a Pin that has set must have
    // get too. The refresh then shows what the owner made of it: if it stays unpinned, so does the
    // icon.
    connect(pin_, &QAbstractButton::clicked, this, [this] {
        if (pinned_.set) pinned_.set(!pinned_.get());
        refresh();
    });
    connect(gear_, &QAbstractButton::clicked, this, [this] { openMenu(); });
    refresh();
}

// Reads the whole state again and sets every part from it, so it can be called at any time and as
// often as needed. Without a get function the header counts as unpinned.
void HeaderView::refresh() {
    model_ = headerModel(FromStore::header(context_.store, pinned_.get ? pinned_.get() : false));
    title_->setPlainText(model_.title);
    subtitle_->setPlainText(model_.subtitle);
    title_->setAccessibleName(toQString(model_.title));
    subtitle_->setAccessibleName(toQString(model_.subtitle));

    pinIcon_->setSymbol(model_.pinned ? Symbol::pinFill : Symbol::pin);
    style_.setTextColor(pinIcon_, model_.pinned ? Tokens::accent : Tokens::muted);
    tips_.attach(pin_, HeaderText::pinTip, model_.pinHelp);
    AccessibleMarks::setOn(pin_, model_.pinned);

    // The cast holds because the constructor stores a GearButton in this field. The field has the
    // base type because GearButton is known in this source file alone.
    static_cast<GearButton*>(gear_)->setHighlighted(model_.highlightGear);
    style_.setTextColor(gearIcon_, model_.highlightGear ? Tokens::accent : Tokens::muted);
    tips_.attach(gear_, HeaderText::gearTip, model_.gearHelp);
}

QMenu* HeaderView::buildMenu() {
    // The old menu may still be handling the event that led here, so it is deleted once control is
    // back in the event loop. The QPointer turns null by itself when a menu goes.
    if (menu_) menu_->deleteLater();
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("SettingsMenu"));
    // Without an isOn function the login item is shown as off.
    const bool loginOn = context_.loginItem.isOn && context_.loginItem.isOn();
    // The order items are a pair of radio items: drawn as such.
    auto* order = new QActionGroup(menu_);
    for (const MenuItem& item :
         settingsMenu(FromStore::menu(context_.store, loginOn), features())) {
        if (item.command == MenuCommand::separator) {
            menu_->addSeparator();
            continue;
        }
        // Labels carry the device name and the e-mail: "&" is a character there.
        QAction* action = menu_->addAction(buttonText(item.label));
        // The check state is set before the handler is connected, and triggered is not sent by
        // setChecked anyway, so building the menu runs no command.
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        if (item.command == MenuCommand::newestFirst || item.command == MenuCommand::oldestFirst) {
            action->setActionGroup(order);
        }
        // The item is captured by value, because the list it comes from is gone after the loop
        // while the action lives on.
        connect(action, &QAction::triggered, this, [this, item] { run(item); });
    }
    return menu_;
}

void HeaderView::openMenu() {
    QMenu* menu = buildMenu();
    // The menu's top left corner goes to the gear's bottom left. Unlike exec, popup returns at
    // once, and the choice arrives later through triggered.
    menu->popup(gear_->mapToGlobal(QPoint(0, gear_->height())));
}

// The item is the copy taken when the menu was built, so chosenState works from the state the user
// saw and not from the action's own flag, which Qt may have toggled by now.
void HeaderView::run(const MenuItem& item) {
    PanelStore& store = context_.store;
    // There is no default case, so a compiler with switch warnings on can point out a new command
    // that is not handled here.
    switch (item.command) {
        case MenuCommand::startAtLogin:
            if (context_.loginItem.set) context_.loginItem.set(chosenState(item));
            break;
        case MenuCommand::setDestinationFolder:
            FromStore::chooseDestFolder(store);
            break;
        case MenuCommand::newestFirst:
        case MenuCommand::oldestFirst:
            FromStore::setNewestFirst(store, context_.defaults, chosenState(item));
            break;
        case MenuCommand::textSize:
            FromStore::openTextSize(store);
            break;
        case MenuCommand::addressBook:
            FromStore::showAddressBook(store);
            break;
        case MenuCommand::omShare:
            FromStore::setSharingOn(store, chosenState(item));
            break;
        case MenuCommand::sharedFolders:
            FromStore::showSharedFolders(store);
            break;
        case MenuCommand::helpTips:
            FromStore::setHoverTips(store, chosenState(item));
            break;
        case MenuCommand::nameThisComputer:
            renameThisComputer();
            break;
        case MenuCommand::signOut:
            confirmSignOut();
            break;
        case MenuCommand::restartFinder:
            confirmRestartFinder();
            break;
        case MenuCommand::diagnoseConnection:
            FromStore::diagnoseConnection(store);
            break;
        case MenuCommand::testConnection:
            FromStore::openConnectionTest(store);
            break;
        case MenuCommand::simpleMode:
            FromStore::setSimpleMode(store, chosenState(item));
            break;
        case MenuCommand::checkForUpdates:
            FromStore::checkForUpdates(store);
            break;
        case MenuCommand::about:
            showAbout();
            break;
        case MenuCommand::quit:
            if (onQuit_) onQuit_();
            break;
        case MenuCommand::separator:
            break;
    }
}

// The dialog may be answered after the header has gone, so the handler holds the store weakly and
// does nothing if it no longer exists. The scheduler is a plain pointer and must outlive the
// dialog. No name means no change.
void HeaderView::renameThisComputer() {
    const auto current = FromStore::deviceName(context_.store);
    std::weak_ptr<PanelStore> weak = FromStore::weak(context_.store);
    Scheduler* scheduler = &context_.scheduler;
    RenameDialog::open(current, [weak, scheduler](std::optional<std::string> name) {
        auto store = weak.lock();
        if (!name || !store) return;
        FromStore::renameComputer(*store, *scheduler, *name);
    });
}

void HeaderView::confirmSignOut() {
    PanelStore& store = context_.store;
    AlertRequest request{signOutMessage(FromStore::signedInEmail(store)),
                         signOutInformative(FromStore::transfersInProgress(store)),
                         {HeaderText::signOut, HeaderText::cancel},
                         1};
    std::weak_ptr<PanelStore> weak = FromStore::weak(store);
    context_.dialogs.alert(std::move(request), [weak](std::optional<std::size_t> answer) {
        // The answer is the index of a button: 0 is sign out, 1 is cancel. An empty answer differs
        // from 0 as well, so closing the alert without a choice signs nobody out.
        if (answer != std::size_t{0}) return;
        if (auto self = weak.lock()) FromStore::signOut(*self);
    });
}

void HeaderView::confirmRestartFinder() {
    AlertRequest request{HeaderText::restartFinderMessage,
                         HeaderText::restartFinderInformative,
                         {HeaderText::restartFinder, HeaderText::cancel},
                         1};
    // A copy: the panel, and this header with it, may be gone when the alert is answered.
    auto restart = context_.finderExtension.restartFinder;
    context_.dialogs.alert(std::move(request), [restart](std::optional<std::size_t> answer) {
        // The copied function may be empty, so it is tested here, when the answer comes, and not
        // before the alert is shown.
        if (answer == std::size_t{0} && restart) restart();
    });
}

void HeaderView::showAbout() {
    AboutDialog::open(aboutText(context_.info));
}

}  // namespace omx
