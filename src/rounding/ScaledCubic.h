// A cubic with double coefficients scaled by powers of two to a root's size,
// in the variable y = x / 2^e, with a bound on what the scaling lost to
// underflow; and the cubics whose coefficients lie beyond the double range.
#ifndef SCALED_CUBIC_H
#define SCALED_CUBIC_H

#include <limits>

#include "arith/CompensatedHorner.h"
#include "arith/Cubic.h"
#include "arith/DoubleBits.h"
#include "arith/ErrorFree.h"

// The entered cubic in the variable y = x / 2^e, its coefficients multiplied
// by one more power of two: p(x) = 2^t (a y^3 + b y^2 + c y + d). Scaling is
// exact unless a coefficient falls below the normal range; lost bounds what
// such roundings change in the cubic and its slope for |y| <= 4. sign_a is
// that of the entered a, which may have underflowed to zero. A cubic whose
// coefficients are double-doubles carries their low parts, each at most
// 2^-53 of its high part.
struct Scaled_Cubic {
    Cubic p;
    int e;
    int sign_a;
    double lost;
    Cubic low{0, 0, 0, 0};
    // The entered cubic, whose a and b place the inflection point where the
    // scaled ones may have underflowed.
    Cubic entered{0, 0, 0, 0};
    // At most the least nonzero |coefficient| among p and low, where the
    // scaling that made them kept it; infinity where unknown.
    double smallest = std::numeric_limits<double>::infinity();
};

// Scaled so that y is near 1 where x is near 2^e, the largest term of p
// there near 1.
Scaled_Cubic Scaled_Around(const Cubic& entered, int e);

// A scaling already made: scaled is the entered cubic in y = x / 2^e, each
// coefficient times the same power of two.
Scaled_Cubic With_Scaling(const Cubic& entered, const Cubic& scaled, int e);

// The largest coefficient of a scaled cubic is near 1, so that for
// |y| >= 2^-64 (a root smaller is proven in a scaling of its own)
// sum |coef| |y|^k, and with it the rounding bound, is at least about
// 2^-192 u^2: coefficients under this change p by far less, and the proofs
// leave them out (Without_Terms_Below).
constexpr double negligible_term = 0x1p-400;

// With_Scaling where the scaling lost nothing and 2^smallest_exponent is at
// most the least nonzero |coefficient| of scaled.
inline Scaled_Cubic With_Exact_Scaling(const Cubic& entered, const Cubic& scaled, int e, int smallest_exponent)
{
    const double smallest = smallest_exponent >= -1022 ? Times_Power_Of_Two(1.0, smallest_exponent) : 0.0;
    return {scaled, e, entered.a > 0 ? 1 : -1, 0, {0, 0, 0, 0}, entered, smallest};
}

// The same cubic with every coefficient under threshold taken as zero, and
// lost grown by what that changes in p and p' for |y| <= 4.
Scaled_Cubic Without_Terms_Below(const Scaled_Cubic& s, double threshold);

inline bool Has_Terms_Below(const Scaled_Cubic& s, double threshold)
{
    return s.smallest < threshold;
}

// p(y) and p(z) with their bounds, which also cover what the coefficients
// lost to underflow in the scaling.
inline Evaluation Evaluate(const Scaled_Cubic& s, double y)
{
    const Evaluation e = Evaluate(s.p, s.low, y);
    return {e.value, e.bound + s.lost};
}

inline Complex_Evaluation Evaluate(const Scaled_Cubic& s, Complex z)
{
    const Complex_Evaluation e = Evaluate(s.p, z);
    return {e.value, e.bound + s.lost};
}

// Coefficients beyond the double range: each a sum of up to two terms, a
// double-double significand times 2^e (a zero significand for none), within
// error 2^e of its exact value.
struct Wide_Term {
    Double_Double s;
    int e;
    double error;
};

struct Wide_Cubic {
    Wide_Term term[4][2];  // a, b, c, d
};

// That cubic in the variable y = x / 2^j, normalized and bounded as
// Scaled_Around does (for |y| <= 4), with the entered cubic alongside.
Scaled_Cubic Scaled_Wide_Cubic(const Wide_Cubic& c, int j, const Cubic& entered);

#endif
