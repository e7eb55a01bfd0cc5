// The common path of the solver: the closed form's root proven by the
// enclosure, and from that enclosure by Vieta's relations the pair or the
// two other real roots (else their own proofs), each settled at once.
#include "DistinctRoots.h"

#include <algorithm>
#include <cmath>

#include "arith/DoubleBits.h"
#include "estimate/Deflation.h"
#include "estimate/RealRootSearch.h"
#include "rounding/FallbackCounts.h"
#include "rounding/LoneRoot.h"
#include "rounding/PairParts.h"
#include "rounding/RootProofs.h"
#include "rounding/ScaledCubic.h"
#include "rounding/VietaPair.h"

namespace {

bool Normal(double x)
{
    return std::fabs(x) >= 0x1p-1022 && std::fabs(x) <= 0x1.fffffffffffffp1023;
}

// The real root near y 2^k, 1 <= |y| < 2, proven in a scaling of its own:
// its double may be an infinity, a subnormal or a zero, as the rounding
// gives it beyond the normal range.
bool Proven_Root_Alone(const Cubic& entered, double y, int k, double* root, Real_Root_Enclosure* enclosure = nullptr)
{
    const Proven_Real_Root r = Prove_Real_Root(Scaled_Around(entered, k), which_root_unasked, y, enclosure);
    *root = r.value;
    return r.proven;
}

// The real root near y, in x; false where the first proof does not settle
// it. A root far smaller than the scaling's unit is proven in a scaling of
// its own, where the terms that matter there are not lost below the others.
bool Proven_Root(const Scaled_Cubic& s, double y, double* x, Real_Root_Enclosure* enclosure = nullptr)
{
    if (y == 0 || !std::isfinite(y)) return false;
    bool proven;
    if (std::fabs(y) < 0x1p-64) {
        const int k = Binary_Exponent(y);
        proven = Proven_Root_Alone(s.entered, Times_Power_Of_Two(y, -k), s.e + k, x, enclosure);
    } else {
        const Proven_Real_Root r = Prove_Real_Root(s, which_root_unasked, y, enclosure);
        *x = r.value;
        proven = r.proven;
    }
    // Zeros and subnormals have conventions of their own.
    return proven && Normal(*x);
}

// The two other real roots from the first one's enclosure by Vieta's
// relations, which spares their proofs: a few double-double operations
// where each proof evaluates the cubic and takes a Newton step.
bool Real_Pair_Of(const Proven_Real_Pair& t, double* x2, double* x3)
{
    *x2 = t.high;
    *x3 = t.low;
    return t.low_proven && t.high_proven && Normal(t.low) && Normal(t.high);
}

// The two real roots other than the first from their estimates y and z,
// where Vieta's relations proved at most one of them (the smaller where the
// two lie far apart cancels in u - w): that one kept as the larger or the
// smaller of the two, and only the other estimate proven. An estimate
// paired with the wrong root proves the same root twice, one double, which
// the three roots' test then declines.
bool Proven_Other_Real_Roots(const Scaled_Cubic& s, const Proven_Real_Pair& t, double y, double z, double* x2,
                             double* x3)
{
    if (t.high_proven && Normal(t.high)) {
        *x2 = t.high;
        return Proven_Root(s, std::min(y, z), x3);
    }
    if (t.low_proven && Normal(t.low)) {
        *x3 = t.low;
        return Proven_Root(s, std::max(y, z), x2);
    }
    return Proven_Root(s, y, x2) && Proven_Root(s, z, x3);
}

// The two real roots of q by the formula without cancellation; false where
// they are a pair or one of them is zero.
bool Real_Roots_Of(const Quadratic& q, double* plus, double* minus)
{
    const double discriminant = q.b * q.b - 4 * q.a * q.c;
    if (!(discriminant >= 0)) return false;
    const double t = -0.5 * (q.b + std::copysign(std::sqrt(discriminant), q.b));
    if (t == 0) return false;
    *plus = t / q.a;
    *minus = q.c / t;
    return true;
}

// Three real roots, each proven: each proof encloses one root and rounds
// it, so that different doubles are different roots, and three of them are
// all the cubic has.
bool Take_Real_Roots(double x1, double x2, double x3, Distinct_Roots* roots)
{
    if (x1 == x2 || x1 == x3 || x2 == x3) return false;
    // In order by three exchanges, where std::sort's general loop costs more
    // than the rest of this step.
    double* r = roots->real;
    r[0] = std::min(x1, x2);
    r[1] = std::max(x1, x2);
    r[2] = std::max(r[1], x3);
    r[1] = std::min(r[1], x3);
    const double low = std::min(r[0], r[1]);
    r[1] = std::max(r[0], r[1]);
    r[0] = low;
    roots->pair_real = roots->pair_imag = 0;
    return true;
}

bool Take_Pair(const Proven_Pair& z, Distinct_Roots* roots)
{
    // A zero real part is exact (Settle_Zero_Real_Part), with the sign the printed roots give it.
    if (!(z.real_proven && z.imag_proven && (z.real == 0 || Normal(z.real)) && Normal(z.imag))) return false;
    roots->pair_real = z.real;
    roots->pair_imag = std::fabs(z.imag);
    return true;
}

// v of a pair close to the real axis, where Vieta's relations showed the
// pair (v^2 > 0) and proved u but could not resolve v, nor can the complex
// proof: proven as the square root of the one real root of v^2's cubic,
// from the estimate im (in x).
bool Imaginary_Part_Near_Axis(const Cubic& entered, double im, double* v)
{
    CUBIC_COUNT_FALLBACK(pair_imag_parts);
    Wide_Cubic g;
    return Squared_Imaginary_Part_Cubic(entered, &g) && Imaginary_Part_By_Proof(g, im, v);
}

// u = 0 exactly where ad = bc, which no enclosure resolves.
void Settle_Zero_Real_Part(const Cubic& entered, Proven_Pair* z)
{
    if (z->real_proven || !Pair_Real_Part_Is_Zero(entered)) return;
    z->real = Zero_Real_Part(entered);
    z->real_proven = true;
}

// The parts that z leaves open and w proves.
void Take_Open_Parts(const Proven_Pair& w, Proven_Pair* z)
{
    if (!z->real_proven && w.real_proven) {
        z->real = w.real;
        z->real_proven = true;
    }
    if (!z->imag_proven && w.imag_proven) {
        z->imag = w.imag;
        z->imag_proven = true;
    }
}

// The parts of the pair near (re + i im) 2^e that z leaves open: from the
// real root by Vieta's relations in the coefficients' own exponents, else
// from the complex proof in the pair's own scaling; a real part far below
// the modulus, which no enclosure of the pair resolves, from its own cubic
// (Prove_Pair_Real_Part). The modulus is finite and non-zero.
bool Pair_In_Own_Scaling(const Cubic& entered, const Real_Root_Enclosure& root, double re, double im, int e,
                         Proven_Pair z, Distinct_Roots* roots)
{
    Take_Open_Parts(Prove_Pair_Apart_By_Vieta(entered, root), &z);
    Settle_Zero_Real_Part(entered, &z);
    if (z.real_proven && z.imag_proven) return Take_Pair(z, roots);
    const int k = Binary_Exponent(std::fmax(std::fabs(re), im));
    const Proven_Pair w =
        Prove_Pair(Scaled_Around(entered, e + k), Times_Power_Of_Two(re, -k), Times_Power_Of_Two(im, -k));
    Take_Open_Parts(w, &z);
    if (!z.real_proven && z.imag_proven) {
        // Vieta's relations were tried above: the real part's own cubic
        // alone, without the real root's enclosure.
        const Proven_Real_Root u = Prove_Pair_Real_Part(entered, w.real);
        z.real = u.value;
        z.real_proven = u.proven;
    }
    return Take_Pair(z, roots);
}

// The pair from the real root's enclosure by Vieta's relations. Where their
// bounds cannot resolve a part (a pair far smaller than the scaling's unit,
// or coefficients far apart), the complex proof from the deflated
// quadratic's roots in the pair's own scaling, and a real part it leaves
// from its own cubic; for a pair close to the real axis, v from its own
// cubic where Vieta's relations proved u and showed the pair.
bool Pair_Of(const Scaled_Cubic& s, const Real_Root_Enclosure& root, const Quadratic& q, Proven_Pair z,
             Distinct_Roots* roots)
{
    if (z.real_proven && z.imag_proven) return Take_Pair(z, roots);
    const double re = q.b / (-2 * q.a);
    const double im = std::sqrt(q.c / q.a - re * re);
    const double modulus = std::fmax(std::fabs(re), im);
    if (!(modulus > 0 && std::isfinite(modulus))) return false;
    if (Near_Real_Axis(re, im)) {
        if (!(z.real_proven && z.enclosed)) return false;
        z.imag_proven = Imaginary_Part_Near_Axis(s.entered, Times_Power_Of_Two(im, s.e), &z.imag);
        return Take_Pair(z, roots);
    }
    return Pair_In_Own_Scaling(s.entered, root, re, im, s.e, z, roots);
}

// The group's two real roots where they too lie far apart: the one at the
// other end from the lone root as that one, the middle one from both by
// x1 x2 x3 = -d/a. Each enclosure holds in any range, so that a root
// beyond it or below it is rounded as any other.
bool Proven_Roots_Apart(const Cubic& entered, Split split, const Real_Root_Enclosure& lone, double* x, double* w)
{
    Real_Root_Enclosure end;
    const Proven_Real_Root other =
        Prove_Lone_Root(entered, split == Split::Large_Root ? Split::Small_Root : Split::Large_Root, &end);
    if (!other.proven) return false;
    const Proven_Real_Root middle = Prove_Third_Root_By_Vieta(entered, lone, end);
    *x = other.value;
    *w = middle.value;
    return middle.proven;
}

// The group's two real roots near y 2^k and z 2^k (y and z finite and
// non-zero), proven in one scaling where they lie within 2^60 of each
// other (the proofs hold down to 2^-64 of the scaling's unit); else
// without a proof on the cubic where they lie so far apart too, or each in
// a scaling of its own. lone is the enclosure of the split's lone root.
bool Proven_Group_Roots(const Cubic& entered, Split split, const Real_Root_Enclosure& lone, double y, double z, int k,
                        double* x, double* w)
{
    const int jy = Binary_Exponent(y), jz = Binary_Exponent(z);
    const int j = std::max(jy, jz);
    if (std::min(jy, jz) < j - 60) {
        if (Proven_Roots_Apart(entered, split, lone, x, w)) return true;
        return Proven_Root_Alone(entered, Times_Power_Of_Two(y, -jy), k + jy, x) && Normal(*x) &&
               Proven_Root_Alone(entered, Times_Power_Of_Two(z, -jz), k + jz, w) && Normal(*w);
    }
    const Scaled_Cubic s = Scaled_Around(entered, k + j);
    return Proven_Root(s, Times_Power_Of_Two(y, -j), x) && Proven_Root(s, Times_Power_Of_Two(z, -j), w);
}

// -n/d, as y 2^k with 1 <= |y| < 2, where it lies beyond the double range
// too.
void Negated_Quotient(double n, double d, double* y, int* k)
{
    const Significand_And_Exponent a = Split_Exponent(n), b = Split_Exponent(d);
    const double q = -a.significand / b.significand;
    const int j = Binary_Exponent(q);
    *y = Times_Power_Of_Two(q, -j);
    *k = a.exponent - b.exponent + j;
}

}  // namespace

bool Proven_Split_Roots(const Cubic& entered, Split split, Distinct_Roots* roots, double left_limit)
{
    if (split == Split::None) return false;
    // The group of the quadratic's coefficients first, in its own scaling:
    // where a pair's parts leave the normal range, nothing is proven; two
    // real roots that leave it (a group split again) are taken only from
    // the ends as lone roots.
    const bool large = split == Split::Large_Root;
    const double group[3] = {large ? entered.b : entered.a, large ? entered.c : entered.b,
                             large ? entered.d : entered.c};
    int k = 0, top;
    double q[3];
    if (!Root_Scale_Exponent(group, 2, &k)) return false;
    Scale_Coefficients(group, 2, k, q, &top);
    const Quadratic scaled{q[0], q[1], q[2]};
    const bool pair = scaled.b * scaled.b < 4 * scaled.a * scaled.c;
    double re = 0, im = 0, plus = 0, minus = 0;
    if (pair) {
        re = scaled.b / (-2 * scaled.a);
        im = std::sqrt(scaled.c / scaled.a - re * re);
        if (!(Normal(Times_Power_Of_Two(std::fmax(std::fabs(re), im), k)) && Normal(Times_Power_Of_Two(im, k)))) {
            return false;
        }
    } else if (!Real_Roots_Of(scaled, &plus, &minus)) {
        return false;
    }
    const bool split_again = !pair && !(Normal(Times_Power_Of_Two(plus, k)) && Normal(Times_Power_Of_Two(minus, k)));
    // Then the one root apart, -b/a or -d/c.
    Real_Root_Enclosure enclosure{0, 0, -1, 0};
    double y, x1;
    int e;
    Negated_Quotient(large ? entered.b : entered.d, large ? entered.a : entered.c, &y, &e);
    if (!pair && std::fmin(Times_Power_Of_Two(y, e), Times_Power_Of_Two(std::fmin(plus, minus), k)) < left_limit) {
        return false;
    }
    const Proven_Real_Root lone = Prove_Lone_Root(entered, split, &enclosure);
    x1 = lone.value;
    if (!lone.proven && !Proven_Root_Alone(entered, y, e, &x1, &enclosure)) return false;
    if (pair) {
        roots->real[0] = x1;
        return Pair_In_Own_Scaling(entered, enclosure, re, im, k, Proven_Pair{false, false, 0, 0}, roots);
    }
    double x2, x3;
    const bool taken = split_again ? Proven_Roots_Apart(entered, split, enclosure, &x2, &x3)
                                   : Proven_Group_Roots(entered, split, enclosure, plus, minus, k, &x2, &x3);
    return taken && Take_Real_Roots(x1, x2, x3, roots);
}

Scaled_Cubic Common_Scaling(const Cubic& entered, const Cubic_Scaling& scaling)
{
    // Where a coefficient left the normal range, the proofs bound what it
    // lost (Vieta's relations, which need exact coefficients, then decline).
    return scaling.exact ? With_Exact_Scaling(entered, scaling.scaled, scaling.m, scaling.smallest_exponent)
                         : With_Scaling(entered, scaling.scaled, scaling.m);
}

bool Proven_First_Root(const Scaled_Cubic& s, double estimate, Real_Root_Enclosure* enclosure, double* x1)
{
    // Where d = 0, the root 0, exact, and this its enclosure.
    *enclosure = {0, 0, 0, s.e};
    *x1 = 0;
    if (s.entered.d == 0) return true;
    const double y =
        std::isnan(estimate) ? Closed_Form_Root(s.p) : Polished_Estimate(s.p, Times_Power_Of_Two(estimate, -s.e));
    return Proven_Root(s, y, x1, enclosure);
}

bool Proven_Distinct_Roots(const Cubic& entered, const Cubic_Scaling& scaling, double estimate, Distinct_Roots* roots)
{
    if (scaling.split != Split::None) return false;
    const int m = scaling.m;
    const Scaled_Cubic s = Common_Scaling(entered, scaling);
    Real_Root_Enclosure enclosure;
    double x1;
    if (!Proven_First_Root(s, estimate, &enclosure, &x1)) return false;
    // Vieta's relations tell a pair from two real roots wherever the sign of
    // v^2 lies beyond its error, and settle them; the deflated quadratic
    // tells them apart and gives the estimates where they leave anything.
    const Other_Roots other = Prove_Other_Roots_By_Vieta(s, enclosure);
    double x2, x3;
    if (other.kind == Other_Roots::Kind::Pair && Take_Pair(other.pair, roots)) {
        roots->real[0] = x1;
        return true;
    }
    if (other.kind == Other_Roots::Kind::Real && Real_Pair_Of(other.real, &x2, &x3)) {
        return Take_Real_Roots(x1, x2, x3, roots);
    }
    const Quadratic q = Deflate(s.p, Times_Power_Of_Two(x1, -m));
    if (q.b * q.b < 4 * q.a * q.c) {
        roots->real[0] = x1;
        return Pair_Of(s, enclosure, q, other.pair, roots);
    }
    if (!Real_Pair_Of(other.real, &x2, &x3)) {
        double plus, minus;
        if (!(Real_Roots_Of(q, &plus, &minus) && Proven_Other_Real_Roots(s, other.real, plus, minus, &x2, &x3))) {
            return false;
        }
    }
    return Take_Real_Roots(x1, x2, x3, roots);
}
