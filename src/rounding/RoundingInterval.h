// Whether an enclosure of a root lies between the two half-way points around
// one double: the double nearest every point of it, or of its square root.
#ifndef ROUNDING_INTERVAL_H
#define ROUNDING_INTERVAL_H

#include <cmath>
#include <limits>

#include "arith/DoubleBits.h"

// The double nearest center + rest + t for every |t| <= radius, if there is
// one, in any range: center is the candidate, rest the exact remainder of
// the sum that rounded to it, all in the scaled variable; the result is in
// x = 2^e y. Doubles beyond the range round to the infinity of their sign,
// below it the gaps are 2^-1074 wide, and a zero takes the sign of the
// root.
bool Nearest_Within_Any(double center, double rest, double radius, int e, double* result);

// Nearest_Within_Any, inline where center and the result are normal (most
// proofs): center is the candidate, where rest and the radius stay within
// the half gaps around it.
inline bool Nearest_Within(double center, double rest, double radius, int e, double* result)
{
    const double scaled = Times_Power_Of_Two(center, e);
    const double magnitude = std::fabs(scaled);
    if (!(std::fabs(center) >= 0x1p-900 && std::fabs(center) <= 0x1p900 &&
          magnitude > std::numeric_limits<double>::min() && magnitude < 0x1p1023)) {
        return Nearest_Within_Any(center, rest, radius, e, result);
    }
    double below, above;
    Half_Gaps(center, &below, &above);
    constexpr double slack = 1 - std::numeric_limits<double>::epsilon() * 4;
    if (!(radius < (above - rest) * slack && radius < (below + rest) * slack)) return false;
    *result = scaled;
    return true;
}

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
