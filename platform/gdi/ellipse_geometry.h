// platform/gdi ellipse geometry: what the arc outline and the filled elliptical figures
// (ellipses and pies) share. The frame of the ellipse inscribed in a box, the sweep of
// directions between two rays from its centre, the exact reach of the ellipse along a
// row, and stroking an arc's outline with a given painter. Only platform/gdi includes this.
//
// Geometry runs in doubled coordinates centred on the box, so that the centre of a box
// of even width or height lies on the grid: column x is X = 2x - (left + right - 1) and
// row y is Y = (top + bottom - 1) - 2y. Y points up, so counter-clockwise on the screen
// is counter-clockwise here. The doubled semi-axes are width - 1 and height - 1, which
// keeps the outline inside the box and touching all four of its sides.
#pragma once

#include <cstdint>

#include "gdi/stroke.h"

namespace platform::gdi {

// Boxes beyond this side are refused: the outline walk takes time in proportion to it.
inline constexpr int64_t MAX_BOX_SIDE = int64_t{1} << 22;

// ---- Directions ------------------------------------------------------------------
struct Vector {  // doubled offset from the centre, y up
    int64_t x = 0;
    int64_t y = 0;
};

inline Wide cross(Vector a, Vector b) {
    return Wide{a.x} * b.y - Wide{a.y} * b.x;
}
inline Wide dot(Vector a, Vector b) {
    return Wide{a.x} * b.x + Wide{a.y} * b.y;
}

// A radial point at the centre gives no direction; it is taken as pointing right.
inline Vector direction_of(Vector v) {
    return (v.x == 0 && v.y == 0) ? Vector{1, 0} : v;
}

// Whether v lies less than half a turn counter-clockwise from `from` (from itself
// included).
inline bool in_first_half_turn(Vector from, Vector v) {
    Wide turn = cross(from, v);
    return turn > 0 || (turn == 0 && dot(from, v) > 0);
}

// Whether v's counter-clockwise turn from `from`, in [0, 2 pi), is smaller than w's.
inline bool turns_less(Vector from, Vector v, Vector w) {
    bool v_first = in_first_half_turn(from, v);
    bool w_first = in_first_half_turn(from, w);
    if (v_first != w_first) return v_first;
    return cross(v, w) > 0;
}

// The directions swept counter-clockwise from a start ray to an end ray, both rays
// included; every direction when the rays coincide.
class Sweep {
  public:
    Sweep(Vector start, Vector end)
        : start_(direction_of(start)),
          end_(direction_of(end)),
          whole_(cross(start_, end_) == 0 && dot(start_, end_) > 0) {}

    Vector start() const { return start_; }
    Vector end() const { return end_; }
    bool whole() const { return whole_; }  // every direction
    bool contains(Vector v) const {
        if (whole_ || (v.x == 0 && v.y == 0)) return true;  // the centre of a tiny box
        return !turns_less(start_, end_, v);
    }

  private:
    Vector start_;
    Vector end_;
    bool whole_;
};

// ---- The box -----------------------------------------------------------------------
struct EllipseFrame {
    int64_t centre_x = 0;  // left + right - 1
    int64_t centre_y = 0;  // top + bottom - 1
    int64_t a = 0;         // doubled semi-axes: width - 1, height - 1
    int64_t b = 0;

    Vector offset(int64_t x, int64_t y) const { return Vector{2 * x - centre_x, centre_y - 2 * y}; }
    int64_t column(int64_t offset_x) const { return (offset_x + centre_x) / 2; }
    int64_t row(int64_t offset_y) const { return (centre_y - offset_y) / 2; }
};

inline EllipseFrame frame_of_box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return EllipseFrame{int64_t{left} + right - 1, int64_t{top} + bottom - 1,
                        int64_t{right} - left - 1, int64_t{bottom} - top - 1};
}

// ---- Reach along a row --------------------------------------------------------------
// The largest |X| with X^2 / a^2 + Y^2 / b^2 <= 1 on row Y (|Y| <= b, b > 0).
inline int64_t reach_within(int64_t a, int64_t b, int64_t y) {
    WideUnsigned bb = static_cast<WideUnsigned>(Wide{b} * b);
    WideUnsigned room = bb - static_cast<WideUnsigned>(Wide{y} * y);
    WideUnsigned aa = static_cast<WideUnsigned>(Wide{a} * a);
    return static_cast<int64_t>(isqrt(aa * room / bb));
}

// The largest |X| with X^2 / a^2 + Y^2 / b^2 < 1 on row Y (|Y| < b, a > 0, b > 0).
inline int64_t reach_strictly_within(int64_t a, int64_t b, int64_t y) {
    Wide bb = Wide{b} * b;
    Wide room = Wide{a} * a * (bb - Wide{y} * y);
    return static_cast<int64_t>(isqrt(static_cast<WideUnsigned>(ceil_div(room, bb) - 1)));
}

// ---- Outline -------------------------------------------------------------------------
// Strokes the part of the frame's ellipse that the sweep takes in with the pen shape:
// nothing for no pen.
void stroke_elliptic_arc(StrokePainter& painter, const PenShape& shape, const EllipseFrame& frame,
                         const Sweep& sweep);

}  // namespace platform::gdi
