/*
 * Plain value types for positions and areas, with edges derived from origin and size.
 */
#pragma once

#include <algorithm>

namespace omx {

// Logical points, origin top-left, y growing downwards.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    // {0,0,10,10} with {6,4,10,10} gives {6,4,4,6}. Rectangles that only touch or lie apart give
    // the all-zero Rect, not one placed at the shared edge.
    Rect intersected(const Rect& other) const {
        const double left = std::max(minX(), other.minX());
        const double top = std::max(minY(), other.minY());
        const double right = std::min(maxX(), other.maxX());
        const double bottom = std::min(maxY(), other.maxY());
        if (right <= left || bottom <= top) return Rect{};
        return Rect{left, top, right - left, bottom - top};
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace omx
