// Which of three real roots an enclosure holds, from the sign of a*p' and
// the side of the inflection point -b/(3a).
#include "rounding/RootIndex.h"

#include <cmath>
#include <limits>

#include "arith/CompensatedHorner.h"
#include "arith/DoubleBits.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

// The sign of 3a x + b at x = y 2^e, from the entered a and b, each term as
// a significand and a power of two: 0 where it cannot be told.
int Side_Of_Inflection(const Cubic& entered, double y, int e)
{
    const int ea = Binary_Exponent(entered.a), ey = Binary_Exponent(y);
    // 3 |a x| in [3, 12) * 2^ax, rounded twice.
    const double ax = 3 * Times_Power_Of_Two(entered.a, -ea) * Times_Power_Of_Two(y, -ey);
    const int e_ax = ea + ey + e;
    const int sign_ax = ax > 0 ? 1 : -1;
    if (entered.b == 0) return sign_ax;
    const int eb = Binary_Exponent(entered.b);
    const double b = Times_Power_Of_Two(entered.b, -eb);  // in [1, 2)
    if (e_ax - eb > 4) return sign_ax;
    if (eb - e_ax > 4) return b > 0 ? 1 : -1;
    const double shifted = Times_Power_Of_Two(ax, e_ax - eb);
    const double sum = shifted + b;
    if (!(std::fabs(sum) > 4 * u * (std::fabs(shifted) + std::fabs(b)))) return 0;
    return sum > 0 ? 1 : -1;
}

}  // namespace

// With three real roots a*p' < 0 only between the critical points, around
// the middle root, and the outer two lie either side of the inflection
// point -b/(3a), which the enclosure cannot contain, p' keeping the sign of
// slope over it. -1 where the side cannot be told.
int Index_Of_Root(const Scaled_Cubic& s, double y, double slope)
{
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
