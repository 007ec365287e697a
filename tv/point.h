#pragma once

#include <ostream>

// A position or a size on the screen, in cells; x counts columns, y rows, both from 0.
struct TPoint {
    int x = 0;
    int y = 0;

    TPoint& operator+=(const TPoint& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    TPoint& operator-=(const TPoint& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    friend TPoint operator+(TPoint a, const TPoint& b) { return a += b; }
    friend TPoint operator-(TPoint a, const TPoint& b) { return a -= b; }
    friend bool operator==(const TPoint&, const TPoint&) = default;
    // As (x, y), for messages and test failures.
    friend std::ostream& operator<<(std::ostream& os, const TPoint& p) {
        return os << "(" << p.x << ", " << p.y << ")";
    }
};
