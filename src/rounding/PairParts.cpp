// The pair's real part and imaginary part as real roots of their resolvent
// cubics, each proven from the estimate at hand or from the estimate of the
// cubic's last two terms.
#include "rounding/PairParts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arith/DoubleBits.h"
#include "arith/DoubleDouble.h"
#include "arith/ProductSum.h"
#include "rounding/Discriminant.h"
#include "rounding/VietaPair.h"

namespace {

// x * y as a double-double significand in [1, 2) and a power of two: exact,
// whatever the exponents, from the factors' significands.
struct Exact_Scaled_Product {
    Double_Double significand;
    int exponent;
};

Exact_Scaled_Product Scaled_Product(double x, double y)
{
    const int ex = Binary_Exponent(x), ey = Binary_Exponent(y);
    Double_Double p = Exact_Product(Times_Power_Of_Two(x, -ex), Times_Power_Of_Two(y, -ey));
    int e = ex + ey;
    // Twice at most: a product just below 4 may round up to it.
    while (std::fabs(p.hi) >= 2) {
        p = {p.hi / 2, p.lo / 2};
        ++e;
    }
    return {p, e};
}

Wide_Term Term_Of(double x, double y, int power)
{
    if (x == 0 || y == 0) return {{0, 0}, 0, 0};
    const Exact_Scaled_Product product = Scaled_Product(x, y);
    return {product.significand, product.exponent + power, 0};
}

// The terms of 4a^2, 4ab, b^2 + ac and (bc - ad)/2, exact.
Wide_Cubic Real_Part_Terms_Of(const Cubic& p)
{
    const Wide_Term none{{0, 0}, 0, 0};
    return {{{Term_Of(p.a, p.a, 2), none},
             {Term_Of(p.a, p.b, 2), none},
             {Term_Of(p.b, p.b, 0), Term_Of(p.a, p.c, 0)},
             {Term_Of(p.b, p.c, -1), Term_Of(-p.a, p.d, -1)}}};
}

// A coefficient's value to a few units in the last place, as a double
// times 2^*exponent: where u is far below the pair's modulus, -(bc - ad)/2
// over b^2 + ac estimates it, in or out of the double range.
double Rough_Coefficient(const Wide_Term terms[2], int* exponent)
{
    int top = std::numeric_limits<int>::min();
    for (int t = 0; t < 2; ++t) {
        if (terms[t].s.hi != 0) top = std::max(top, terms[t].e);
    }
    *exponent = top;
    // The low parts too: where the high parts cancel exactly (bc - ad with
    // ad = bc (1 + 2^-52)), they are all that is left.
    double high = 0, low = 0;
    for (int t = 0; t < 2; ++t) {
        if (terms[t].s.hi == 0) continue;
        high += Times_Power_Of_Two(terms[t].s.hi, terms[t].e - top);
        low += Times_Power_Of_Two(terms[t].s.lo, terms[t].e - top);
    }
    return high + low;
}

// An estimate of a root as y 2^j.
struct Wide_Estimate {
    double y;
    int j;
};

// Where the cubic's root is far smaller than the others, its last two
// terms estimate it, in or out of the double range.
bool Last_Two_Terms_Estimate(const Wide_Cubic& c, Wide_Estimate* estimate)
{
    int e0, e1;
    const double q0 = Rough_Coefficient(c.term[3], &e0), q1 = Rough_Coefficient(c.term[2], &e1);
    if (q0 == 0 || q1 == 0) return false;
    const double ratio = -q0 / q1;
    const int j = Binary_Exponent(ratio);
    *estimate = {Times_Power_Of_Two(ratio, -j), j + e0 - e1};
    return true;
}

// The first of the estimates that proves its root, by prove on the cubic
// scaled about it; the last one's best value where none does.
template <class Prove>
Proven_Real_Root Prove_From_Estimates(const Wide_Cubic& c, const Cubic& entered, const Wide_Estimate* estimates,
                                      int n, Proven_Real_Root result, Prove prove)
{
    for (int i = 0; i < n; ++i) {
        const int k = Binary_Exponent(estimates[i].y);
        const Proven_Real_Root r =
            prove(Scaled_Wide_Cubic(c, estimates[i].j + k, entered), Times_Power_Of_Two(estimates[i].y, -k));
        if (r.proven) return r;
        result.value = r.value;
    }
    return result;
}

// x y for |x.hi|, |y.hi| <= 4, |x.lo|, |y.lo| <= 2^-51 (double-doubles from
// significands in [1, 2)): x.hi y.hi exact (Exact_Product, below 16, its
// error at most 2^-48), the cross terms each below 2^-49 and rounded by
// 2^-102, their sum below 2^-48 rounded by 2^-101, that and the product's
// error below 2^-47 rounded by 2^-100, x.lo y.lo (below 2^-102) left out,
// the last sum exact (Fast2Sum, |x.hi y.hi| >= 1 > the rest): within
// 2.25 2^-100 < 2^-98.8 of x y. Where a factor is the leading parts of a
// value |z| <= 2.01 within 2^-104.9 relative (R below), x y is further from
// the exact product by at most 4.02 * 2.01 * 2^-104.9 < 2^-101.8 (for R^2,
// |R^2 - r^2| = |R - r| |R + r|): 2^-98 covers both.
Double_Double Double_Double_Product(Double_Double x, Double_Double y)
{
    const Double_Double p = Exact_Product(x.hi, y.hi);
    return Normalized(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

}  // namespace

double Zero_Real_Part(const Cubic& entered)
{
    return (entered.d == 0 ? entered.b : 0.0) / (entered.a * -2);
}

bool Pair_Real_Part_Is_Zero(const Cubic& p)
{
    if ((p.a == 0 || p.d == 0) || (p.b == 0 || p.c == 0)) return (p.a == 0 || p.d == 0) && (p.b == 0 || p.c == 0);
    const Exact_Scaled_Product ad = Scaled_Product(p.a, p.d), bc = Scaled_Product(p.b, p.c);
    return ad.exponent == bc.exponent && ad.significand.hi == bc.significand.hi &&
           ad.significand.lo == bc.significand.lo;
}

// The cubic 4a^2 m^3 + 4ab m^2 + (b^2 + ac) m + (bc - ad)/2 from the entered
// coefficients, each term exact as a double-double significand and a power
// of two, so that no coefficient's range limits it; scaled about the
// estimate, then proven as any real root.
Proven_Real_Root Prove_Pair_Real_Part(const Cubic& entered, double real, const Real_Root_Enclosure& root)
{
    const Proven_Real_Root from_root = Prove_Pair_Real_Part_By_Vieta(entered, root);
    if (from_root.proven) return from_root;
    const Wide_Cubic terms = Real_Part_Terms_Of(entered);
    Wide_Estimate estimates[2];
    int n = 0;
    if (real != 0 && std::isfinite(real)) {
        const int j = Binary_Exponent(real);
        estimates[n++] = {Times_Power_Of_Two(real, -j), j};
    }
    if (Last_Two_Terms_Estimate(terms, &estimates[n])) ++n;
    return Prove_From_Estimates(terms, entered, estimates, n, Proven_Real_Root{false, real, 0},
                                [](const Scaled_Cubic& s, double y) { return Prove_Real_Root(s, -1, y); });
}

// 64a^4 s^3 - 32a^2 R s^2 + 4R^2 s + Delta (Delta < 0), R = 3ac - b^2: Delta and
// R exact before their rounding to leading parts (within 2^-104.9 relative,
// so Delta within 2^-103 in units of 2^e with |high| <= 2, as Exact_Cubic's);
// a^4, a^2 R and R^2 from a's significand and R's leading parts in
// double-double (Double_Double_Product), within 2^-98 of the exact values in
// units of their exponents.
bool Squared_Imaginary_Part_Cubic(const Cubic& p, Wide_Cubic* g)
{
    const Exact_Pair ad = Pair_Of(p.a, p.d), bc = Pair_Of(p.b, p.c), bb = Pair_Of(p.b, p.b), bd = Pair_Of(p.b, p.d),
                     ac = Pair_Of(p.a, p.c), cc = Pair_Of(p.c, p.c);
    const Product_Term slope_terms[] = {{3, &ac, nullptr}, {-1, &bb, nullptr}};
    Leading_Parts slope, discriminant;
    if (!(Exact_Product_Sum(slope_terms, 2, &slope) &&
          Discriminant_Leading_Parts(ad, bc, bb, bd, ac, cc, &discriminant))) {
        return false;
    }
    const Significand_And_Exponent a = Split_Exponent(p.a);
    const Double_Double a_squared = Exact_Product(a.significand, a.significand);
    const Double_Double r{slope.high, slope.low};
    const double error = slope.high == 0 ? 0.0 : 0x1p-98;
    const Wide_Term none{{0, 0}, 0, 0};
    const Wide_Term terms[4] = {
        {Double_Double_Product(a_squared, a_squared), 4 * a.exponent + 6, 0x1p-98},
        {Double_Double_Product({-a_squared.hi, -a_squared.lo}, r), 2 * a.exponent + slope.exponent + 5, error},
        {Double_Double_Product(r, r), 2 * slope.exponent + 2, error},
        {{discriminant.high, discriminant.low}, discriminant.exponent, discriminant.high == 0 ? 0.0 : 0x1p-103},
    };
    for (int k = 0; k < 4; ++k) {
        g->term[k][0] = terms[k];
        g->term[k][1] = none;
    }
    return true;
}

bool Imaginary_Part_By_Proof(const Wide_Cubic& g, double start, double* v)
{
    const auto proven_from = [&](Wide_Estimate estimate) {
        const Proven_Real_Root r = Prove_From_Estimates(g, Cubic{0, 0, 0, 0}, &estimate, 1,
                                                        Proven_Real_Root{false, 0, 0}, Prove_Square_Root_Of_Root);
        if (r.proven) *v = r.value;
        return r.proven;
    };
    if (start > 0 && std::isfinite(start)) {
        const int k = Binary_Exponent(start);
        const double y = Times_Power_Of_Two(start, -k);
        if (proven_from({y * y, 2 * k})) return true;
    }
    // The last two terms' estimate only where start's does not prove v.
    Wide_Estimate estimate;
    return Last_Two_Terms_Estimate(g, &estimate) && proven_from(estimate);
}
