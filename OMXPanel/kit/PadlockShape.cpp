/*
 * Scales fixed grid coordinates into the padlock's body and shackle, so a size of 48 makes each
 * grid unit 2 long.
 */
#include "kit/PadlockShape.h"

namespace omx {

PadlockShape padlockShape(bool open, Point origin, double size) {
    const double u = size / 24;
    const auto at = [&](double x, double y) { return Point{origin.x + x * u, origin.y + y * u}; };
    PadlockShape shape;
    shape.body = Rect{origin.x + 3.5 * u, origin.y + 10 * u, 17 * u, 12.5 * u};
    shape.bodyRadius = 2.6 * u;
    shape.arcRadius = 4.5 * u;
    shape.lineWidth = 0.11 * size;
    if (open) {
        // Lifted by a unit; the left leg stops above the body.
        shape.start = at(16.5, 10.5);
        // The open path runs from the right leg counter-clockwise to the left; the closed one runs
        // the other way, hence its negative sweep. Arc ends must stay 4.5 units either side of the
        // centre, matching arcRadius: 12 ± 4.5 gives 7.5 and 16.5.
        shape.legTop = at(16.5, 6);
        shape.arcCenter = at(12, 6);
        shape.arcStartDegrees = 0;
        shape.arcSweepDegrees = 180;
        shape.arcEnd = at(7.5, 6);
        shape.end = at(7.5, 7);
    } else {
        shape.start = at(7.5, 10.5);
        shape.legTop = at(7.5, 7);
        shape.arcCenter = at(12, 7);
        shape.arcStartDegrees = 180;
        shape.arcSweepDegrees = -180;
        shape.arcEnd = at(16.5, 7);
        shape.end = at(16.5, 10.5);
    }
    return shape;
}

std::string padlockLabel(bool open) {
    return open ? "Unlocked" : "Locked";
}

}  // namespace omx
