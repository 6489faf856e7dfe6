#pragma once

#include <string>

#include "platform/Geometry.h"

namespace omx {

// The padlock's two shapes on a 24-unit grid, placed in a square of a given side.
struct PadlockShape {
    Rect body;
    double bodyRadius = 0;
    // The shackle, an open stroked path: a line from start to legTop, a half circle over the
    // top ending at arcEnd, and a line from there to end.
    Point start;
    Point legTop;
    Point arcCenter;
    double arcRadius = 0;
    // Angles in degrees, counter-clockwise as seen on screen, 0 at three o'clock.
    double arcStartDegrees = 0;
    double arcSweepDegrees = 0;
    Point arcEnd;
    Point end;
    double lineWidth = 0;

    // The highest point the shackle's centre line reaches.
    double shackleTop() const { return arcCenter.y - arcRadius; }
};

PadlockShape padlockShape(bool open, Point origin, double size);

// "Locked" or "Unlocked".
std::string padlockLabel(bool open);

}  // namespace omx
