// Whether an enclosure of a root lies between the two half-way points around
// one double: the double nearest every point of it, or of its square root.
#ifndef ROUNDING_INTERVAL_H
#define ROUNDING_INTERVAL_H

#include <cmath>

#include "arith/DoubleBits.h"

// The double nearest center + rest + t for every |t| <= radius, if there is
// one: center is the candidate, rest the exact remainder of the sum that
// rounded to it, all in the scaled variable; the result is in x = 2^e y.
// Doubles beyond the range round to the infinity of their sign, below it
// the gaps are 2^-1074 wide, and a zero takes the sign of the root.
bool Nearest_Within(double center, double rest, double radius, int e, double* result);

// The same for the square root of every center + rest + t.
bool Nearest_Square_Root_Within(double center, double rest, double radius, int e, double* result);

// Whether an enclosure of this radius about center pins the root down to a
// few thousand doubles: as close as floating point can come where it
// cannot tell the nearest.
inline bool Pinned(double center, double radius)
{
    if (!(std::fabs(center) >= 0x1p-900 && std::fabs(center) <= 0x1p900)) return false;
    double below, above;
    Half_Gaps(center, &below, &above);
    return radius < 0x1p12 * std::fmin(below, above);
}

#endif
