// Which of a cubic's three real roots an enclosure holds: the sign of a*p'
// over it and the side of the inflection point.
#ifndef ROOT_INDEX_H
#define ROOT_INDEX_H

#include <cmath>
#include <limits>

#include "arith/CompensatedHorner.h"
#include "rounding/ScaledCubic.h"

// The sign of 3a x + b at x = y 2^e, from the entered a and b, each term as
// a significand and a power of two: 0 where it cannot be told.
int Side_Of_Inflection(const Cubic& entered, double y, int e);

// 0, 1 or 2 from the left for the root enclosed about y (scaled), where p'
// has the sign of slope over the enclosure: with three real roots a*p' < 0
// only between the critical points, around the middle root, and the outer
// two lie either side of the inflection point -b/(3a), which the enclosure
// cannot contain. -1 where the side cannot be told.
inline int Index_Of_Root(const Scaled_Cubic& s, double y, double slope)
{
    constexpr double u = std::numeric_limits<double>::epsilon() / 2;
    if ((slope < 0) != (s.sign_a < 0)) return 1;
    // In the scaled cubic where its a and b tell; from the entered ones
    // where they may have underflowed.
    const Cubic& p = s.p;
    const double inflection = 3 * p.a * y + p.b;
    const double bound = 4 * u * (3 * std::fabs(p.a) * std::fabs(y) + std::fabs(p.b)) + s.lost + underflow_allowance;
    const int side = std::fabs(inflection) > bound ? (inflection > 0 ? 1 : -1) : Side_Of_Inflection(s.entered, y, s.e);
    if (side == 0) return -1;
    return (side < 0) == (s.sign_a < 0) ? 2 : 0;
}

#endif
