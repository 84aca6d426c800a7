// pixaro draw, elliptic figures: the box and radial points that arcs, pies and filled
// ellipses give the platform, made the same way for all three.
#pragma once

#include "state.h"

namespace pixaro {

struct EllipticBox {
    int32_t left, top, right, bottom;  // surface coordinates, right and bottom exclusive
    gdi::POINT start;                  // radial points: the directions of the two angles
    gdi::POINT end;
};

// The box around the centre (viewport-relative) with the radii corrected by the aspect
// ratio, and the radial points of the angles (whole degrees counter-clockwise from +x)
// on the uncorrected radii, each rounded to the nearest integer, halves to even.
EllipticBox elliptic_box(int16_t x, int16_t y, uint16_t start_angle, uint16_t end_angle,
                         uint16_t x_radius, uint16_t y_radius);

}  // namespace pixaro
