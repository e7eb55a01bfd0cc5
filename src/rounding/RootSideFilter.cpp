// Signs at a midpoint m = x + h between two doubles, in the cubic scaled
// around x, where y0 = x 2^-e and eta = h 2^-e are exact: by Taylor's
// expansion about y0,
//     p(y0 + eta)  = p(y0) + p'(y0) eta + (3a y0 + b) eta^2 + a eta^3,
//     p'(y0 + eta) = p'(y0) + (6a y0 + 2b) eta + 3a eta^2,
// p(y0) and p'(y0) by the compensated Horner scheme with its bound (p'
// too, as p' nearly vanishes all along a cluster of three roots), the terms
// in eta^2 and eta^3 (2^-106 of the cubic's terms) bounded rather than
// computed.
#include "rounding/RootSideFilter.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "arith/CompensatedHorner.h"
#include "arith/DoubleBits.h"
#include "arith/ErrorFree.h"
#include "rounding/NearestDouble.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

// The sign of value where its bound tells it, else undecided.
int Sign_Within(double value, double bound)
{
    if (!(std::fabs(value) > bound * (1 + 8 * u))) return side_undecided;
    return value > 0 ? 1 : -1;
}

}  // namespace

Root_Side_Filter::Root_Side_Filter(const Cubic& entered1, int discriminant_sign1)
    : last{side_undecided, side_undecided, side_undecided}, entered(entered1), discriminant_sign(discriminant_sign1)
{
}

Root_Side_Filter::Signs Root_Side_Filter::Signs_At(double x)
{
    const Signs none{side_undecided, side_undecided, side_undecided};
    if (!(std::fabs(x) >= 0x1p-969 && std::fabs(x) < DBL_MAX)) return none;
    const int e = Binary_Exponent(x);
    if (!have_scaled || scaled.e != e) {
        scaled = Scaled_Around(entered, e);
        have_scaled = true;
    }
    double below, above;
    Half_Gaps(x, &below, &above);
    const Cubic& p = scaled.p;
    const double y = Times_Power_Of_Two(x, -e), eta = Times_Power_Of_Two(above, -e);
    const double ay = std::fabs(y), aa = std::fabs(p.a), ab = std::fabs(p.b);

    const Evaluation at_y = Evaluate(scaled, y);
    // p' = 3a y^2 + 2b y + c, its leading coefficient 3a exact as a
    // double-double.
    const Double_Double three_a = Exact_Product(3.0, p.a);
    const Evaluation slope_at_y = Evaluate(Cubic{0, three_a.hi, 2 * p.b, p.c}, Cubic{0, three_a.lo, 0, 0}, y);
    const double slope = slope_at_y.value, slope_error = slope_at_y.bound + scaled.lost;
    // eta is a power of two: slope * eta is exact unless it falls below the
    // normal range, which the allowance covers.
    const double value = at_y.value + slope * eta;
    const double value_bound = at_y.bound + slope_error * eta + ((3 * aa * ay + ab) + aa * eta) * eta * eta +
                               u * std::fabs(value) + underflow_allowance;

    const double curvature = 6 * p.a * y + 2 * p.b;
    const double slope_at_m = slope + curvature * eta;
    const double slope_at_m_bound = slope_error + 2 * u * (6 * aa * ay + 2 * ab) * eta + 3 * aa * eta * eta +
                                    u * std::fabs(slope_at_m) + underflow_allowance;

    const double inflection = 3 * p.a * y + p.b;
    const double inflection_bound = 3 * u * (3 * aa * ay + ab) + 3 * aa * eta + underflow_allowance;

    // The scaled cubic is the entered one times a positive power of two;
    // its a may have underflowed to zero, so a's sign is the entered one's.
    const int sign_a = scaled.sign_a;
    auto signed_by_a = [&](int sign) { return sign == side_undecided ? sign : sign_a * sign; };
    return {signed_by_a(Sign_Within(value, value_bound)), signed_by_a(Sign_Within(slope_at_m, slope_at_m_bound)),
            signed_by_a(Sign_Within(inflection, inflection_bound))};
}

// The same case analysis as the exact comparison's (Exact_Cubic::Root_Side):
// a sign the bounds left undecided leaves the side undecided only where the
// answer depends on it.
int Root_Side_Filter::Side(int k, double x)
{
    const Signs s = last = Signs_At(x);
    if (discriminant_sign < 0) return s.value == side_undecided ? side_undecided : -s.value;
    if (s.slope == side_undecided) return side_undecided;
    const bool outer = s.slope > 0;
    if (outer && s.inflection == side_undecided) return side_undecided;
    const bool left_of_c1 = outer && s.inflection < 0, right_of_c2 = outer && s.inflection > 0;
    const int value = s.value == side_undecided ? side_undecided : -s.value;
    switch (k) {
    case 0:
        return left_of_c1 ? value : -1;
    case 2:
        return right_of_c2 ? value : 1;
    default:
        return left_of_c1 ? 1 : right_of_c2 ? -1 : (s.value == side_undecided ? side_undecided : s.value);
    }
}
