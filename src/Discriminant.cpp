// The sign of a cubic's discriminant: each term as a significand and a
// binary exponent, so that coefficients from 2^-1074 to 2^1024 neither
// overflow nor underflow, summed with a bound on the rounding error; exact
// dyadic arithmetic where the bound cannot decide.
#include "Discriminant.h"

#include <cmath>
#include <limits>

#include "ErrorFree.h"
#include "FallbackCounts.h"

namespace {

// x = significand * 2^exponent, 1 <= |significand| < 2 (or 0).
struct Split_Double {
    double significand;
    int exponent;
};

Split_Double Split(double x)
{
    if (x == 0) return {0, 0};
    const int e = Exponent_Of(x);
    return {Times_Power_Of_Two(x, -e), e};
}

struct Term {
    double significand;  // below 27 * 2^4 in magnitude
    int exponent;
};

// Each term's significand is a product of four significands and a
// constant, rounded four times: relative error at most 4u/(1 - 4u). Terms
// more than 2^1000 below the largest are dropped into the bound; the sum of
// the rest, five terms rounded four times, adds 4u/(1 - 4u) of the sum of
// their magnitudes. 16u covers both with room to spare.
int Filtered_Sign(double a, double b, double c, double d, bool* decided)
{
    constexpr double u = std::numeric_limits<double>::epsilon() / 2;
    const Split_Double A = Split(a), B = Split(b), C = Split(c), D = Split(d);
    const double ma = A.significand, mb = B.significand, mc = C.significand, md = D.significand;
    const Term terms[] = {
        {((18 * ma) * mb) * (mc * md), A.exponent + B.exponent + C.exponent + D.exponent},
        {((-4 * mb) * mb) * (mb * md), 3 * B.exponent + D.exponent},
        {(mb * mb) * (mc * mc), 2 * B.exponent + 2 * C.exponent},
        {((-4 * ma) * mc) * (mc * mc), A.exponent + 3 * C.exponent},
        {((-27 * ma) * ma) * (md * md), 2 * A.exponent + 2 * D.exponent},
    };
    int top = std::numeric_limits<int>::min();
    for (const Term& t : terms) {
        if (t.significand != 0 && t.exponent > top) top = t.exponent;
    }
    if (top == std::numeric_limits<int>::min()) {
        *decided = true;
        return 0;
    }
    double sum = 0, magnitude = 0, dropped = 0;
    for (const Term& t : terms) {
        if (t.significand == 0) continue;
        if (t.exponent - top < -1000) {
            dropped += 0x1p-991;  // 432 * 2^-1000 < 2^-991
            continue;
        }
        const double scaled = t.significand * Power_Of_Two(t.exponent - top);
        sum += scaled;
        magnitude += std::fabs(scaled);
    }
    const double bound = 16 * u * magnitude + dropped;
    *decided = std::fabs(sum) > bound;
    return (sum > 0) - (sum < 0);
}

}  // namespace

Dyadic Exact_Discriminant(const Dyadic& a, const Dyadic& b, const Dyadic& c, const Dyadic& d)
{
    const Dyadic bb = b * b, cc = c * c, ad = a * d;
    return Dyadic(18) * ad * b * c - Dyadic(4) * bb * b * d + bb * cc - Dyadic(4) * a * cc * c - Dyadic(27) * ad * ad;
}

int Discriminant_Sign(double a, double b, double c, double d)
{
    bool decided;
    const int sign = Filtered_Sign(a, b, c, d, &decided);
    if (decided) return sign;
    CUBIC_COUNT_FALLBACK(discriminants);
    return Exact_Discriminant(Dyadic(a), Dyadic(b), Dyadic(c), Dyadic(d)).Sign();
}
