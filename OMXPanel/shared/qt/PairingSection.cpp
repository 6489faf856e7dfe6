/*
 * Builds the pairing page once and then keeps it in step with state_ and the store. User actions
 * change state_ and call render(), which writes the state, the peers and the candidate devices
 * into the existing widgets. Requests go out through actions_, and their replies come back through
 * a guarded pointer, update state_ and render again. While the section is shown, a timer asks for
 * the peers at a fixed interval. When the store has changed, refresh() must be called to pass the
 * peers to state_ before drawing.
 */
#include "shared/qt/PairingSection.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "kit/qt/CaptionLabel.h"
#include "kit/qt/CardFrame.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/FittedComboBox.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"
#include "platform/Dialogs.h"
#include "shared/SharedFoldersFromStore.h"

namespace omx {
namespace {

constexpr FontSpec kBody{12};
constexpr FontSpec kName{13};
constexpr FontSpec kMono{11, FontWeight::regular, true};

// An 8-point dot in one of two colours.
class Dot : public QWidget {
public:
    explicit Dot(const ViewStyle& style) : style_(style) { style.setFixedSize(this, 8, 8); }
    void setOn(bool on) {
        on_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style_.color(on_ ? Tokens::good : Tokens::line));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    const ViewStyle& style_;
    bool on_ = false;
};

// A column of a group, 8 points between its items.
QVBoxLayout* group(const ViewStyle& style, QVBoxLayout* into) {
    // The layout passed in takes ownership through addLayout, so callers fill the returned column
    // but do not delete it.
    auto* column = new QVBoxLayout;
    style.setMargins(column, 0);
    style.setSpacing(column, 8);
    into->addLayout(column);
    return column;
}

}  // namespace

// A host row gets the dot and the state text, and a visitor row gets the laptop icon instead. dot_
// and state_ therefore stay null in a visitor row, and code that uses them has to test for that.
// The texts are blank until setPeer() is called.
PeerRow::PeerRow(const ViewStyle& style, bool host, QWidget* parent)
    : QWidget(parent), style_(style), host_(host) {
    setObjectName(host ? QStringLiteral("HostRow") : QStringLiteral("VisitorRow"));
    auto* row = new QHBoxLayout(this);
    style.setMargins(row, 0);
    style.setSpacing(row, 8);
    if (host) {
        auto* dot = new Dot(style);
        // Stored as a plain QWidget because Dot is local to this source file. setPeer() casts it
        // back, which holds as long as nothing but a Dot is assigned here.
        dot_ = dot;
        row->addWidget(dot, 0, Qt::AlignVCenter);
    } else {
        row->addWidget(new SymbolIcon(style, Symbol::laptop, kName, Tokens::accent), 0,
                       Qt::AlignVCenter);
    }
    name_ = new ElidedLabel(style, kName, Qt::ElideRight, Tokens::ink);
    row->addWidget(name_);
    platform_ = new TextLabel(style, kMono, Tokens::muted);
    row->addWidget(platform_);
    row->addStretch(1);
    if (host) {
        state_ = new TextLabel(style, FontSpec{11}, Tokens::muted);
        row->addWidget(state_);
    }
    remove_ = PressButton::withText(style, PairingText::remove, kBody, Tokens::crit);
    remove_->setObjectName(QStringLiteral("Remove"));
    // onRemove is looked up at the click, so it can be set after construction, as render() does.
    // With no handler set, the click does nothing.
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        if (onRemove) onRemove();
    });
    row->addWidget(remove_);
}

// Used for a new row and again when a kept row gets newer data. The peer is stored as well as
// shown, so that a later click on the remove button asks about the current name.
void PeerRow::setPeer(const SharedPeer& peer) {
    peer_ = peer;
    name_->setPlainText(peer.name);
    platform_->setPlainText(peer.platform);
    if (dot_) static_cast<Dot*>(dot_)->setOn(peer.online);
    if (state_) state_->setPlainText(peer.online ? PairingText::online : PairingText::notOnline);
    // The visible word is the same in each row, so the accessible name adds the peer's name to
    // tell the buttons apart.
    remove_->setAccessibleName(toQString(std::string(PairingText::remove) + " " + peer.name));
}

// Creates the widgets from top to bottom and leaves visibility and changing texts to render().
// That call has to stay last, because it uses the widgets, the form and both row columns made
// before it.
ComputersSection::ComputersSection(PanelStore& store, Scheduler& scheduler, Dialogs& dialogs,
                                   const ViewStyle& style, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , actions_(SharedFoldersFromStore::actions(store))
    , scheduler_(scheduler)
    , dialogs_(dialogs)
    , style_(style) {
    setObjectName(QStringLiteral("ComputersSection"));
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 14);

    QVBoxLayout* pair = group(style, column);
    pair->addWidget(new CaptionLabel(style, PairingText::pairCaption));
    pair->addWidget(wrappedLabel(style, kBody, Tokens::muted, PairingText::pairExplanation));
    pair->addSpacing(style.px(4));
    pair->addWidget(new CaptionLabel(style, PairingText::hostsCaption));
    // The host rows have a layout of their own, so that rows can come and go without disturbing
    // the caption above or the button below.
    hostsLayout_ = new QVBoxLayout;
    style.setMargins(hostsLayout_, 0);
    style.setSpacing(hostsLayout_, 8);
    pair->addLayout(hostsLayout_);
    hosts_ = std::make_unique<KeyedColumn<PeerRow>>(hostsLayout_);
    startPair_ = new AccentButton(style, PairingText::pairComputer, false);
    startPair_->setObjectName(QStringLiteral("PairComputer"));
    connect(startPair_, &QAbstractButton::clicked, this, [this] { startAdd(); });
    pair->addWidget(startPair_, 0, Qt::AlignLeft);
    pair->addWidget(buildForm());

    column->addWidget(new Divider(style));

    QVBoxLayout* show = group(style, column);
    show->addWidget(new CaptionLabel(style, PairingText::showCaption));
    show->addWidget(wrappedLabel(style, kBody, Tokens::muted, PairingText::showExplanation));
    visitorsLayout_ = new QVBoxLayout;
    style.setMargins(visitorsLayout_, 0);
    style.setSpacing(visitorsLayout_, 8);
    show->addLayout(visitorsLayout_);
    visitors_ = std::make_unique<KeyedColumn<PeerRow>>(visitorsLayout_);
    codeBox_ = new RoundedBox(style, BoxLook{.fill = Tokens::panel2});
    codeBox_->setObjectName(QStringLiteral("CodeBox"));
    auto* box = new QVBoxLayout(codeBox_);
    style.setMargins(box, 10);
    style.setSpacing(box, 6);
    code_ = new TextLabel(style, FontSpec{26, FontWeight::semibold, true}, Tokens::ink);
    code_->setObjectName(QStringLiteral("Code"));
    // Lets the user select the code with the mouse and copy it instead of typing it over.
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->addWidget(code_);
    box->addWidget(wrappedLabel(style, kBody, Tokens::muted, PairingText::codeNotice));
    cancelCode_ = PressButton::withText(style, PairingText::cancelCode, kBody, Tokens::crit);
    cancelCode_->setObjectName(QStringLiteral("CancelCode"));
    // The state is told about the cancelling right after the request, without waiting for an
    // answer, so the following render() already works from the new state.
    connect(cancelCode_, &QAbstractButton::clicked, this, [this] {
        actions_.cancelInviteCode();
        state_.inviteCancelled();
        render();
    });
    box->addWidget(cancelCode_, 0, Qt::AlignLeft);
    show->addWidget(codeBox_);
    showCode_ = new AccentButton(style, PairingText::showCode, false);
    showCode_->setObjectName(QStringLiteral("ShowCode"));
    connect(showCode_, &QAbstractButton::clicked, this, [this] { makeCode(); });
    show->addWidget(showCode_, 0, Qt::AlignLeft);
    inviteError_ = wrappedLabel(style, kBody, Tokens::crit);
    inviteError_->setObjectName(QStringLiteral("InviteError"));
    show->addWidget(inviteError_);

    column->addWidget(new Divider(style));

    QVBoxLayout* net = group(style, column);
    net->addWidget(new CaptionLabel(style, PairingText::networkCaption));
    net->addWidget(wrappedLabel(style, kBody, Tokens::muted, PairingText::networkExplanation));
    network_ = wrappedLabel(style, kBody, Tokens::good);
    network_->setObjectName(QStringLiteral("NetworkResult"));
    net->addWidget(network_);
    check_ = new AccentButton(style, PairingText::checkNetwork, false);
    check_->setObjectName(QStringLiteral("CheckNetwork"));
    connect(check_, &QAbstractButton::clicked, this, [this] { checkNetwork(); });
    net->addWidget(check_, 0, Qt::AlignLeft);

    render();
}

// A section destroyed while visible cannot count on hideEvent(): once the base class destructor
// runs, this class's override is out of reach. The repeating timer is therefore ended here too.
ComputersSection::~ComputersSection() {
    ticker_.cancel();
}

// Called once, by the constructor, which places the returned box. It creates both the fields for
// pairing and the notice for having no computer to pair with; render() decides which of them is
// seen.
QWidget* ComputersSection::buildForm() {
    // An accent outline at half strength.
    form_ = new RoundedBox(style_, BoxLook{.outline = Tokens::accent, .outlineOpacity = 0.5});
    form_->setObjectName(QStringLiteral("PairForm"));
    auto* column = new QVBoxLayout(form_);
    style_.setMargins(column, 10);
    style_.setSpacing(column, 10);

    pickerRow_ = new QWidget;
    auto* pickerRow = new QHBoxLayout(pickerRow_);
    style_.setMargins(pickerRow, 0);
    style_.setSpacing(pickerRow, 8);
    pickerRow->addWidget(wrappedLabel(style_, kBody, Tokens::ink, PairingText::computer));
    picker_ = new FittedComboBox;
    picker_->setObjectName(QStringLiteral("Computer"));
    picker_->setAccessibleName(toQString(PairingText::computer));
    style_.setFont(picker_, kBody);
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex(), so
    // the selection made in render() does not come back here. The choice is stored as the item's
    // device id, which still tells two devices with the same name apart.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        state_.deviceId = picker_->itemData(index).toString().toStdString();
        render();
    });
    pickerRow->addWidget(picker_, 1);
    colourPicker();
    column->addWidget(pickerRow_);
    whereCode_ = wrappedLabel(style_, kBody, Tokens::muted, PairingText::whereCode);
    column->addWidget(whereCode_);
    codeField_ = new TextField(style_, PairingText::codePlaceholder);
    codeField_->setObjectName(QStringLiteral("PairingCode"));
    style_.setFont(codeField_, FontSpec{14, FontWeight::regular, true});
    // These hints are for on-screen keyboards and input methods: no word prediction, no storing of
    // the text, and capitals preferred. They do not change what is typed on a hardware keyboard.
    codeField_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhSensitiveData |
                                    Qt::ImhPreferUppercase);
    // What setCode() stores may differ from what was typed. In that case render() writes the
    // stored code back into the field.
    codeField_->onTextChange = [this](const QString& typed) {
        state_.setCode(typed.toStdString());
        render();
    };
    column->addWidget(codeField_);
    // The label is empty here because it depends on the chosen device; render() sets it through
    // bothLabel().
    both_ = new CheckToggle(style_, "", kBody);
    both_->setObjectName(QStringLiteral("Both"));
    both_->setWordWrap(true);
    both_->onToggle = [this](bool on) {
        state_.both = on;
        render();
    };
    column->addWidget(both_);
    eachFolder_ = wrappedLabel(style_, FontSpec{11}, Tokens::muted, PairingText::eachFolder);
    column->addWidget(eachFolder_);
    noComputer_ = wrappedLabel(style_, kBody, Tokens::warn, PairingText::noComputer);
    noComputer_->setObjectName(QStringLiteral("NoComputer"));
    column->addWidget(noComputer_);
    formError_ = wrappedLabel(style_, kBody, Tokens::crit);
    formError_->setObjectName(QStringLiteral("PairError"));
    column->addWidget(formError_);
    auto* buttons = new QHBoxLayout;
    style_.setSpacing(buttons, 8);
    submit_ = new AccentButton(style_, PairingText::pair, true);
    submit_->setObjectName(QStringLiteral("Pair"));
    connect(submit_, &QAbstractButton::clicked, this, [this] { submit(); });
    cancel_ = new AccentButton(style_, PairingText::cancel, false);
    cancel_->setObjectName(QStringLiteral("CancelPair"));
    // Cancelling hides the form and nothing more. An enrolment already sent goes on, and its reply
    // is still applied to state_.
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        state_.adding = false;
        render();
    });
    buttons->addWidget(submit_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    column->addLayout(buttons);
    return form_;
}

// Asks for the peers at once, so the user does not wait a full interval, and then starts the
// repeating timer. If the timer is already running, a further show event neither starts a second
// one nor asks again.
void ComputersSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ticker_.active()) return;
    actions_.refreshPeers();
    QPointer<ComputersSection> self(this);
    ticker_ = scheduler_.every(Millis(kPeersRefreshMs), [self] {
        if (self) self->actions_.refreshPeers();
    });
}

// A palette change means that the colours set on the picker by hand have to be worked out again.
// The null test covers events that arrive before buildForm() has made the picker. Setting the
// picker's palette does not change this widget's own, so the call does not lead back here.
void ComputersSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && picker_) colourPicker();
}

// Starts from the picker's present palette and replaces just the roles listed, leaving the others
// as they are. setColor() without a colour group sets the active, inactive and disabled colours
// alike.
void ComputersSection::colourPicker() {
    QPalette colours = picker_->palette();
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
        colours.setColor(role, style_.color(Tokens::panel2));
    }
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        colours.setColor(role, style_.color(Tokens::ink));
    }
    colours.setColor(QPalette::Highlight, style_.color(Tokens::accent));
    colours.setColor(QPalette::HighlightedText, style_.color(Tokens::accentInk));
    for (auto role :
         {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        colours.setColor(role, style_.color(Tokens::line));
    }
    picker_->setPalette(colours);
}

// Stops the asking while nobody can see the result. showEvent() relies on ticker_ being inactive
// after this in order to start again.
void ComputersSection::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ticker_.cancel();
}

// Worked out from the store at each call. shownCandidates_ is no cache of this: it records what
// the picker was last filled with, so that render() can tell whether to refill it.
std::vector<DeviceEntry> ComputersSection::candidates() const {
    const SharedFoldersInput in = SharedFoldersFromStore::input(store_);
    return pairingCandidates(in.otherDevices, in.peers);
}

// The form opens with the devices the store holds now; later ones reach it through refresh().
// Focus is set last because render() is what makes the form visible, and a hidden field cannot
// take the focus at once.
void ComputersSection::startAdd() {
    actions_.refreshDevices();
    state_.startAdd(candidates());
    codeField_->setPlainText("");
    render();
    codeField_->setFocus(Qt::OtherFocusReason);
}

// pairEnabled() is tested here as well as for the button, so a call that comes by another way
// sends nothing. submitted() runs before the request, so that a reply given during the call is not
// overwritten by the waiting state.
void ComputersSection::submit() {
    if (!state_.pairEnabled()) return;
    state_.submitted();
    render();
    QPointer<ComputersSection> self(this);
    actions_.enrol(state_.deviceId, state_.code, state_.both,
                   [self](std::optional<CommandError> error) {
                       if (!self) return;
                       // No error means that the pairing succeeded, and the state is told so with
                       // an empty optional. Otherwise the message alone is passed on for the form
                       // to show.
                       self->state_.enrolled(error ? std::optional(error->message) : std::nullopt);
                       self->render();
                   });
}

// Unlike the other two requests, this one marks nothing as waiting. The reply passes the code and
// the error message to the state, and render() then chooses between the code box and the button
// through codeShown().
void ComputersSection::makeCode() {
    QPointer<ComputersSection> self(this);
    actions_.makeInviteCode(
        [self](std::optional<InviteCode> code, std::optional<CommandError> error) {
            if (!self) return;
            self->state_.inviteMade(code, error ? std::optional(error->message) : std::nullopt);
            self->render();
        });
}

// The flag allows one check at a time and is set before the request, so an immediate reply can
// clear it. The reply clears it on failure too, which makes the button usable again. A failed
// check leaves the previous result on show, since network is replaced only by a new result.
void ComputersSection::checkNetwork() {
    if (state_.checking) return;
    state_.checking = true;
    render();
    QPointer<ComputersSection> self(this);
    actions_.netCheck([self](std::optional<NetCheckResult> result, std::optional<CommandError>) {
        if (!self) return;
        self->state_.checking = false;
        if (result) self->state_.network = result;
        self->render();
    });
}

// Asks before removing. The role, "host" or "visitor", chooses the explanation and goes on to the
// remove action. The order of the buttons gives the answers their meaning: 0 removes and 1
// cancels, which is also what Escape gives.
void ComputersSection::confirmRemove(const SharedPeer& peer, const std::string& role) {
    AlertRequest alert;
    alert.message = removePeerMessage(peer.name);
    alert.informativeText = role == "host" ? PairingText::removeHost : PairingText::removeVisitor;
    alert.buttons = {PairingText::remove, PairingText::cancel};
    alert.escapeButton = 1;
    // The action holds the application state weakly: the answer can come after it is gone.
    dialogs_.alert(std::move(alert),
                   [remove = actions_.removePeer, peer, role](std::optional<std::size_t> button) {
                       // An answer without a button is not equal to 0, so it removes nothing. The
                       // action, peer and role were copied into the lambda, so the answer does not
                       // need this section to exist still.
                       if (button == 0u) remove(peer, role);
                   });
}

// The state hears of the peers first, because render() asks codeShown() and must not get an answer
// based on the earlier list.
void ComputersSection::refresh() {
    state_.peersChanged(SharedFoldersFromStore::input(store_).peers);
    render();
}

// The one place where the state is written to the widgets, called after each change, however
// small. Most values are simply set again; the picker and the code field are written only on a
// difference, because setting them would disturb a user in the middle of choosing or typing.
void ComputersSection::render() {
    const std::optional<SharedPeers> peers = SharedFoldersFromStore::input(store_).peers;
    // Peers that are not known yet are drawn like an empty list, so neither column has rows.
    const std::vector<SharedPeer> none;
    const auto syncPeers = [this](KeyedColumn<PeerRow>& rows, const std::vector<SharedPeer>& list,
                                  bool host) {
        std::vector<std::pair<std::string, SharedPeer>> items;
        for (const auto& p : list)
            items.emplace_back(p.id, p);
        const std::string role = host ? "host" : "visitor";
        rows.sync<SharedPeer>(
            items,
            [this, host, role](const SharedPeer& p) {
                auto* row = new PeerRow(style_, host);
                row->setPeer(p);
                QPointer<PeerRow> guarded(row);
                // The peer is read from the row at the click and not captured here, because
                // setPeer() may have replaced it since: a computer renamed from "Den" to "Studio"
                // is asked about as "Studio". The role can be captured, as it is the same for the
                // whole column.
                row->onRemove = [this, guarded, role] {
                    if (guarded) confirmRemove(guarded->peer(), role);
                };
                return row;
            },
            [](PeerRow& row, const SharedPeer& p) { row.setPeer(p); });
    };
    syncPeers(*hosts_, peers ? peers->hosts : none, true);
    syncPeers(*visitors_, peers ? peers->visitors : none, false);

    // The add form, updated in place so that what is typed stays.
    startPair_->setVisible(!state_.adding);
    form_->setVisible(state_.adding);
    const auto list = candidates();
    const bool any = !list.empty();
    pickerRow_->setVisible(any);
    whereCode_->setVisible(any);
    codeField_->setVisible(any);
    both_->setVisible(any);
    eachFolder_->setVisible(any);
    noComputer_->setVisible(!any);
    if (list != shownCandidates_) {
        // Refilled only when the list changed, so that an open list stays open through the
        // refreshes, and without choosing an entry of its own accord.
        const QSignalBlocker quiet(picker_);
        picker_->clear();
        for (const auto& device : list)
            picker_->addItem(toQString(device.name), toQString(device.deviceId));
        shownCandidates_ = list;
    }
    // In a QComboBox, -1 means that nothing is selected, which is the result when the chosen
    // device is not in the list. With the ids a, b and c and the device id b, chosen becomes 1.
    int chosen = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].deviceId == state_.deviceId) chosen = static_cast<int>(i);
    }
    // Filling an empty combo box can make its first item current by itself. This puts the
    // selection back to the chosen device, or to none.
    if (picker_->currentIndex() != chosen) {
        const QSignalBlocker quiet(picker_);
        picker_->setCurrentIndex(chosen);
    }
    // The text is replaced only when it differs, since replacing it moves the cursor. The old
    // position is then restored within the new length: position 6 in a text now 5 characters long
    // becomes 5.
    if (codeField_->plainText() != state_.code) {
        const int cursor = codeField_->cursorPosition();
        codeField_->setPlainText(state_.code);
        codeField_->setCursorPosition(
            std::min(cursor, static_cast<int>(codeField_->text().size())));
    }
    both_->setLabel(bothLabel(list, state_.deviceId));
    both_->setChecked(state_.both);
    formError_->setVisible(state_.error.has_value());
    formError_->setPlainText(state_.error.value_or(""));
    submit_->setLabel(state_.busy ? PairingText::pairing : PairingText::pair);
    submit_->setEnabled(state_.pairEnabled());

    // The code box and the button that asks for a code exclude each other. An error from an
    // earlier request is held back while a code is on show, so the two do not appear together.
    const bool shown = state_.codeShown(peers);
    codeBox_->setVisible(shown);
    showCode_->setVisible(!shown);
    code_->setPlainText(state_.invite ? state_.invite->code : "");
    inviteError_->setVisible(state_.inviteError.has_value() && !shown);
    inviteError_->setPlainText(state_.inviteError.value_or(""));

    network_->setVisible(state_.network.has_value());
    // With no result yet, the label is hidden, and its text and colour are left alone.
    if (state_.network) {
        network_->setPlainText(state_.network->message);
        style_.setTextColor(network_, networkColor(*state_.network));
    }
    check_->setLabel(state_.checking ? PairingText::checking : PairingText::checkNetwork);
    check_->setEnabled(!state_.checking);
}

}  // namespace omx
