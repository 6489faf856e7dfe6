/*
 * Keeps accessibility overrides on the widget itself, as two dynamic properties and a named child
 * object, and serves them to assistive tools through a custom accessible interface. A setter
 * writes its mark first and then has marked() install the factory and discard an interface of
 * another class that Qt already holds. The next query reaches factory(), which builds a
 * MarkedWidget only for a widget that carries a mark. MarkedWidget stores no copy of the marks but
 * reads them at each call, so a later change needs no new interface.
 */
#include "kit/qt/AccessibleMarks.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace omx {
namespace {

// An unset property reads as an invalid QVariant, which tells "never marked" apart from a state of
// false.
constexpr const char* kRole = "omxAccessibleRole";
constexpr const char* kOn = "omxAccessibleOn";
constexpr const char* kPressName = "omxAccessiblePress";

// Holds a widget's press action as one of its children.
class PressHolder final : public QObject {
public:
    // The widget is the QObject parent, so the holder and whatever the function captured are
    // destroyed with it. The object name is what pressOf() searches for.
    PressHolder(QWidget* widget, std::function<void()> press)
        : QObject(widget), press_(std::move(press)) {
        setObjectName(QString::fromLatin1(kPressName));
    }
    void run() const {
        if (press_) press_();
    }

private:
    std::function<void()> press_;
};

// Searches direct children only, so a press set on a nested widget is not taken for its parent's.
// PressHolder has no Q_OBJECT, hence the search by name followed by a dynamic_cast.
PressHolder* pressOf(QObject* widget) {
    return dynamic_cast<PressHolder*>(
        widget->findChild<QObject*>(QString::fromLatin1(kPressName), Qt::FindDirectChildrenOnly));
}

class MarkedWidget final : public QAccessibleWidget {
public:
    explicit MarkedWidget(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override {
        const QVariant role = widget()->property(kRole);
        // An explicit role wins over the widget's class: a button marked PageTab reads as a page
        // tab, which also changes how state() reports its on mark.
        if (role.isValid()) return static_cast<QAccessible::Role>(role.toInt());
        if (qobject_cast<QAbstractButton*>(widget())) return QAccessible::Button;
        if (qobject_cast<QLabel*>(widget())) return QAccessible::StaticText;
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) {
            if (auto* button = qobject_cast<QAbstractButton*>(widget())) text = button->text();
            if (auto* label = qobject_cast<QLabel*>(widget())) text = label->text();
        }
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QVariant on = widget()->property(kOn);
        if (on.isValid()) {
            if (role() == QAccessible::PageTab) {
                state.selectable = true;
                state.selected = on.toBool();
            } else {
                state.checkable = true;
                state.checked = on.toBool();
            }
        }
        // Runs after the mark, so on a checkable button isChecked() overwrites a checked flag
        // taken from kOn.
        if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
            state.pressed = button->isDown();
            if (button->isCheckable()) {
                state.checkable = true;
                state.checked = button->isChecked();
            }
        }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        // A disabled widget leaves the press to the base class, so neither the stored action nor
        // click() runs here.
        if (action != pressAction() || !pressable() || !widget()->isEnabled()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The stored action comes before click(): a button with both runs only the stored one.
        if (PressHolder* holder = pressOf(widget())) {
            holder->run();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
            button->click();
        }
    }

private:
    bool pressable() const { return pressOf(widget()) || qobject_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // Null lets Qt fall back to its usual interface for widgets without a mark.
    if (!widget->property(kRole).isValid() && !widget->property(kOn).isValid() && !pressOf(widget))
        return nullptr;
    return new MarkedWidget(widget);
}

// Installs the factory once, and drops an interface Qt already made for the widget (a widget's
// constructor can make one) so that the next one is ours.
void marked(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
    // With nothing made yet, this query already builds a MarkedWidget, because the mark was
    // written before the call; that one is kept.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face && !dynamic_cast<MarkedWidget*>(face))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

}  // namespace

void AccessibleMarks::setRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRole, static_cast<int>(role));
    marked(widget);
}

void AccessibleMarks::setOn(QWidget* widget, bool on) {
    const QVariant was = widget->property(kOn);
    widget->setProperty(kOn, on);
    if (!was.isValid()) marked(widget);
    // The first mark is announced even when it is false, later ones only on a change: true, true,
    // false sends two events.
    if (was.isValid() && was.toBool() == on) return;
    // These flags say which states changed, not their new values. Both are set because the role
    // decides which of the two state() reports.
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void AccessibleMarks::setPress(QWidget* widget, std::function<void()> press) {
    // The old holder goes first, so that pressOf() finds one holder at most. An empty function
    // still leaves a holder: the widget stays pressable, but the press does nothing.
    delete pressOf(widget);
    new PressHolder(widget, std::move(press));
    marked(widget);
}

}  // namespace omx
