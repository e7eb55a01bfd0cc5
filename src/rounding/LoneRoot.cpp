// The lone root of a split cubic without a proof on the cubic itself.
//
// Pellet's theorem (Rouche's, against the one term b x^2): where
// |b| r^2 > |a| r^3 + |c| r + |d| for some r > 0, exactly two roots lie in
// |x| < r, and the third outside, which is real since a complex pair's two
// roots share their modulus. With r = 2^k, k = max(e_c - e_b + 1,
// ceil((e_d - e_b + 1) / 2)) + 2 (e_x x's binary exponent), |c/b| < r/4
// and |d/b| < r^2/16, so |c|/(|b| r) + |d|/(|b| r^2) < 5/16; and with
// k <= e_b - e_a - 2, |a| r / |b| < 1/2: the condition holds. The large
// root then lies within 2r of -b/a. For the small root, the same on the
// reversed cubic d y^3 + c y^2 + b y + a, y = 1/x, whose one large root is
// 1/R.
#include "rounding/LoneRoot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arith/DoubleBits.h"
#include "arith/ErrorFree.h"
#include "rounding/RoundingInterval.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;

// The k of Pellet's radius 2^k about the two small roots of
// a x^3 + b x^2 + c x + d (b and d non-zero, c maybe zero), or false where
// the condition's k <= e_b - e_a - 2 fails.
bool Pellet_Exponent(const Cubic& p, int* k)
{
    const int ea = Binary_Exponent(p.a), eb = Binary_Exponent(p.b), ed = Binary_Exponent(p.d);
    int top = Ceiling_Of_Quotient(ed - eb + 1, 2);
    if (p.c != 0) top = std::max(top, Binary_Exponent(p.c) - eb + 1);
    *k = top + 2;
    return *k <= eb - ea - 2;
}

// -n/m as h + l in units of 2^(e_n - e_m): the significands' quotient h,
// and l from the exact remainder (-N - h M, a double, Handbook of
// Floating-Point Arithmetic, 2nd ed., 4.4): within u^2 |h| of it.
Real_Root_Enclosure Negated_Quotient(double n, double m)
{
    const Significand_And_Exponent x = Split_Exponent(n), y = Split_Exponent(m);
    const double h = -x.significand / y.significand;
    const Double_Double p = Exact_Product(h, Split_Factor_Of(y.significand));
    const double l = ((-x.significand - p.hi) - p.lo) / y.significand;
    return {h, l, u * u * std::fabs(h), x.exponent - y.exponent};
}

}  // namespace

bool Enclose_Lone_Root(const Cubic& p, Split split, Real_Root_Enclosure* root)
{
    const bool finite = std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c) && std::isfinite(p.d);
    if (!(finite && p.a != 0 && p.d != 0)) return false;
    int k;
    if (split == Split::Large_Root) {
        // |R - (-b/a)| < 2^(k+1).
        if (!(p.b != 0 && Pellet_Exponent(p, &k))) return false;
        *root = Negated_Quotient(p.b, p.a);
        root->radius = (root->radius + Bound_Times_Power_Of_Two(1.0, k + 1 - root->e)) * (1 + 0x1p-40);
        return true;
    }
    if (split != Split::Small_Root) return false;
    // |1/R - Y|  < 2^(k+1) about Y = -c/d, |Y| > 2^(e_c - e_d - 1): R lies
    // within t/(1 - t) of 1/Y relatively, t = 2^(k + 2 - e_c + e_d) <= 1/4.
    const Cubic reversed{p.d, p.c, p.b, p.a};
    if (!(p.c != 0 && Pellet_Exponent(reversed, &k))) return false;
    const int gap = Binary_Exponent(p.c) - Binary_Exponent(p.d);
    if (k + 2 - gap > -2) return false;
    // t at least 2^-1000, still a bound: its term lies far below the
    // quotient's own u^2 |h|.
    const double t = Bound_Times_Power_Of_Two(1.0, k + 2 - gap);
    *root = Negated_Quotient(p.d, p.c);
    root->radius = (root->radius + std::fabs(root->center) * (1 + 2 * u) * t / (1 - t)) * (1 + 0x1p-40);
    return true;
}

Proven_Real_Root Prove_Lone_Root(const Cubic& p, Split split, Real_Root_Enclosure* root)
{
    Proven_Real_Root result{false, 0, 0};
    *root = {0, 0, -1, 0};
    if (!Enclose_Lone_Root(p, split, root)) return result;
    result.proven = result.enclosed = Nearest_Within(root->center, root->rest, root->radius, root->e, &result.value);
    if (!result.proven) result.value = Times_Power_Of_Two(root->center, root->e);
    return result;
}
