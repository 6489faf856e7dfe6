#pragma once

#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "kit/qt/ViewStyle.h"

class QWidget;

namespace omx::test {

// The fonts widget tests draw with, the same on every machine (fonts-dejavu-core).
FontFamilies pinnedFonts();

// Loads the pinned fonts into the application and makes them its font; after QApplication.
void usePinnedFonts();

// Shows widget offscreen, lays it out and renders it.
QImage render(QWidget* widget);

// Renders the widget's own painting on a transparent image, without the window background.
QImage renderOwnPainting(QWidget* widget);

// Shows widget's window and waits until it is active, so that focus can be given.
bool activate(QWidget* widget);

// Every shown widget under window (popups and pickers it opened included) whose geometry, taken
// from the widget itself, runs past the right edge of window, or of the scroll area's viewport
// it sits in; each named by class, object name and how far it reaches.
std::vector<std::string> pastRightEdge(QWidget* window);

// Runs the work the event loop has for widgets now: layouts, deferred deletes.
void settle();

}  // namespace omx::test
