// Points and rectangles in character cells. A rectangle runs from its
// top-left corner `a` (inside) to its bottom-right corner `b` (just outside),
// so TRect(0,0,80,25) covers an 80 x 25 screen and its width is b.x - a.x.
#pragma once

namespace tui {

struct TPoint {
    int x = 0;
    int y = 0;

    TPoint& operator+=(const TPoint& d) { x += d.x; y += d.y; return *this; }
    TPoint& operator-=(const TPoint& d) { x -= d.x; y -= d.y; return *this; }
    friend TPoint operator+(TPoint p, const TPoint& d) { return p += d; }
    friend TPoint operator-(TPoint p, const TPoint& d) { return p -= d; }
    friend bool operator==(const TPoint& p, const TPoint& q) { return p.x == q.x && p.y == q.y; }
    friend bool operator!=(const TPoint& p, const TPoint& q) { return !(p == q); }
};

class TRect {
public:
    TPoint a, b;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    // Moves both corners by (dx, dy).
    TRect& move(int dx, int dy) { a.x += dx; a.y += dy; b.x += dx; b.y += dy; return *this; }
    // Moves the corners outwards by (dx, dy); negative values shrink.
    TRect& grow(int dx, int dy) { a.x -= dx; a.y -= dy; b.x += dx; b.y += dy; return *this; }
    // Shrinks to the overlap with r (empty when they do not overlap).
    TRect& intersect(const TRect& r) {
        a.x = a.x > r.a.x ? a.x : r.a.x;
        a.y = a.y > r.a.y ? a.y : r.a.y;
        b.x = b.x < r.b.x ? b.x : r.b.x;
        b.y = b.y < r.b.y ? b.y : r.b.y;
        return *this;
    }
    // Grows to the smallest rectangle holding both.
    TRect& Union(const TRect& r) {
        a.x = a.x < r.a.x ? a.x : r.a.x;
        a.y = a.y < r.a.y ? a.y : r.a.y;
        b.x = b.x > r.b.x ? b.x : r.b.x;
        b.y = b.y > r.b.y ? b.y : r.b.y;
        return *this;
    }
    bool contains(const TPoint& p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }

    friend bool operator==(const TRect& r, const TRect& s) { return r.a == s.a && r.b == s.b; }
    friend bool operator!=(const TRect& r, const TRect& s) { return !(r == s); }
};

}  // namespace tui
