#pragma once

#include "tv/point.h"

#include <algorithm>
#include <ostream>

// A half-open rectangle: a is the top-left cell, b the cell just past the bottom-right one.
class TRect {
public:
    TPoint a;
    TPoint b;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint topLeft, TPoint bottomRight) : a(topLeft), b(bottomRight) {}

    TRect& move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    TRect& grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // The common part; an empty rectangle when they do not overlap.
    TRect& intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        return *this;
    }
    // The smallest rectangle that holds both.
    TRect& unite(const TRect& r) {
        a.x = std::min(a.x, r.a.x);
        a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x);
        b.y = std::max(b.y, r.b.y);
        return *this;
    }
    bool contains(const TPoint& p) const {
        return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y;
    }
    bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    TPoint size() const { return b - a; }

    friend bool operator==(const TRect&, const TRect&) = default;
    // As (ax, ay, bx, by), for messages and test failures.
    friend std::ostream& operator<<(std::ostream& os, const TRect& r) {
        return os << "(" << r.a.x << ", " << r.a.y << ", " << r.b.x << ", " << r.b.y << ")";
    }
};
