#pragma once

#include <QAccessible>
#include <functional>

class QWidget;

namespace omx {

// What assistive tools are told about a widget beyond what Qt works out from its class. Mark a
// widget in its constructor, before anything asks for its accessible interface.
namespace AccessibleMarks {

// The widget is read with this role (a list and its items, a group, a page tab).
void setRole(QWidget* widget, QAccessible::Role role);
// An on/off state that is not the button's own check state: read as "selected" for a page tab,
// as "checked" for anything else.
void setOn(QWidget* widget, bool on);
// A press through the accessibility tree does what a click does here.
void setPress(QWidget* widget, std::function<void()> press);

}  // namespace AccessibleMarks

}  // namespace omx
