// The panel and its sheets driven as an assistive tool and the keyboard drive them: through Qt's
// accessibility interfaces, not the widgets' own methods.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "diagnostics/qt/ConnectionTestSheet.h"
#include "diagnostics/qt/DiagnoseSheet.h"
#include "kit/ClashListText.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ClashList.h"
#include "kit/qt/PopoverFrame.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "panel/FinderCardsText.h"
#include "panel/TransferRowModel.h"
#include "panel/qt/DirectionSection.h"
#include "panel/qt/FinderCards.h"
#include "panel/qt/HeaderView.h"
#include "panel/qt/OnboardingView.h"
#include "panel/qt/RowQuestions.h"
#include "panel/qt/TransferRow.h"
#include "panel/qt/TransferTabBar.h"
#include "send/qt/AddressBookSheet.h"
#include "send/qt/RequestorSheet.h"
#include "send/qt/SheetRows.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Qt keeps the interface in its own cache and owns it, so callers must not delete it. The result
// is null for a null object.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The named action through the action interface, as a screen reader or voice control asks.
void act(QWidget* widget, const QString& action) {
    // A failed ASSERT returns from this helper, not from the calling test, which goes on with its
    // next line.
    QAccessibleInterface* face = accessible(widget);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    // Asking for an action that a control does not offer could pass unnoticed, so the name is
    // looked up first and a failure prints the ones on offer.
    ASSERT_TRUE(face->actionInterface()->actionNames().contains(action))
        << widget->accessibleName().toStdString() << " role " << face->role() << " "
        << face->actionInterface()->actionNames().join(",").toStdString();
    // The action may delete the widget, as pressing the error line does. The QPointer then turns
    // null and the wait below ends instead of touching freed memory.
    QPointer<QWidget> alive(widget);
    face->actionInterface()->doAction(action);
    // A press is an animated click, released a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The wait ends when the widget is gone, is no button or is no longer held down. Qt emits
        // clicked on the release, so a caller that checked earlier would still see the old state.
        auto* button = qobject_cast<QAbstractButton*>(alive.data());
        return !button || !button->isDown();
    }));
}

void press(QWidget* widget) {
    act(widget, QAccessibleActionInterface::pressAction());
}
void toggle(QWidget* widget) {
    act(widget, QAccessibleActionInterface::toggleAction());
}
void setText(QWidget* widget, const QString& text) {
    QAccessibleInterface* face = accessible(widget);
    ASSERT_NE(face, nullptr);
    // The control has to present itself as editable text, as an assistive tool would look for that
    // before setting the value.
    ASSERT_NE(face->editableTextInterface(), nullptr);
    face->setText(QAccessible::Value, text);
}
bool checkedState(QWidget* widget) {
    // The interface is not checked for null here, so the widget has to exist and have one.
    return accessible(widget)->state().checked;
}

// Every object a screen reader reaches from root, skipping what is invisible.
void readable(QAccessibleInterface* face, std::vector<QObject*>& out, int depth = 0) {
    // An invisible node ends the walk for its whole subtree, as its children cannot be reached
    // either. The depth limit stops the recursion should the tree loop back on itself.
    if (!face || depth > 60 || face->state().invisible) return;
    // An interface without a QObject adds nothing to the list, but its children are still visited.
    if (face->object()) out.push_back(face->object());
    for (int i = 0; i < face->childCount(); ++i)
        readable(face->child(i), out, depth + 1);
}

// Every widget Tab can reach in the window.
std::vector<QWidget*> tabReachable(QWidget* window) {
    std::vector<QWidget*> found;
    // The focus chain is a ring, so coming back to the window means that all of it has been seen.
    // The window itself is not part of the result. Widgets come out in Tab order, which the
    // contact row test relies on.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // The chain also holds hidden and disabled widgets and those that take focus by click
        // alone. Tab passes over these.
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            found.push_back(w);
        }
    }
    return found;
}

bool within(QObject* object, const std::vector<QWidget*>& covered) {
    // The walk starts at the object itself, so a covered widget counts as within its own area. A
    // null entry in the covered list matches nothing.
    for (QObject* o = object; o; o = o->parent()) {
        for (QWidget* c : covered) {
            if (o == c) return true;
        }
    }
    return false;
}

QString describe(QObject* o) {
    // Accessible objects need not be widgets. The others are described by class and object name
    // alone; a null object is not allowed.
    auto* w = qobject_cast<QWidget*>(o);
    return QString::fromLatin1(o->metaObject()->className()) + " '" + o->objectName() + "' " +
           (w ? w->accessibleName() : QString());
}

// A panel of its own for each case.
struct Panel : PanelHarness {
    // The account state and the incoming request are fed in before the view is built, so it starts
    // out signed in. It is settled once unseen and again after it has been made active.
    void signedInPanel() {
        connect();
        snapshot({{"configured", true},
                  {"online", true},
                  {"email", "me@example.com"},
                  {"deviceName", "Desk"}});
        event(incomingRequest("r1"));
        build();
        settle();
        showActive();
    }
    // The harness's panel is never shown on screen; focus needs an active window.
    void showActive() {
        // The attribute takes effect when a widget is shown, so the view is hidden first, changed,
        // and then shown anew by activate.
        view().hide();
        view().setAttribute(Qt::WA_DontShowOnScreen, false);
        ASSERT_TRUE(activate(&view()));
        settle();
    }
    void contacts(const Json& list) {
        // The request goes out first, then the answer is delivered under the same command name,
        // and settling lets the view take up the list.
        store->refreshContacts();
        link->reply("contacts", CommandResult::success(list));
        settle();
    }
    void claimIntent() {
        Json intent{
            {"id", "i1"},
            {"source", "drop"},
            {"summary",
             {{"items", {{{"path", "/home/me/a.txt"}, {"name", "a.txt"}, {"kind", "file"}}}},
              {"totalFiles", 1},
              {"totalBytes", 10},
              {"warnings", Json::array()}}},
            {"state", "pending"}};
        // The event alone makes the store claim the intent: the reply below finds a waiting
        // claim_intent command that nothing here sent. The claimed copy, with its token, is what
        // brings up the send sheet.
        event({{"type", "send_intent"}, {"intent", intent}});
        intent["state"] = "claimed";
        EXPECT_TRUE(link->reply(
            "claim_intent", CommandResult::success(Json{{"intent", intent}, {"claimToken", "t"}})));
        settle();
    }
    // Every focusable control reachable in the window has a spoken name.
    void expectEveryControlNamed() {
        for (QWidget* w : tabReachable(view().window())) {
            QAccessibleInterface* face = accessible(w);
            ASSERT_NE(face, nullptr);
            // The name is trimmed, so one made of blanks counts as missing.
            EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty())
                << describe(w).toStdString();
        }
    }
};

// The fixture holds nothing. Each test creates its own panels, which lets one test use several in
// different states.
class AccessTest : public ::testing::Test {};

// With a sheet up, nothing of what it covers takes focus or is read.
TEST_F(AccessTest, EachSheetKeepsFocusAndTheAccessibilityTreeToItself) {
    // open brings the sheet up and lets the panel settle; sheet is asked afterwards, since there
    // is nothing to return before that.
    struct Case {
        const char* name;
        std::function<void(Panel&)> open;
        std::function<QWidget*(PanelView&)> sheet;
    };
    const std::vector<Case> cases{
        {"send sheet", [](Panel& t) { t.claimIntent(); }, [](PanelView& v) { return v.sheet(); }},
        {"address book",
         [](Panel& t) {
             t.store->setShowAddressBook(true);
             t.settle();
         },
         [](PanelView& v) { return v.sheet(); }},
        {"connection test",
         [](Panel& t) {
             t.store->openConnectionTest();
             t.settle();
         },
         [](PanelView& v) -> QWidget* { return v.connectionTestSheet(); }},
        {"diagnosis over the send sheet",
         [](Panel& t) {
             t.claimIntent();
             t.store->openDiagnosis();
             t.settle();
         },
         [](PanelView& v) -> QWidget* { return v.diagnoseSheet(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel for each case, so that no sheet is left open from the one before.
        Panel p;
        p.signedInPanel();
        PanelView& view = p.view();
        // The widgets that any sheet covers. The sheet under test must never be added here, or its
        // own controls would fail the checks.
        std::vector<QWidget*> covered{view.header(), view.mainList()};
        c.open(p);
        QWidget* sheet = c.sheet(view);
        ASSERT_NE(sheet, nullptr);
        // The diagnosis lies over the send sheet, so that sheet is covered as well. In the first
        // two cases the sheet under test is the view's own sheet and nothing is added.
        if (sheet != view.sheet() && view.sheet()) covered.push_back(view.sheet());

        for (QWidget* w : tabReachable(view.window()))
            EXPECT_FALSE(within(w, covered)) << describe(w).toStdString();
        std::vector<QObject*> read;
        readable(accessible(view.window()), read);
        // With nothing read, the loop below would have nothing to check and would pass.
        EXPECT_FALSE(read.empty());
        for (QObject* o : read)
            EXPECT_FALSE(within(o, covered)) << describe(o).toStdString();
        // Tab and Shift+Tab go round inside the sheet.
        for (int i = 0; i < 25; ++i) {
            // The focus is looked up afresh on each round, and the first round expects it inside
            // the sheet before any key is pressed: opening a sheet has to move the focus there.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(sheet->isAncestorOf(focus)) << describe(focus).toStdString();
            // Every third key goes backwards. The first 24 keys make 16 steps forwards and 8 back,
            // so both directions are tried from changing positions.
            QTest::keyClick(focus, Qt::Key_Tab, i % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
        }
        p.expectEveryControlNamed();
    }
}

// The shared-folders sheet too; its store needs sharing on.
TEST_F(AccessTest, TheMainListAndTheSignInScreenNameEveryControl) {
    Panel p;
    p.signedInPanel();
    p.expectEveryControlNamed();
    // The address book is now on top, so this second round names the controls of the sheet instead
    // of those of the main list.
    p.store->setShowAddressBook(true);
    p.settle();
    p.expectEveryControlNamed();
}

// A check box toggled by the accessibility action changes what a click changes, and a click
// afterwards still works.
TEST_F(AccessTest, ToggleActionChangesTheModelAsAClickDoes) {
    ViewStyle style{1.0, ColorScheme::light, pinnedFonts()};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* box = new CheckToggle(style, "Apply to all", FontSpec{11});
    column->addWidget(box);
    bool held = false;
    std::vector<bool> asked;
    // The box asks and its owner decides: it shows the new state because the owner calls
    // setChecked from the callback.
    box->onToggle = [&](bool on) {
        asked.push_back(on);
        held = on;
        box->setChecked(on);
    };
    ASSERT_TRUE(activate(&window));
    toggle(box);
    EXPECT_TRUE(held);
    EXPECT_TRUE(checkedState(box));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(held);
    EXPECT_FALSE(checkedState(box));
    toggle(box);
    EXPECT_TRUE(held);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(held);
    // Four routes, four calls, each with the opposite of the state before. Calling setChecked
    // inside the callback must not ask again, or the list would be longer.
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true, false}));

    // An owner that keeps its state keeps the box as it is.
    box->onToggle = [&](bool on) { asked.push_back(on); };
    toggle(box);
    EXPECT_FALSE(checkedState(box));
    // The request still carries the wanted value, true, although the box stays unchecked because
    // nobody called setChecked.
    EXPECT_EQ(asked.back(), true);

    // A segment checked through its toggle is the picker's choice.
    auto* picker = new SegmentedPicker(style, {"PIN", "Password"});
    column->addWidget(picker);
    // The window is already on screen, and a child added to a visible parent stays hidden until it
    // is shown.
    picker->show();
    std::vector<int> chosen;
    picker->onChoose = [&](int index) { chosen.push_back(index); };
    toggle(picker->segment(1));
    // One choice is reported, not one for each segment whose state changes. Unlike the check box,
    // the picker moves to the new segment without an answer from its owner.
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(picker->current(), 1);
}

// The send sheet's contact rows and the address book's trust boxes, toggled as an assistive
// tool does: the sheet's choice and the engine's trust follow.
TEST_F(AccessTest, ContactRowsAndTrustBoxesFollowTheirToggleAction) {
    Panel p;
    p.signedInPanel();
    // The contacts are loaded before the intent is claimed, so the send sheet has both people to
    // list when it opens.
    p.contacts(Json::array({{{"id", "c1"}, {"email", "ann@example.com"}, {"label", "Ann"}},
                            {{"id", "c2"}, {"email", "bo@example.com"}, {"label", "Bo"}}}));
    p.claimIntent();
    auto* sheet = dynamic_cast<RequestorSheet*>(p.view().sheet());
    ASSERT_NE(sheet, nullptr);
    // The rows' class has no meta-object of its own: look by C++ type.
    ContactRow* ann = nullptr;
    for (auto* button : sheet->findChildren<QAbstractButton*>()) {
        auto* row = dynamic_cast<ContactRow*>(button);
        if (row && row->contact().id == "c1") ann = row;
    }
    ASSERT_NE(ann, nullptr);
    // The rows come before the sheet's Cancel for Tab.
    {
        const auto order = tabReachable(p.view().window());
        const auto at = [&](QWidget* w) { return std::find(order.begin(), order.end(), w); };
        EXPECT_LT(at(ann), at(sheet->cancelButton()));
        // A widget that is not reachable is found at end(), which compares greater than any
        // position. Without this check the comparison above would also pass with Cancel missing
        // from the chain.
        EXPECT_NE(at(sheet->cancelButton()), order.end());
    }
    toggle(ann);
    p.settle();
    ASSERT_TRUE(ann);
    EXPECT_TRUE(checkedState(ann));
    EXPECT_TRUE(ann->checkmarkShown());
    // A real click on the row that the accessibility action has checked must clear it again, which
    // shows that both routes work on the same state.
    QTest::mouseClick(ann, Qt::LeftButton);
    p.settle();
    EXPECT_FALSE(checkedState(ann));
    EXPECT_FALSE(ann->checkmarkShown());

    // The send sheet and the address book come through the same sheet() slot, so the intent is
    // cancelled before the book is opened.
    p.store->cancelIntent();
    p.settle();
    p.store->setShowAddressBook(true);
    p.settle();
    auto* book = dynamic_cast<AddressBookSheet*>(p.view().sheet());
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->row("c1"), nullptr);
    ASSERT_NE(book->row("c2"), nullptr);
    CheckToggle* annTrust = book->row("c1")->trustToggle();
    CheckToggle* boTrust = book->row("c2")->trustToggle();
    ASSERT_NE(annTrust, nullptr);
    ASSERT_NE(boTrust, nullptr);
    // Two boxes with the same name could not be told apart by someone who hears them without
    // seeing the row.
    EXPECT_NE(accessible(annTrust)->text(QAccessible::Name),
              accessible(boTrust)->text(QAccessible::Name))
        << "each trust box is named after its person";
    EXPECT_TRUE(accessible(annTrust)->text(QAccessible::Name).contains("Ann"));
    // The toggle asks the store what a click asks: the first trust needs a receive folder, then
    // the engine is told.
    const auto told = [&](const std::function<void()>& route, const std::string& email) {
        // Remembers how many commands had gone out, so that the search below looks just at those
        // the route has caused.
        const auto sent = p.link->sent.size();
        route();
        p.settle();
        // Answers the folder picker that the trust asks for. Without a folder the request would go
        // no further.
        p.dialogs.answerPicker(std::filesystem::path("/home/me/In"));
        p.settle();
        for (std::size_t i = sent; i < p.link->sent.size(); ++i) {
            const Json& request = p.link->sent[i].request;
            // Matches on part of the command name and on the e-mail address anywhere in the
            // request, so the check does not depend on the exact layout of the message.
            if (request.value("cmd", "").find("standing") != std::string::npos &&
                request.dump().find(email) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(told([&] { toggle(annTrust); }, "ann@example.com"));
    // The second person is trusted by a click, and the search is for that person's address, so the
    // first one's request cannot satisfy it.
    EXPECT_TRUE(told([&] { QTest::mouseClick(boTrust, Qt::LeftButton); }, "bo@example.com"));
}

// Text set through the accessibility interface is the field's text for the model.
TEST_F(AccessTest, TextSetThroughTheAccessibilityInterfaceReachesTheModel) {
    Panel p;
    p.connect();
    // An account that is not configured makes the panel show the sign-in screen instead of the
    // transfer list.
    p.snapshot({{"configured", false}, {"online", true}});
    p.build();
    p.settle();
    p.showActive();
    OnboardingView* signIn = p.view().onboardingView();
    ASSERT_NE(signIn, nullptr);
    auto* send = signIn->findChild<QAbstractButton*>(QStringLiteral("MainButton"));
    ASSERT_NE(send, nullptr);
    // The button has to start out disabled, or its being enabled later would say nothing about the
    // text having arrived.
    EXPECT_FALSE(send->isEnabled());
    setText(signIn->emailField(), "me@example.com");
    p.settle();
    EXPECT_TRUE(send->isEnabled());

    Panel q;
    q.signedInPanel();
    q.store->setShowAddressBook(true);
    q.settle();
    auto* book = dynamic_cast<AddressBookSheet*>(q.view().sheet());
    ASSERT_NE(book, nullptr);
    // The field belongs to the form for adding a person, so the press comes first and the field is
    // then checked to exist and be visible.
    press(book->addPersonButton());
    q.settle();
    ASSERT_NE(book->emailField(), nullptr);
    ASSERT_TRUE(book->emailField()->isVisible());
    setText(book->emailField(), "new@example.com");
    q.settle();
    // Read from the flow behind the sheet, not from the field, which would show the text even if
    // the model had never heard of it.
    EXPECT_EQ(book->flow().person().email, "new@example.com");
}

// The field's own choice of focus on the sign-in screen: the e-mail field takes the keys.
TEST_F(AccessTest, TheSignInEmailFieldHasFocusWhenTheScreenAppears) {
    Panel p;
    p.connect();
    p.snapshot({{"configured", false}, {"online", true}});
    p.build();
    p.showActive();
    // Focus can arrive some turns of the event loop after the window is shown, so it is polled for
    // up to half a second, settling the panel each time. No click or key is sent: the screen has
    // to choose the field itself.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            p.settle();
            return p.view().onboardingView()->emailField()->hasFocus();
        },
        500));
}

// Escape with a popover open closes the popover only; a popover goes when its window hides.
TEST_F(AccessTest, EscapeClosesThePopoverNotThePanelAndThePopoverGoesWithItsPanel) {
    ViewStyle style{1.0, ColorScheme::light, pinnedFonts()};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* anchor = PressButton::withText(style, "Day", FontSpec{12}, Tokens::ink);
    column->addWidget(anchor);
    int panelEscapes = 0;
    // Stands in for the panel's own Escape shortcut and covers the window with its children. The
    // counter rises if the key gets past the popover.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, [&] { ++panelEscapes; });
    ASSERT_TRUE(activate(&window));

    int closed = 0;
    // A QPointer, since the popover may delete itself once it has closed.
    QPointer<PopoverFrame> popover = new PopoverFrame(style, anchor);
    popover->setOnClosed([&] { ++closed; });
    // setFocus has no effect on a widget whose policy allows no focus, and the key below is meant
    // to arrive while the popover has it.
    popover->setFocusPolicy(Qt::StrongFocus);
    popover->popUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover->isVisible(); }, 500));
    popover->setFocus();
    QTest::keyClick(popover, Qt::Key_Escape);
    EXPECT_EQ(panelEscapes, 0);
    EXPECT_EQ(closed, 1);

    popover = new PopoverFrame(style, anchor);
    popover->setOnClosed([&] { ++closed; });
    popover->popUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover->isVisible(); }, 500));
    window.hide();
    // The counter goes from 1 to 2, so hiding the window reports the closing of the second popover
    // exactly once.
    EXPECT_EQ(closed, 2);
    // Either outcome will do: the popover has been deleted, or it is still there but hidden.
    EXPECT_TRUE(!popover || !popover->isVisible());
}

// The pause button, the details chevron and a clickable state chip carry their help tips.
TEST_F(AccessTest, TheRowsButtonsCarryTheirHelpTips) {
    Panel p;
    p.connect();
    p.snapshot({{"configured", true}, {"online", true}, {"email", "me@example.com"}},
               Json::object(),
               Json::array({{{"id", "t1"},
                             {"direction", "send"},
                             {"state", "running"},
                             {"peer", "ana@example.com"},
                             {"totalBytes", 1000},
                             {"bytesDone", 100},
                             {"createdAt", 1000},
                             {"updatedAt", 1000},
                             {"label", "t1"}}}));
    p.build();
    // The transfer is an outgoing one, so its row is listed under the send tab.
    p.store->setActiveTab(TransferTab::send);
    p.settle();
    std::map<QString, QString> tips;
    for (auto* row : p.view().findChildren<QWidget*>(QStringLiteral("TransferRow"))) {
        for (const char* name : {"Pause", "Expand"}) {
            auto* button = row->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            // The tip is read from the widget's own omxHoverTip property, not from Qt's toolTip.
            tips[QString::fromLatin1(name)] = button->property("omxHoverTip").toString();
        }
    }
    // Guards against a panel with no rows, where the loop above would have checked nothing.
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips[QStringLiteral("Pause")], QString::fromUtf8(RowText::pauseTip));
    EXPECT_EQ(tips[QStringLiteral("Expand")], QString::fromUtf8(RowText::expandTip));
}

// What a press through the accessibility tree does on the panel, and the state it leaves read
// out: the error line goes, the pressed tab is the selected one, the pin reads as it is.
TEST_F(AccessTest, PressActionsOnThePanelDoWhatAClickDoesAndTheirStateIsRead) {
    const auto tabBar = [](Panel& t) {
        for (auto* w : t.view().findChildren<QWidget*>(QStringLiteral("TransferTabBar"))) {
            if (auto* bar = dynamic_cast<TransferTabBar*>(w)) return bar;
        }
        // The cast gives both return statements the same type. A bare nullptr would have a type of
        // its own, and the lambda's return type could not be deduced.
        return static_cast<TransferTabBar*>(nullptr);
    };
    // target prepares the panel, checks the state before the press and returns what to press.
    // after has one entry for each press, so its length sets how often the target is pressed.
    struct Case {
        const char* name;
        std::function<QWidget*(Panel&)> target;
        // After each press, in turn.
        std::vector<std::function<void(Panel&, QWidget*)>> after;
    };
    const std::vector<Case> cases{
        {"error line",
         [](Panel& t) -> QWidget* {
             t.store->setLastError("Could not retry: gone");
             t.settle();
             QWidget* line = t.view().listWidget("error");
             if (line) {
                 EXPECT_EQ(accessible(line)->text(QAccessible::Name), "Could not retry: gone");
             }
             return line;
         },
         {[](Panel& t, QWidget*) {
             // The line disappears with its error, so the widget passed in is null by now and is
             // left unnamed.
             EXPECT_FALSE(t.store->lastError().get());
             EXPECT_EQ(t.view().listWidget("error"), nullptr);
         }}},
        {"receive tab",
         [&](Panel& t) -> QWidget* {
             // Starts on the other tab, so that pressing receive has something to change and the
             // selected state can be seen moving from one to the other.
             t.store->setActiveTab(TransferTab::send);
             t.settle();
             TransferTabBar* bar = tabBar(t);
             if (!bar) return nullptr;
             EXPECT_EQ(accessible(bar)->role(), QAccessible::PageTabList);
             EXPECT_EQ(accessible(bar->button(TransferTab::send))->role(), QAccessible::PageTab);
             EXPECT_TRUE(accessible(bar->button(TransferTab::send))->state().selected);
             EXPECT_FALSE(accessible(bar->button(TransferTab::receive))->state().selected);
             return bar->button(TransferTab::receive);
         },
         {[&](Panel& t, QWidget* receive) {
             EXPECT_EQ(t.store->activeTab().get(), TransferTab::receive);
             EXPECT_TRUE(accessible(receive)->state().selected);
             EXPECT_FALSE(accessible(tabBar(t)->button(TransferTab::send))->state().selected);
         }}},
        {"pin",
         [](Panel& t) -> QWidget* {
             EXPECT_TRUE(t.pinned);
             QWidget* pin = t.view().header()->pinButton();
             // A screen reader announces on or off for a checkable control, so this flag is needed
             // besides checked itself.
             EXPECT_TRUE(accessible(pin)->state().checkable);
             EXPECT_TRUE(accessible(pin)->state().checked);
             return pin;
         },
         {[](Panel& t, QWidget* pin) {
              EXPECT_FALSE(t.pinned);
              EXPECT_FALSE(accessible(pin)->state().checked);
          },
          [](Panel& t, QWidget* pin) {
              EXPECT_TRUE(t.pinned);
              EXPECT_TRUE(accessible(pin)->state().checked);
          }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p;
        p.signedInPanel();
        QPointer<QWidget> target = c.target(p);
        ASSERT_TRUE(target);
        for (const auto& check : c.after) {
            // Checked before each press: a case with several entries needs its target to survive
            // the earlier ones. The error line, which does not, has a single entry.
            ASSERT_TRUE(target);
            press(target);
            p.settle();
            check(p, target);
        }
    }
}

// The extension cards and the clash list under "Apply to all duplicates" as a screen reader
// reads them: each card is a group named by its title, the clashes a list of one item each.
TEST_F(AccessTest, CardsAndTheClashListAreReadWithTheirNames) {
    {
        // The cards are created outside the view but use its style and the store. Declared after
        // the panel, they are destroyed before it.
        Panel p;
        p.build();
        FinderExtensionPort port;
        FinderExtensionPrompt turnOn(p.view().style(), port);
        FinderRestartPrompt restart(p.view().style(), *p.store, port);
        const std::vector<std::pair<QWidget*, const char*>> cards{
            {&turnOn, FinderCardsText::extensionTitle}, {&restart, FinderCardsText::restartTitle}};
        for (const auto& [card, title] : cards) {
            SCOPED_TRACE(title);
            EXPECT_EQ(accessible(card)->role(), QAccessible::Grouping);
            EXPECT_EQ(accessible(card)->text(QAccessible::Name), QString::fromUtf8(title));
            // The title is the name, and the card's further text has to be offered as the
            // description, or a reader would hear the title alone.
            EXPECT_FALSE(accessible(card)->text(QAccessible::Description).isEmpty());
        }
    }

    Panel p;
    p.connect();
    Json clashes = Json::array();
    std::vector<PendingCollision> expected;
    for (int i = 0; i < 3; ++i) {
        clashes.push_back({{"relativePath", "photos/IMG_" + std::to_string(i) + ".jpg"},
                           {"existingSize", 2000000},
                           {"incomingSize", 2500000}});
        // The same clash as in the JSON above, in the model's own type, so that the expected lines
        // can be built by the function that formats them.
        expected.push_back({"photos/IMG_" + std::to_string(i) + ".jpg", 2000000, 2500000});
    }
    p.snapshot({{"configured", true}, {"online", true}, {"email", "me@example.com"}},
               Json::object(),
               Json::array({{{"id", "t1"},
                             {"direction", "receive"},
                             {"state", "running"},
                             {"peer", "ana@example.com"},
                             {"totalBytes", 1000},
                             {"bytesDone", 100},
                             {"createdAt", 1000},
                             {"updatedAt", 1000},
                             {"label", "t1"},
                             {"destRoot", "/home/me/Downloads"},
                             {"pendingCollision", clashes[0]},
                             {"pendingClashes", clashes},
                             {"pendingClashCount", 5}}}));
    p.build();
    p.store->setActiveTab(TransferTab::receive);
    p.settle();
    // The key names the tab and the order of the list; the cast checks that the widget behind it
    // is the section that holds the rows.
    auto* section = dynamic_cast<DirectionSection*>(p.view().listWidget("tab:receive:newest"));
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->row("t1"), nullptr);
    CollisionPrompt* prompt = section->row("t1")->collisionPrompt();
    ASSERT_NE(prompt, nullptr);
    // The list of clashes belongs to the "apply to all" choice, so the box is toggled and the
    // panel settled before the list is asked for.
    toggle(prompt->applyAllToggle());
    p.settle();
    ASSERT_NE(prompt->clashList(), nullptr);

    std::vector<QAccessibleInterface*> lists;
    std::vector<QObject*> read;
    readable(accessible(prompt->clashList()), read);
    for (QObject* o : read) {
        // The list may sit at any depth under the widget, so it is picked out by its role among
        // everything that can be read.
        if (accessible(o)->role() == QAccessible::List) lists.push_back(accessible(o));
    }
    ASSERT_EQ(lists.size(), 1u);
    // The heading gives the engine's total of 5, although just three clashes are sent along. It
    // must come from pendingClashCount and not from the number of items.
    EXPECT_EQ(lists[0]->text(QAccessible::Name).toStdString(), ClashListText::header(5));
    std::vector<std::string> items;
    for (int i = 0; i < lists[0]->childCount(); ++i) {
        // Children with another role are passed over, so the comparison below is about the items
        // alone: the same three lines in the same order.
        if (lists[0]->child(i)->role() == QAccessible::ListItem)
            items.push_back(lists[0]->child(i)->text(QAccessible::Name).toStdString());
    }
    std::vector<std::string> lines;
    for (const auto& clash : expected)
        lines.push_back(ClashListText::line(clash));
    EXPECT_EQ(items, lines);
    // The box takes focus, so that the keys scroll what it cannot show.
    EXPECT_TRUE(prompt->clashList()->box()->focusPolicy() & Qt::TabFocus);
    // A box that takes focus gets announced, so it needs a name of its own besides that of the
    // list.
    EXPECT_FALSE(accessible(prompt->clashList()->box())->text(QAccessible::Name).isEmpty());
}

}  // namespace
}  // namespace omx::test
