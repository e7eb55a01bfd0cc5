// The side of the inflection point -b/(3a) on which a point lies, from the
// entered a and b where the scaled ones may have underflowed.
#include "rounding/RootIndex.h"

#include <cmath>
#include <limits>

#include "arith/DoubleBits.h"

int Side_Of_Inflection(const Cubic& entered, double y, int e)
{
    constexpr double u = std::numeric_limits<double>::epsilon() / 2;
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

