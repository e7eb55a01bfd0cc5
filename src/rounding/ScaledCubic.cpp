// Cubics scaled by powers of two to a root's size, with bounds on what the
// scaling lost to underflow.
#include "rounding/ScaledCubic.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "arith/DoubleDouble.h"
#include "arith/PowerOfTwoScaling.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

// What coefficients rounded below the normal range (by at most 2^-1075
// each) change in p or p' for |y| <= 4, 2^-1068 each, taken as 2^-1000: a
// normal number, so that the bounds it enters keep out of subnormal
// arithmetic. A coefficient entered as zero stays exactly zero.
double Lost_To_Underflow(const Cubic& scaled, const Cubic& entered)
{
    const double s[] = {scaled.a, scaled.b, scaled.c, scaled.d};
    const double e[] = {entered.a, entered.b, entered.c, entered.d};
    double lost = 0;
    for (int k = 0; k < 4; ++k) {
        if (e[k] != 0 && std::fabs(s[k]) < std::numeric_limits<double>::min()) lost += 0x1p-1000;
    }
    return lost;
}

double Smallest_Coefficient(const Cubic& p, const Cubic& low)
{
    double smallest = std::numeric_limits<double>::infinity();
    for (const double v : {p.a, p.b, p.c, p.d, low.a, low.b, low.c, low.d}) {
        const double m = std::fabs(v);
        smallest = m != 0 && m < smallest ? m : smallest;
    }
    return smallest;
}

}  // namespace

// A product or sum with a subnormal operand or result takes a microcode
// assist on x86 (a hundred cycles or more on some cores), and a proof
// evaluates each coefficient a dozen times, with error terms 2^-53 below its
// products. A coefficient v dropped changes p by at most 4^3 |v| and p' by
// 3 4^2 |v| for |y| <= 4, which lost takes instead, as 64 threshold (64 |v|
// itself may be subnormal).
Scaled_Cubic Without_Terms_Below(const Scaled_Cubic& s, double threshold)
{
    Scaled_Cubic t = s;
    for (double* v : {&t.p.a, &t.p.b, &t.p.c, &t.p.d, &t.low.a, &t.low.b, &t.low.c, &t.low.d}) {
        if (*v != 0 && std::fabs(*v) < threshold) {
            t.lost += 64 * threshold;
            *v = 0;
        }
    }
    t.smallest = std::numeric_limits<double>::infinity();
    return t;
}

Scaled_Cubic Scaled_Around(const Cubic& entered, int e)
{
    return With_Scaling(entered, Scaled(entered, e), e);
}

Scaled_Cubic With_Scaling(const Cubic& entered, const Cubic& scaled, int e)
{
    const Cubic none{0, 0, 0, 0};
    return {scaled, e, entered.a > 0 ? 1 : -1, Lost_To_Underflow(scaled, entered), none, entered,
            Smallest_Coefficient(scaled, none)};
}

// Normalized so that the largest term's exponent is 0 at m = 2^j: each term
// scaled exactly, a term below 2^-1000 dropped and bounded instead, so that
// no part or bound is subnormal (x86 takes each operation on one through
// microcode, and a proof evaluates each coefficient a dozen times); the sums
// within 3u^2/(1 - 4u) of their value, even where two terms cancel (as bc
// and ad do in a pair's real part far below its modulus), each term's own
// error scaled with it. lost bounds all of it for |n| <= 4, the coefficient
// of n^k weighing 4^k.
Scaled_Cubic Scaled_Wide_Cubic(const Wide_Cubic& c, int j, const Cubic& entered)
{
    constexpr double u2 = u * u;
    int top = std::numeric_limits<int>::min();
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 2; ++i) {
            const Wide_Term& x = c.term[k][i];
            if (x.s.hi != 0) top = std::max(top, Binary_Exponent(x.s.hi) + x.e + (3 - k) * j);
        }
    }
    Scaled_Cubic q{{0, 0, 0, 0}, j, 1, 0, {0, 0, 0, 0}, entered};
    double* high[4] = {&q.p.a, &q.p.b, &q.p.c, &q.p.d};
    double* low[4] = {&q.low.a, &q.low.b, &q.low.c, &q.low.d};
    for (int k = 0; k < 4; ++k) {
        Double_Double sum{0, 0};
        double error = 0;
        for (int i = 0; i < 2; ++i) {
            const Wide_Term& x = c.term[k][i];
            if (x.s.hi == 0) continue;
            const int shift = x.e + (3 - k) * j - top;
            const int exponent = Binary_Exponent(x.s.hi) + shift;
            if (exponent < -1000) {
                // |x.s| 2^shift < 2^-999 (1 + u).
                error += 0x1p-998 + Bound_Times_Power_Of_Two(x.error, shift);
                continue;
            }
            // The 2^-1000 covers what Scaled_Part drops or rounds of the low part.
            const Double_Double scaled = Scaled_Part(x.s, shift, exponent);
            error += Bound_Times_Power_Of_Two(x.error, shift) + 0x1p-1000;
            sum = Accurate_Sum(sum, scaled);
        }
        // 3u^2/(1 - 4u) |x + y| <= 4u^2 |sum.hi|.
        error += 4 * u2 * std::fabs(sum.hi);
        *high[k] = sum.hi;
        *low[k] = sum.lo;
        q.lost += 2 * error * (k == 0 ? 64 : k == 1 ? 16 : k == 2 ? 4 : 1);
    }
    q.smallest = Smallest_Coefficient(q.p, q.low);
    return q;
}
