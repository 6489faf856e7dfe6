/*
 * Shows the folders another computer shares, and the copy jobs from it, by drawing the state of a
 * RemoteBrowser. Changes in the store or the browser and the countdown timer lead to refresh(),
 * which hands the store's input to the browser, derives a view from its state and compares that
 * with the view last drawn. A difference rebuilds the main area, except that the unlock form and
 * the locked notice are updated in place while they stay on the same folder. Clicks go to the
 * browser, whose onChange leads back to refresh(). The jobs are compared and rebuilt apart from
 * the main area, so a copy's progress does not disturb it.
 */
#include "shared/qt/RemoteSharedView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "kit/qt/CardFrame.h"
#include "kit/qt/Chip.h"
#include "kit/qt/CodeBoxes.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/HoverTips.h"
#include "kit/qt/PadlockIcon.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/RoundedBox.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "shared/SharedTabFromStore.h"
#include "shared/qt/RowButton.h"

namespace omx {
namespace {

constexpr FontSpec kSmall{11};
constexpr FontSpec kBody{12};
constexpr FontSpec kBodyMedium{12, FontWeight::medium};
constexpr FontSpec kName{13};
constexpr FontSpec kTitle{13, FontWeight::medium};
constexpr FontSpec kMono{11, FontWeight::regular, true};

// A small turning arc while the host is asked for its folders.
class Spinner : public QWidget {
public:
    // The timer belongs to the spinner and ends with it, so the turning stops when the connecting
    // area is replaced. The guarded pointer covers a tick that still arrives afterwards.
    Spinner(const ViewStyle& style, Scheduler& scheduler) : style_(style) {
        style.setFixedSize(this, 14, 14);
        QPointer<Spinner> self(this);
        timer_ = scheduler.every(Millis(100), [self] {
            if (!self) return;
            // A step of 30 degrees each 100 ms makes a full turn in 12 steps, or 1.2 seconds. The
            // remainder keeps the angle from 0 to 330: after 330 comes 0.
            self->angle_ = (self->angle_ + 30) % 360;
            self->update();
        });
    }
    ~Spinner() override { timer_.cancel(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal w = style_.len(2);
        painter.setPen(QPen(style_.color(Tokens::muted), w, Qt::SolidLine, Qt::RoundCap));
        // The pen reaches half its width beyond the arc, so moving in by a full width keeps the
        // line and its round ends inside the widget.
        const QRectF box = QRectF(rect()).adjusted(w, w, -w, -w);
        // drawArc() counts in sixteenths of a degree, counter-clockwise. The minus sign therefore
        // turns the arc clockwise as angle_ grows: 30 degrees starts at -480. The span of 270
        // degrees, 4320 sixteenths, leaves a quarter of the circle open.
        painter.drawArc(box, -angle_ * 16, 270 * 16);
    }

private:
    const ViewStyle& style_;
    TimerHandle timer_;
    int angle_ = 0;
};

// Installs the new layout on the widget, which then owns it. The widget must not have a layout
// yet, since Qt allows one per widget.
QVBoxLayout* column(const ViewStyle& style, QWidget* widget, double spacing) {
    auto* layout = new QVBoxLayout(widget);
    style.setMargins(layout, 0);
    style.setSpacing(layout, spacing);
    return layout;
}

// The row is returned without an owner. The caller has to add it to another layout or set it on a
// widget.
QHBoxLayout* rowLayout(const ViewStyle& style, double spacing) {
    auto* layout = new QHBoxLayout;
    style.setMargins(layout, 0);
    style.setSpacing(layout, spacing);
    return layout;
}

// Wrapping is the default because most texts here are sentences. Short texts that share a row with
// other items pass false and stay on one line.
TextLabel* label(const ViewStyle& style, const FontSpec& font, DynamicColor color,
                 const std::string& text, bool wrap = true) {
    auto* l = new TextLabel(style, font, color);
    l->setWordWrap(wrap);
    l->setPlainText(text);
    return l;
}

// A folder's row: outlined, so that each reads as something to press.
class OutlinedButton : public RowButton {
public:
    explicit OutlinedButton(const ViewStyle& style) : RowButton(style), style_(style) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base class paints first, so that the outline lies on top of whatever it draws.
        RowButton::paintEvent(event);
        QPainter painter(this);
        paintRoundedBox(painter, style_, QRectF(rect()), BoxLook{.outline = Tokens::line});
    }

private:
    const ViewStyle& style_;
};

// Names the page, as opposed to what is on it: area number 3 with the share "docs" gives "3|docs",
// and without a share "3|". Going from one locked folder to another changes the key, so the second
// one gets a new form and not the first one's with its typed text.
std::string areaKey(const RemoteView& view, const RemoteBrowserState& state) {
    return std::to_string(static_cast<int>(view.area)) + "|" + state.shareId.value_or("");
}

// Compares what calls for new widgets when it changes. The unlock and locked parts are left out
// because refresh() writes them into the existing widgets on each pass.
bool sameView(const RemoteView& a, const RemoteView& b) {
    return a.area == b.area && a.connectingText == b.connectingText && a.failure == b.failure &&
           a.folders == b.folders && a.folderListTitle == b.folderListTitle &&
           a.browser == b.browser;
}

}  // namespace

// The two holders and their layouts are made before the callbacks are set and the browser is
// started, so a change reported during start() already finds somewhere to draw. The last refresh()
// draws the first view even if start() reports nothing.
RemoteSharedView::RemoteSharedView(PanelStore& store, Scheduler& scheduler, const ViewStyle& style,
                                   HoverTips& tips, SharedPeer host, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , scheduler_(scheduler)
    , style_(style)
    , tips_(tips)
    , actions_(SharedTabFromStore::remoteActions(store))
    , browser_(RemoteBrowser::create(actions_, scheduler, std::move(host))) {
    setObjectName(QStringLiteral("RemoteSharedView"));
    setAccessibleName(toQString("Folders on " + browser_->host().name));
    auto* layout = column(style_, this, 10);
    // The area and the jobs each get a fixed holder, so the jobs stay below the area whichever of
    // the two is rebuilt.
    auto* main = new QWidget;
    mainLayout_ = column(style_, main, 0);
    layout->addWidget(main);
    auto* jobs = new QWidget;
    jobsLayout_ = column(style_, jobs, 0);
    layout->addWidget(jobs);

    QPointer<RemoteSharedView> self(this);
    browser_->onChange = [self] {
        if (self) self->refresh();
    };
    changes_ = SharedTabFromStore::observe(store_, [self] {
        if (self) self->refresh();
    });
    input_ = SharedTabFromStore::remoteInput(store_);
    browser_->start(input_);
    refresh();
}

// The countdown is ended and the callback taken away, so that a browser that outlives this view no
// longer reports to it.
RemoteSharedView::~RemoteSharedView() {
    countdown_.cancel();
    browser_->onChange = nullptr;
}

// Can be called as often as needed, since unchanged parts keep their widgets. The order matters:
// the browser takes in the store's input first, because the view is derived from the state that
// results. The present time is passed in too, as the view's text can depend on it.
void RemoteSharedView::refresh() {
    input_ = SharedTabFromStore::remoteInput(store_);
    browser_->update(input_);
    const auto& state = browser_->state();
    const RemoteView view = remoteView(state, browser_->host(), scheduler_.now());
    const std::string key = areaKey(view, state);
    if (key != areaKey_ || !shown_ || !sameView(*shown_, view)) {
        // The same key means the same page for the same folder. For the two forms the widgets are
        // then kept even though the view differs; the other areas hold nothing typed and are built
        // again.
        if (key == areaKey_ &&
            (view.area == RemoteArea::unlockForm || view.area == RemoteArea::lockedNotice)) {
            // In place, so typing and focus stay.
        } else {
            areaKey_ = key;
            build(view);
        }
    }
    // These run after a fresh build as well as for a kept form. The builders leave the problem and
    // note labels blank and count on this pass to fill or hide them.
    if (view.area == RemoteArea::unlockForm) updateUnlockForm(view.unlock);
    if (view.area == RemoteArea::lockedNotice) updateLockedNotice(view.locked);
    shown_ = view;

    const CopyJobsView jobs = copyJobsView(input_.jobs, browser_->host().name);
    // A difference in any job, a step of progress included, rebuilds the whole jobs section, which
    // holds no typing or focus worth keeping.
    if (!shownJobs_ || !(*shownJobs_ == jobs)) {
        shownJobs_ = jobs;
        buildJobs(jobs);
    }
    followCountdown();
}

// Runs a timer once a second exactly while the state shows a countdown. Each tick calls refresh(),
// which comes back here, so the timer is stopped by its own tick once the countdown is over. When
// it is already in the wanted state nothing is done, and the ticks do not keep restarting it.
void RemoteSharedView::followCountdown() {
    const bool wanted = showsCountdown(browser_->state());
    if (wanted == countdown_.active()) return;
    countdown_.cancel();
    countdown_ = TimerHandle();
    if (!wanted) return;
    QPointer<RemoteSharedView> self(this);
    countdown_ = scheduler_.every(Millis(1000), [self] {
        if (self) self->refresh();
    });
}

// The new Area is put into area_ before anything is built, because unlockForm() and lockedNotice()
// store their widgets through area_. Each case gives the area its layout, and the area joins the
// page at the end, when its content is complete.
void RemoteSharedView::build(const RemoteView& view) {
    Area* area = area_.replace(new Area);
    switch (view.area) {
        case RemoteArea::connecting: {
            auto* row = rowLayout(style_, 8);
            area->setLayout(row);
            row->addWidget(new Spinner(style_, scheduler_));
            row->addWidget(label(style_, kBody, Tokens::muted, view.connectingText, false));
            row->addStretch(1);
            break;
        }
        case RemoteArea::failure:
            column(style_, area, 0)->addWidget(failurePanel(view.failure));
            break;
        case RemoteArea::folderList:
            column(style_, area, 0)->addWidget(folderList(view));
            break;
        case RemoteArea::unlockForm: {
            auto* layout = column(style_, area, 10);
            layout->addWidget(backButton(view.backLabel), 0, Qt::AlignLeft);
            layout->addWidget(unlockForm(view.unlock));
            break;
        }
        case RemoteArea::lockedNotice: {
            auto* layout = column(style_, area, 10);
            layout->addWidget(backButton(view.backLabel), 0, Qt::AlignLeft);
            layout->addWidget(lockedNotice(view.locked));
            break;
        }
        case RemoteArea::browser:
            column(style_, area, 0)->addWidget(browserArea(view));
            break;
    }
    mainLayout_->addWidget(area);
}

// The visible text is a label inside the button and not the button's own text, so the accessible
// name has to be set separately. Both the screen reader and the lookup in button() depend on it.
QWidget* RemoteSharedView::backButton(const std::string& text) {
    auto* back = new PressButton(style_);
    back->setAccessibleName(toQString(text));
    auto* icon = new SymbolIcon(style_, Symbol::chevronLeft, kBody, Tokens::accent);
    back->addContent(icon);
    back->addContent(label(style_, kBody, Tokens::accent, text, false));
    QObject::connect(back, &QAbstractButton::clicked, this, [this] { browser_->backToFolders(); });
    return back;
}

// The network line is left out when there is no result to show. This panel keeps no pointers for
// later updates: the failure is part of sameView(), so a new result or a changed check label
// builds it again.
QWidget* RemoteSharedView::failurePanel(const FailureView& failure) {
    auto* panel = new QWidget;
    auto* layout = column(style_, panel, 8);
    layout->addWidget(label(style_, kBody, Tokens::crit, failure.problem));
    if (failure.network) {
        layout->addWidget(label(style_, kBody, failure.networkGood ? Tokens::good : Tokens::warn,
                                *failure.network));
    }
    auto* row = rowLayout(style_, 6);
    auto* again = new AccentButton(style_, RemoteText::tryAgain, true);
    QObject::connect(again, &QAbstractButton::clicked, this, [this] { browser_->connect(); });
    auto* check = new AccentButton(style_, failure.checkLabel, false);
    check->setEnabled(failure.checkEnabled);
    QObject::connect(check, &QAbstractButton::clicked, this, [this] { browser_->checkNetwork(); });
    row->addWidget(again);
    row->addWidget(check);
    row->addStretch(1);
    layout->addLayout(row);
    return panel;
}

QWidget* RemoteSharedView::folderList(const RemoteView& view) {
    auto* list = new QWidget;
    auto* layout = column(style_, list, 8);
    layout->addWidget(label(style_, kBodyMedium, Tokens::ink, view.folderListTitle, false));
    for (const auto& folder : view.folders) {
        auto* button = new OutlinedButton(style_);
        button->setObjectName(toQString("folder:" + folder.id));
        button->setAccessibleName(toQString(folder.name));
        button->setEnabled(folder.enabled);
        style_.setMargins(button->row(), 8, 6, 8, 6);
        style_.setSpacing(button->row(), 8);
        // The icon tells whether the folder can be entered as it is or has a lock in the way; the
        // text or chevron at the end of the row is chosen separately below.
        if (folder.openIcon) {
            button->addContent(
                new SymbolIcon(style_, Symbol::folderFill, FontSpec{14}, Tokens::accent));
        } else {
            auto* padlock = new PadlockIcon(style_, false, 14);
            style_.setTextColor(padlock, Tokens::muted);
            button->addContent(padlock);
        }
        auto* name = new ElidedLabel(style_, kName, Qt::ElideRight, Tokens::ink);
        name->setPlainText(folder.name);
        button->addContent(name);
        button->row()->addStretch(1);
        switch (folder.trailing) {
            case FolderRow::Trailing::lockText:
                button->addContent(label(style_, kSmall, Tokens::warn, folder.trailingText, false));
                break;
            case FolderRow::Trailing::notAvailable:
                button->addContent(label(style_, kSmall, Tokens::crit, folder.trailingText, false));
                break;
            case FolderRow::Trailing::chevron:
                button->addContent(
                    new SymbolIcon(style_, Symbol::chevronRight, kBody, Tokens::muted));
                break;
        }
        // The id is copied because the folder row belongs to a view that does not last until the
        // click. The share itself is looked up in the browser's state at the click, so choose()
        // gets current data, and a click on a folder that has gone from the list does nothing.
        const std::string id = folder.id;
        QObject::connect(button, &QAbstractButton::clicked, this, [this, id] {
            for (const auto& share : browser_->state().shares) {
                if (share.id == id) {
                    browser_->choose(share);
                    // Ends the loop at once, because choose() may change the very list being
                    // walked.
                    return;
                }
            }
        });
        layout->addWidget(button);
    }
    return list;
}

// Builds one of two forms. A PIN gets six boxes and no button, as filling the last box opens the
// folder; a password gets a field and a button, and Return works like the button. The widgets of
// the form not built stay null in area_, which is why updateUnlockForm() tests each one.
QWidget* RemoteSharedView::unlockForm(const UnlockFormView& form) {
    auto* box = new QWidget;
    auto* layout = column(style_, box, 10);
    layout->addWidget(label(style_, kTitle, Tokens::ink, form.title));
    if (form.pin) {
        area_->codeBoxes = new CodeBoxes(style_, scheduler_, 6, true);
        area_->codeBoxes->setAccessibleName(QStringLiteral("PIN"));
        area_->codeBoxes->onCodeChanged = [this](const std::string& code) {
            browser_->setSecret(code);
        };
        area_->codeBoxes->onComplete = [this] { browser_->open(); };
        layout->addWidget(area_->codeBoxes, 0, Qt::AlignLeft);
    } else {
        area_->password = new TextField(style_, RemoteText::password);
        area_->password->setEchoMode(QLineEdit::Password);
        area_->password->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                             Qt::ImhHiddenText);
        // The extra refresh() brings the button's enabled state in line with the text at each
        // keystroke. The PIN handler does without it, as its form has no such button.
        area_->password->onTextChange = [this](const QString& text) {
            browser_->setSecret(text.toStdString());
            refresh();
        };
        QObject::connect(area_->password, &QLineEdit::returnPressed, this,
                         [this] { browser_->open(); });
        layout->addWidget(area_->password);
        area_->open = new AccentButton(style_, form.openLabel, true);
        QObject::connect(area_->open, &QAbstractButton::clicked, this,
                         [this] { browser_->open(); });
        layout->addWidget(area_->open, 0, Qt::AlignLeft);
    }
    area_->problem = label(style_, kBody, Tokens::crit, "");
    layout->addWidget(area_->problem);
    layout->addWidget(label(style_, kSmall, Tokens::muted, form.hint));
    return box;
}

// Text goes from the field to the browser as it is typed, and just one thing comes back: when the
// browser's secret is empty, the field is emptied too. Otherwise the typed text is left alone, so
// a refresh in the middle of typing changes nothing.
void RemoteSharedView::updateUnlockForm(const UnlockFormView& form) {
    const auto& state = browser_->state();
    if (area_->codeBoxes) {
        area_->codeBoxes->setInvalid(form.invalid);
        if (state.secret.empty() && !area_->codeBoxes->code().empty())
            area_->codeBoxes->setCode("");
    }
    // The test for a field that still holds text also ends a possible loop: clearing it can call
    // onTextChange and so refresh(), which comes back here, finds the field empty and goes on.
    if (area_->password && state.secret.empty() && !area_->password->text().isEmpty()) {
        area_->password->setPlainText("");
    }
    if (area_->open) {
        area_->open->setLabel(form.openLabel);
        area_->open->setEnabled(form.openEnabled);
    }
    if (area_->problem) {
        area_->problem->setPlainText(form.problem.value_or(""));
        area_->problem->setVisible(form.problem.has_value());
    }
}

QWidget* RemoteSharedView::lockedNotice(const LockedNoticeView& notice) {
    auto* box = new QWidget;
    auto* layout = column(style_, box, 10);
    auto* heading = rowLayout(style_, 8);
    auto* padlock = new PadlockIcon(style_, false, 16);
    style_.setTextColor(padlock, Tokens::warn);
    heading->addWidget(padlock, 0, Qt::AlignTop);
    heading->addWidget(label(style_, kTitle, Tokens::warn, notice.heading), 1);
    layout->addLayout(heading);
    // The explanation can change while the notice is on show. Room for several lines is kept and
    // the text sits at its top, so the widgets below do not jump when it becomes longer or
    // shorter.
    area_->explanation = label(style_, kBody, Tokens::muted, notice.explanation);
    area_->explanation->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    area_->explanation->setMinimumHeight(style_.px(52));
    layout->addWidget(area_->explanation);
    area_->askNote = label(style_, kBody, Tokens::ink, "");
    layout->addWidget(area_->askNote);
    area_->ask = new AccentButton(style_, notice.askLabel, true);
    QObject::connect(area_->ask, &QAbstractButton::clicked, this,
                     [this] { browser_->requestAccess(); });
    layout->addWidget(area_->ask, 0, Qt::AlignLeft);
    area_->problem = label(style_, kBody, Tokens::crit, "");
    layout->addWidget(area_->problem);
    layout->addWidget(label(style_, kSmall, Tokens::muted, notice.footer));
    return box;
}

// Rewrites the texts of the notice in place, once a second during a countdown. The note and the
// button exclude each other: once there is a note about the asking, the button goes away.
void RemoteSharedView::updateLockedNotice(const LockedNoticeView& notice) {
    if (area_->explanation) area_->explanation->setPlainText(notice.explanation);
    if (area_->askNote) {
        area_->askNote->setPlainText(notice.askNote.value_or(""));
        area_->askNote->setVisible(notice.askNote.has_value());
    }
    if (area_->ask) {
        area_->ask->setVisible(!notice.askNote);
        area_->ask->setLabel(notice.askLabel);
        area_->ask->setEnabled(notice.askEnabled);
    }
    if (area_->problem) {
        area_->problem->setPlainText(notice.problem.value_or(""));
        area_->problem->setVisible(notice.problem.has_value());
    }
}

// Builds the page for an open folder from top to bottom. No widget is kept for later updates,
// since the browser view is part of sameView(): a tick, a new listing or a changed path builds the
// page again.
QWidget* RemoteSharedView::browserArea(const RemoteView& view) {
    const BrowserView& b = view.browser;
    auto* area = new QWidget;
    auto* layout = column(style_, area, 8);

    auto* header = rowLayout(style_, 6);
    header->addWidget(backButton(view.backLabel));
    header->addStretch(1);
    auto* padlock = new PressButton(style_);
    padlock->setObjectName(QStringLiteral("LockFolder"));
    padlock->setAccessibleName(toQString(RemoteText::lockFolder));
    style_.setMargins(padlock->row(), 5, 3, 5, 3);
    // PadlockIcon takes the opposite of padlockClosed: a closed padlock passes false, just as the
    // locked notice does.
    auto* icon = new PadlockIcon(style_, !b.padlockClosed, 16);
    style_.setTextColor(icon, b.padlockClosed ? Tokens::warn : Tokens::muted);
    padlock->addContent(icon);
    tips_.attach(padlock, RemoteText::lockFolder, "");
    QObject::connect(padlock, &QAbstractButton::clicked, this, [this] { browser_->lock(); });
    header->addWidget(padlock);
    layout->addLayout(header);

    auto* pathRow = rowLayout(style_, 6);
    if (b.up) {
        auto* up = PressButton::withSymbol(style_, Symbol::chevronLeft, kBody, Tokens::accent,
                                           "Up one folder");
        QObject::connect(up, &QAbstractButton::clicked, this, [this] { browser_->up(); });
        pathRow->addWidget(up);
    }
    // Shortened on the left, so that a long path still shows its end, the folder the user is in.
    auto* path = new ElidedLabel(style_, kMono, Qt::ElideLeft, Tokens::muted);
    path->setObjectName(QStringLiteral("PathText"));
    path->setPlainText(b.pathText);
    pathRow->addWidget(path, 1);
    layout->addLayout(pathRow);

    // The problem, the status and the partial note are each optional and take no room when absent.
    // The partial note comes after the rows, where the user reaches the end of an incomplete list.
    if (b.problem) layout->addWidget(label(style_, kBody, Tokens::crit, *b.problem));
    if (b.status) layout->addWidget(label(style_, kBody, Tokens::muted, *b.status));
    for (const auto& row : b.rows)
        layout->addWidget(entryRow(row));
    if (b.partial) layout->addWidget(label(style_, kSmall, Tokens::muted, *b.partial));
    layout->addWidget(new Divider(style_));

    auto* selection = rowLayout(style_, 6);
    selection->addWidget(label(style_, kBody, Tokens::muted, b.selection), 1);
    if (b.showClear) {
        auto* clear = PressButton::withText(style_, RemoteText::clear, kBody, Tokens::accent);
        clear->setAccessibleName(toQString(RemoteText::clear));
        QObject::connect(clear, &QAbstractButton::clicked, this,
                         [this] { browser_->clearPicks(); });
        selection->addWidget(clear);
    }
    auto* bring = new AccentButton(style_, RemoteText::bring, true);
    bring->setEnabled(b.bringEnabled);
    QObject::connect(bring, &QAbstractButton::clicked, this, [this] { browser_->bring(); });
    selection->addWidget(bring);
    layout->addLayout(selection);
    layout->addWidget(label(style_, kSmall, Tokens::muted, b.footer));
    return area;
}

namespace {

// An entry's row: the fill marks a pick.
class EntryRowWidget : public RowButton {
public:
    EntryRowWidget(const ViewStyle& style, bool picked)
        : RowButton(style), style_(style), picked_(picked) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // The fill is drawn before the base class paints, so that it lies underneath. The inner
        // block ends this painter first, because Qt allows only one active painter on a widget at
        // a time.
        if (picked_) {
            QPainter painter(this);
            paintRoundedBox(painter, style_, QRectF(rect()),
                            BoxLook{.fill = Tokens::accent, .fillOpacity = 0.12, .radius = 6});
        }
        RowButton::paintEvent(event);
    }

private:
    const ViewStyle& style_;
    bool picked_;
};

}  // namespace

// A row holds two buttons: the small one picks or unpicks the entry, and the row around it passes
// the tap to tapEntry(). An enabled tick takes its own clicks, so picking a folder does not open
// it as well.
QWidget* RemoteSharedView::entryRow(const EntryRow& row) {
    auto* button = new EntryRowWidget(style_, row.picked);
    button->setObjectName(toQString("entry:" + row.rel));
    button->setAccessibleName(toQString(row.name));
    style_.setMargins(button->row(), 6, 4, 6, 4);
    style_.setSpacing(button->row(), 8);
    auto* tick =
        PressButton::withSymbol(style_, row.picked ? Symbol::checkmarkSquare : Symbol::square,
                                kName, row.pickable ? Tokens::accent : Tokens::line,
                                (row.picked ? "Untick " : "Tick ") + row.name);
    tick->setObjectName(toQString("tick:" + row.rel));
    tick->setEnabled(row.pickable);
    button->row()->addWidget(tick);
    // An entry that is neither a folder nor a document gets the link symbol.
    const Symbol symbol = row.icon == EntryIcon::folder ? Symbol::folderFill
                          : row.icon == EntryIcon::doc  ? Symbol::doc
                                                        : Symbol::link;
    button->addContent(new SymbolIcon(
        style_, symbol, kName, row.icon == EntryIcon::folder ? Tokens::accent : Tokens::muted));
    // Shortened in the middle, so that a long file name keeps both its beginning and its
    // extension.
    auto* name =
        new ElidedLabel(style_, kName, Qt::ElideMiddle, row.muted ? Tokens::muted : Tokens::ink);
    name->setPlainText(row.name);
    button->addContent(name);
    button->row()->addStretch(1);
    if (row.size) button->addContent(label(style_, kMono, Tokens::muted, *row.size, false));
    if (row.chevron)
        button->addContent(new SymbolIcon(style_, Symbol::chevronRight, kBody, Tokens::muted));

    // A row is tied to its entry by path, not by position. At the click the path is looked up in
    // the browser's current entries: a row made for "a/b.txt" finds nothing once another folder is
    // listed, and the click is dropped. The entry is returned as a copy, so toggle() and
    // tapEntry() can replace the list while they still use it.
    const std::string rel = row.rel;
    const auto entry = [this, rel]() -> std::optional<SharedEntry> {
        for (const auto& e : browser_->state().entries) {
            if (browser_->rel(e) == rel) return e;
        }
        return std::nullopt;
    };
    QObject::connect(tick, &QAbstractButton::clicked, this, [this, entry] {
        if (auto e = entry()) browser_->toggle(*e);
    });
    QObject::connect(button, &QAbstractButton::clicked, this, [this, entry] {
        if (auto e = entry()) browser_->tapEntry(*e);
    });
    return button;
}

// Clears the old section first, so that with no jobs left the divider and the title disappear
// along with the rows.
void RemoteSharedView::buildJobs(const CopyJobsView& jobs) {
    jobs_.reset();
    if (jobs.rows.empty()) return;
    QWidget* section = jobs_.replace(new QWidget);
    auto* layout = column(style_, section, 8);
    layout->addWidget(new Divider(style_));
    layout->addWidget(label(style_, kBodyMedium, Tokens::ink, jobs.title, false));
    for (const auto& row : jobs.rows)
        layout->addWidget(jobRow(row));
    jobsLayout_->addWidget(section);
}

// Builds a row for one of four stages. A running job has a progress bar and a button to stop it, a
// finished one says where it was saved, and a cancelled or failed one is a single line of text,
// told apart by colour.
QWidget* RemoteSharedView::jobRow(const CopyJobRow& job) {
    auto* box = new QWidget;
    box->setObjectName(toQString("job:" + job.id));
    auto* layout = column(style_, box, 4);
    switch (job.kind) {
        case CopyJobRow::Kind::running: {
            layout->addWidget(new ProgressBar(style_, job.progress, Tokens::accent));
            auto* row = rowLayout(style_, 6);
            auto* text = new ElidedLabel(style_, kSmall, Qt::ElideMiddle, Tokens::muted);
            text->setPlainText(job.text);
            row->addWidget(text, 1);
            auto* stop = PressButton::withText(style_, CopyJobs::stop, kSmall, Tokens::crit);
            stop->setAccessibleName(toQString(CopyJobs::stop));
            // Copied for the handler, because the job row passed in does not last until the click.
            const std::string id = job.id;
            QObject::connect(stop, &QAbstractButton::clicked, this,
                             [this, id] { browser_->cancelJob(id); });
            row->addWidget(stop);
            layout->addLayout(row);
            break;
        }
        case CopyJobRow::Kind::done: {
            auto* row = rowLayout(style_, 6);
            row->addWidget(
                new SymbolIcon(style_, Symbol::checkmarkCircleFill, kBody, Tokens::good));
            row->addWidget(label(style_, kBody, Tokens::good, job.saved, false));
            // The skipped note wraps rather than widening the panel.
            if (job.skipped) {
                row->addWidget(label(style_, kSmall, Tokens::muted, *job.skipped), 1);
            } else {
                row->addStretch(1);
            }
            // The button to show the folder appears only if the job names one. It calls actions_
            // directly, as opening a copied folder does not concern the browser's state.
            if (job.folder) {
                auto* reveal =
                    PressButton::withText(style_, CopyJobs::showFolder, kBody, Tokens::accent);
                reveal->setAccessibleName(toQString(CopyJobs::showFolder));
                const std::string folder = *job.folder;
                QObject::connect(reveal, &QAbstractButton::clicked, this,
                                 [this, folder] { actions_.openCopiedFolder(folder); });
                row->addWidget(reveal);
            }
            layout->addLayout(row);
            break;
        }
        case CopyJobRow::Kind::cancelled:
            layout->addWidget(label(style_, kBody, Tokens::muted, job.text));
            break;
        case CopyJobRow::Kind::failed:
            layout->addWidget(label(style_, kBody, Tokens::crit, job.text));
            break;
    }
    return box;
}

// Finds a button by its accessible name. Several can share a name, such as the stop buttons of two
// running jobs, so a visible one is preferred and the first found wins. The second pass accepts a
// hidden one, which makes the lookup work while the view itself is not on screen. The result is
// null if no button has the name.
QAbstractButton* RemoteSharedView::button(const QString& name) const {
    for (auto* b : findChildren<QAbstractButton*>()) {
        if (b->accessibleName() == name && b->isVisible()) return b;
    }
    for (auto* b : findChildren<QAbstractButton*>()) {
        if (b->accessibleName() == name) return b;
    }
    return nullptr;
}

}  // namespace omx
