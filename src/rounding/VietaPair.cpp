// The pair's parts from the real root by Vieta's relations, in double-double
// arithmetic without a bound carried through each operation: the few sums,
// products and quotients below are bounded once, from the magnitudes of
// their high parts, by the analysis written beside each formula.
//
// Notation: u = 2^-53; fl(x op y) = (x op y)(1 + t), |t| <= u, for each
// rounded operation (Higham, "Accuracy and Stability of Numerical
// Algorithms", 2nd ed., 2.2); Two_Sum, the exact products and the halvings are
// exact. A double-double x = x1 + x2 here has |x2| <= u |x1| unless said.
// The building blocks and their errors, to first order in u (the O(u^3)
// terms and the rounding of the bound's own evaluation are covered by the
// factor 1 + 2^-40 that multiplies each bound, and the coefficients below
// are rounded up from those derived):
//   Quotient n / d of doubles: h = fl(n/d), the remainder n - h d exact (a
//     double, Handbook of Floating-Point Arithmetic, 2nd ed., 4.4; n - fl(h d)
//     exact by Sterbenz), l = fl(rem / d): |n/d - h - l| <= u |n/d - h|
//     <= u^2 |h|, and |l| <= u |h|.
//   Sum x + y: (s, t) = Two_Sum(x1, y1) exact, w = fl(x2 + y2) errs by
//     u (|x2| + |y2|) <= u^2 (|x1| + |y1|), z = fl(t + w) by u (|t| + |w|)
//     <= u^2 (|s| + |x1| + |y1|) <= 2u^2 (|x1| + |y1|), Two_Sum(s, z) exact:
//     within 3u^2 (|x1| + |y1|), whatever cancels. Where |x2| <= 2u |x1|,
//     within u^2 (5 |x1| + 3 |y1|).
//   Product x y: x1 y1 exact (ErrorFree.h), fl(x1 y2) and fl(x2 y1) u^2 each,
//     their sum 2u^2, its sum with the product's low part 3u^2, x2 y2
//     dropped u^2, Fast2Sum exact: within 8u^2 |x1 y1|. A square: x1 x1
//     exact, fl(2 x1 x2) 2u^2, the sum 3u^2, x2^2 u^2: 6u^2 x1^2.
//   Product x y for a double y (DoubleDouble.h): within 3u^2 |x1 y|.
//   Quotient n / A for a double n, A = A1 + A2: h = fl(n/A1), the remainder
//     rem = n - h A1 exact as above, l = fl(fl(rem - fl(h A2)) / A1): with
//     |rem| <= u |h A1| and |A2| <= u |A1|, fl(h A2) errs by u^2 |h A1|, the
//     difference by 2u^2 |h A1|, the quotient by 2u^2 |h|, and dividing by
//     A1 for A by |rem - h A2| |A2| / |A1 A| <= 2u^2 |h|: within 7u^2 |h|,
//     |l| <= 2u |h|.
#include "rounding/VietaPair.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "arith/CompensatedHorner.h"
#include "arith/DoubleBits.h"
#include "arith/DoubleDouble.h"
#include "rounding/RoundingInterval.h"

namespace {

constexpr double u = std::numeric_limits<double>::epsilon() / 2;
constexpr double u2 = u * u;
constexpr double up = 1 + 0x1p-40;
// Below the normal range each rounding above errs by up to 2^-1074 more; a
// few dozen of them.
constexpr double underflow = 16 * underflow_allowance;

// The operands below lie under 2^600 in magnitude (Enclose_Pair_By_Vieta's
// ranges), where the exact product needs no scaling; a is split once, and
// the method of the exact products chosen once (ErrorFree.h).
template <Product_Error method>
Double_Double Quotient(double n, const Split_Factor& d)
{
    const double h = n / d.value;
    const Double_Double p = Exact_Product_By<method>(h, d);
    return {h, ((n - p.hi) - p.lo) / d.value};
}

template <Product_Error method>
Double_Double Quotient(double n, const Double_Double& d)
{
    const double h = n / d.hi;
    const Double_Double p = Exact_Product_By<method>(h, Split_Factor_Of(d.hi));
    return {h, (((n - p.hi) - p.lo) - h * d.lo) / d.hi};
}

// n / A for double-doubles, |n2| <= u |n1|: h = fl(n1/A1), the remainder
// n1 - h A1 exact as above (|rem| <= u |n1|), l = fl((fl(rem + n2) -
// fl(h A2)) / A1). The numerator's three roundings 2u^2, u^2 and 3u^2 |n1|,
// dividing by A1 for A 3u^2 |h|, the quotient's rounding 3u^2 |h|: within
// 12u^2 |h|, taken as 16u^2 |h|; |l| <= 3u |h|.
template <Product_Error method>
Double_Double Quotient(const Double_Double& n, const Double_Double& d)
{
    const double h = n.hi / d.hi;
    const Double_Double p = Exact_Product_By<method>(h, Split_Factor_Of(d.hi));
    return {h, ((((n.hi - p.hi) - p.lo) + n.lo) - h * d.lo) / d.hi};
}

// x a as DoubleDouble.h's Product.
template <Product_Error method>
Double_Double Times(const Double_Double& x, const Split_Factor& a)
{
    const Double_Double p = Exact_Product_By<method>(x.hi, a);
    return Normalized(p.hi, p.lo + x.lo * a.value);
}

Double_Double Plus(const Double_Double& x, const Double_Double& y)
{
    double t;
    const double s = Two_Sum(x.hi, y.hi, &t);
    double rest;
    const double hi = Two_Sum(s, t + (x.lo + y.lo), &rest);
    return {hi, rest};
}

template <Product_Error method>
Double_Double Times(const Double_Double& x, const Double_Double& y)
{
    const Double_Double p = Exact_Product_By<method>(x.hi, Split_Factor_Of(y.hi));
    return Normalized(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

template <Product_Error method>
Double_Double Square(const Double_Double& x)
{
    const Double_Double p = Exact_Product_By<method>(x.hi, Split_Factor_Of(x.hi));
    return Normalized(p.hi, p.lo + 2 * x.hi * x.lo);
}

Double_Double Scaled(const Double_Double& x, double power_of_two)
{
    return {x.hi * power_of_two, x.lo * power_of_two};
}

// b and c down to 2^-800, so that b/a and c/a stay normal (a within
// 2^+-200); what falls below the normal range after that, the underflow
// allowance covers.
bool Within_Range(double x)
{
    const double m = std::fabs(x);
    return m <= 0x1p200 && (m >= 0x1p-800 || m == 0);
}

bool Nonzero_Within_Range(double x)
{
    const double m = std::fabs(x);
    return m <= 0x1p200 && m >= 0x1p-200;
}

// v^2 = c/a + s (r - s/4), from q = c/a + s r. V(r) = c/a - B^2/4 + B r/2
// + 3r^2/4 with B = b/a, so r's radius rho moves it by at most
// rho (|s|/2 + |r|) + 3rho^2/4. The roundings, with M = |B1| + |R1| and
// e_s = 5u^2 M bounding s's (B's u^2 |B1| and the sum's 3u^2 M): C within
// u^2 |C1|; W = R - s/4 within 3u^2 (|R1| + |s1|/4) + e_s/4; the product
// s W within 8u^2 |s1 W1| + e_s |W1| + |s1| (those of W); the last sum
// 3u^2 (|C1| + |P1|), |P1| <= |s1 W1| (1 + u). Together at most
// u^2 (4 |C1| + 5 M |W1| + 11 |s1 W1| + |s1| (3 |R1| + |s1| + 1.25 M)),
// taken as below.
template <Product_Error method>
Double_Double Near_Imaginary_Part_Squared(const Cubic& p, const Split_Factor& a, const Double_Double& r, double rho,
                                          const Double_Double& s, double m, double* bound)
{
    const Double_Double c = Quotient<method>(p.c, a);
    const Double_Double w = Plus(r, Scaled(s, -0.25));
    const Double_Double product = Times<method>(s, w);
    const double as = std::fabs(s.hi), ar = std::fabs(r.hi), aw = std::fabs(w.hi);
    const double rounding = 5 * std::fabs(c.hi) + m * (6 * aw + 2 * as) + as * (12 * aw + 4 * ar + as);
    *bound = (rho * (as / 2 + ar + rho) + u2 * rounding) * up + underflow;
    return Plus(c, product);
}

// v^2 = -d/(a r) - s^2/4, from q = -d/(a r). r's radius rho moves d/(a r)
// by |d/(a R)| rho / (|R| - rho) and s^2/4 by rho |s|/2 + rho^2/4. The
// roundings: a R within 3u^2 |a R1|, which moves the quotient Q by
// 3u^2 |Q1|, the quotient's own 7u^2 |Q1| (|Q2| <= 2u |Q1|); s^2 within
// 6u^2 s1^2 and e_s |s1| / 2 = 2.5u^2 M |s1| from s's error; the last sum
// u^2 (5 |Q1| + 3 s1^2/4). Together at most
// u^2 (15 |Q1| + 2.25 s1^2 + 2.5 M |s1|), taken as below.
template <Product_Error method>
Double_Double Far_Imaginary_Part_Squared(const Cubic& p, const Split_Factor& a, const Double_Double& r, double rho,
                                         const Double_Double& s, double m, double* bound)
{
    const Double_Double q = Quotient<method>(p.d, Times<method>(r, a));
    const Double_Double square = Square<method>(s);
    const double aq = std::fabs(q.hi), as = std::fabs(s.hi), ar = std::fabs(r.hi);
    const double rounding = 16 * aq + as * (3 * as + 3 * m);
    *bound = (rho * (aq / (ar - rho) + as / 2 + rho) + u2 * rounding) * up + underflow;
    return Plus({-q.hi, -q.lo}, Scaled(square, -0.25));
}

// The double nearest every t, |t - x| <= radius.
inline bool Nearest(const Double_Double& x, double radius, int e, double* result)
{
    return Nearest_Within(x.hi, x.lo, radius, e, result);
}

// The double nearest sqrt(t) for every |t - v| <= radius, where it and the
// result in x = 2^e y are normal: x = sqrt(v1) or a neighbour is the
// candidate, and t lies between the squares of the half-way points around
// it, x^2 - (2x - g) g and x^2 + (2x + g) g for the half gaps g, where
// delta = v - x^2 (V1 - fl(x^2) exact by Sterbenz, the two roundings after
// it 2u (|delta| + |v2|)) does, with the radius to spare. Elsewhere as
// RoundingInterval.h's Nearest_Square_Root_Within.
inline bool Nearest_Square_Root(const Double_Double& v, double radius, int e, double* result)
{
    if (!(v.hi >= 0x1p-900 && v.hi <= 0x1p900 && radius < v.hi / 4)) return false;
    double x = std::sqrt(v.hi);
    const double scaled = Times_Power_Of_Two(x, e);
    if (!(scaled > std::numeric_limits<double>::min() && scaled < 0x1p1023)) {
        return Nearest_Square_Root_Within(v.hi, v.lo, radius, 2 * e, result);
    }
    constexpr double slack = 1 - 8 * u;
    for (int candidate = 0; candidate < 2; ++candidate) {
        const Double_Double square = Exact_Product(x, Split_Factor_Of(x));
        const double delta = ((v.hi - square.hi) - square.lo) + v.lo;
        double below, above;
        Half_Gaps(x, &below, &above);
        const double to_above = (2 * x + above) * above, to_below = (2 * x - below) * below;
        const double reach = radius + 4 * u * (std::fabs(delta) + std::fabs(v.lo));
        if (reach < (to_above - delta) * slack && reach < (to_below + delta) * slack) {
            *result = Times_Power_Of_Two(x, e);
            return true;
        }
        if (delta > to_above) {
            x = Next_Double(x, true);
        } else if (delta < -to_below) {
            x = Next_Double(x, false);
        } else {
            return false;
        }
    }
    return false;
}

template <Product_Error method>
void Enclose(const Cubic& p, const Double_Double& r, double rho, Pair_Enclosure* z)
{
    const Split_Factor a = Split_Factor_Of(p.a);
    const Double_Double b = Quotient<method>(p.b, a);
    const Double_Double s = Plus(b, r);
    const double m = std::fabs(b.hi) + std::fabs(r.hi);
    const double real_bound = (rho + 5 * u2 * m) / 2 * up + underflow;
    // The first relation cancels where r is far larger than the pair (c/a
    // is then near -s r), and r's radius weighs |r| in it; the second
    // carries r's relative error, less than its error over the pair's size
    // there.
    const double y = r.hi;
    const bool far = std::fabs(p.a * y) * y * y > std::fabs(p.d);
    double imag_bound;
    const Double_Double imag_squared = far ? Far_Imaginary_Part_Squared<method>(p, a, r, rho, s, m, &imag_bound)
                                           : Near_Imaginary_Part_Squared<method>(p, a, r, rho, s, m, &imag_bound);
    *z = {Scaled(s, -0.5), real_bound, imag_squared, imag_bound};
}

// Enclose_Pair_By_Vieta, inline where the pair is proven.
inline bool Enclosed(const Cubic& p, const Real_Root_Enclosure& root, Pair_Enclosure* z)
{
    const double rho = root.radius;
    if (!(Nonzero_Within_Range(p.a) && Within_Range(p.b) && Within_Range(p.c))) return false;
    // The root 0 of a cubic without its constant term, exactly, passes too:
    // then s = b/a and q = c/a, and the relations and bounds below hold as
    // they stand (the first relation chosen, with no error from the root).
    if (!(Nonzero_Within_Range(p.d) && Nonzero_Within_Range(root.center) && rho >= 0 &&
          rho < std::fabs(root.center) / 4) &&
        !(root.center == 0 && root.rest == 0 && rho == 0 && p.d == 0)) {
        return false;
    }
    const Double_Double r{root.center, root.rest};
    if (fused_multiply_add_available) {
        Enclose<Product_Error::Fused>(p, r, rho, z);
    } else {
        Enclose<Product_Error::Dekker>(p, r, rho, z);
    }
    return true;
}

// The other two roots u - w and u + w where they are real, w^2 = -v^2 > 0
// beyond its error (W + W2 within R of it, R + |W2| < W/2, so that
// w^2 >= W/2). w = h + l by one Newton step from h = fl(sqrt(W)):
// l = (W - h^2 + W2) / 2h, W - fl(h^2) exact by Sterbenz, |W - h^2 + W2|
// <= 3u W, its three roundings 4.5u^2 W / h = 4.5u^2 h; the step's own
// error (sqrt(W + W2) - h)^2 / 2h, with |sqrt(W + W2) - h| <= 1.5u h, is
// 1.2u^2 h: within 6u^2 h of sqrt(W + W2), taken as 8u^2 h. w^2's error R
// moves w by R / (sqrt(w^2) + sqrt(W + W2)) <= R / h (1 - 2u) since
// w^2 >= W/2; the factor up covers the (1 - 2u). The sums u +- w, |l| <=
// 2u h, within u^2 (5h + 3|u1|) (the building blocks above): together
// u^2 (13h + 3|u1|) beside the enclosures' own radii.
bool Real_Pair(const Pair_Enclosure& z, Real_Pair_Enclosure* roots)
{
    const double w2 = -z.imag_squared.hi, w2_low = -z.imag_squared.lo, r2 = z.imag_squared_radius;
    if (!(w2 > 2 * (r2 + std::fabs(w2_low)) && w2 >= 0x1p-900 && w2 <= 0x1p900)) return false;
    const double h = std::sqrt(w2);
    const Double_Double square = Exact_Product(h, Split_Factor_Of(h));
    const double l = (((w2 - square.hi) - square.lo) + w2_low) / (2 * h);
    roots->high = Plus(z.real, {h, l});
    roots->low = Plus(z.real, {-h, -l});
    roots->radius = (z.real_radius + r2 / h + u2 * (13 * h + 3 * std::fabs(z.real.hi))) * up + underflow;
    return true;
}

// The root's enclosure moved into the scaling of s, where the pair is
// enclosed, for exact coefficients only: no low parts, nothing lost to
// underflow.
bool Enclosed_In(const Scaled_Cubic& s, const Real_Root_Enclosure& root, Pair_Enclosure* pair)
{
    const Cubic& low = s.low;
    const std::uint64_t inexact = Bits_Of(low.a) | Bits_Of(low.b) | Bits_Of(low.c) | Bits_Of(low.d) | Bits_Of(s.lost);
    if ((inexact << 1) != 0 || root.radius < 0) return false;
    const int k = root.e - s.e;
    if (k < -400 || k > 400) return false;
    // Moved exactly but where the rest or the radius falls below the
    // normal range: the allowance covers that.
    const double power = Times_Power_Of_Two(1.0, k);
    const Real_Root_Enclosure moved{root.center * power, root.rest * power,
                                    root.radius * power + underflow_allowance, s.e};
    return Enclosed(s.p, moved, pair);
}

// x 2^j + y 2^k in units of 2^e, e the larger part's exponent, so that
// neither overflows: within u^2 (5 |x1| + 3 |y1|) of the scaled parts'
// sum where |x2| <= 2u |x1| and |y2| <= u |y1|, and within 2^-997 more
// for what Scaled_Part drops or rounds of the two parts. The scaled high
// parts' magnitudes in *x_size and *y_size. Not both zero.
Double_Double Aligned_Sum(const Double_Double& x, int j, const Double_Double& y, int k, int* e, double* x_size,
                          double* y_size)
{
    constexpr int none = std::numeric_limits<int>::min() / 2;
    const int ex = x.hi == 0 ? none : j + Binary_Exponent(x.hi), ey = y.hi == 0 ? none : k + Binary_Exponent(y.hi);
    *e = std::max(ex, ey);
    const Double_Double xs = Scaled_Part(x, j - *e, ex - *e), ys = Scaled_Part(y, k - *e, ey - *e);
    *x_size = std::fabs(xs.hi);
    *y_size = std::fabs(ys.hi);
    return Plus(xs, ys);
}

// u = -(b/a + R)/2. b/a = B within u^2 |B1| (|B2| <= u |B1|), the aligned
// sum within u^2 (5 |B1| + 3 |R1|) and 2^-997, R's radius rho moves it by
// rho (bounded in units of 2^e): half of all that, taken as below.
template <Product_Error method>
Real_Part_Enclosure Real_Part_From_Sum(const Cubic& p, const Real_Root_Enclosure& root)
{
    const Significand_And_Exponent a = Split_Exponent(p.a), b = Split_Exponent(p.b);
    const Double_Double quotient =
        b.significand == 0 ? Double_Double{0, 0} : Quotient<method>(b.significand, Split_Factor_Of(a.significand));
    int e;
    double b_size, r_size;
    const Double_Double s =
        Aligned_Sum(quotient, b.exponent - a.exponent, {root.center, root.rest}, root.e, &e, &b_size, &r_size);
    const double rho = Bound_Times_Power_Of_Two(root.radius, root.e - e);
    return {Scaled(s, -0.5), ((rho + u2 * (6 * b_size + 3 * r_size) + 0x1p-997) / 2 * up + 2 * underflow), e};
}

// u = (c + d/R) / (2aR). With W = d/R (|W2| <= 2u |W1|, within 7u^2 |W1|),
// S = c + W (the aligned sum within u^2 (5 |W1| + 3 |C|) and 2^-997),
// T = aR (within 3u^2 |T1|) and the quotient h + l of S/T (within
// 16u^2 |h|, 17u^2 where S is W alone): the roundings move u by
// (12u^2 |W1| + 3u^2 |C| + 2^-997) / 2|T1|, and by (17/2 + 3/2)u^2 |h| as
// the quotient's and T's relative errors, taken as 10u^2 |h|. R's relative
// radius eta = rho / (|R1| (1 - u) - rho) moves c/(2aR) by at most eta
// and d/(2aR^2) by 2eta of themselves, to first order: with eta below
// 2^-30 the higher orders and T1's own error in the divisor stay within
// the factor 1 + 2^-20.
template <Product_Error method>
Real_Part_Enclosure Real_Part_From_Product(const Cubic& p, const Real_Root_Enclosure& root)
{
    const Significand_And_Exponent a = Split_Exponent(p.a), c = Split_Exponent(p.c), d = Split_Exponent(p.d);
    const Double_Double r{root.center, root.rest};
    const Double_Double w = Quotient<method>(d.significand, r);
    int e;
    double c_size, w_size;
    const Double_Double s = Aligned_Sum(w, d.exponent - root.e, {c.significand, 0}, c.exponent, &e, &w_size, &c_size);
    const Double_Double t = Times<method>(r, Split_Factor_Of(a.significand));
    const Double_Double q = Quotient<method>(s, t);
    const double t_size = std::fabs(t.hi), eta = root.radius / (std::fabs(root.center) * (1 - u) - root.radius);
    const double rounding = (u2 * (12 * w_size + 3 * c_size) + 0x1p-997) / (2 * t_size) + 10 * u2 * std::fabs(q.hi);
    const double moved = eta * (c_size + 2 * w_size) / (2 * t_size) * (1 + 0x1p-20);
    return {Scaled(q, 0.5), (moved + rounding) * up + 2 * underflow, e - a.exponent - root.e};
}

template <Product_Error method>
Real_Part_Enclosure Real_Part_By(Real_Part_Relation relation, const Cubic& p, const Real_Root_Enclosure& root)
{
    return relation == Real_Part_Relation::Sum ? Real_Part_From_Sum<method>(p, root)
                                               : Real_Part_From_Product<method>(p, root);
}

// v^2 = |z|^2 - u^2 with |z|^2 = -d/(aR), a quotient that cancels nowhere,
// and u from either relation's enclosure U (|U2| <= 3u |U1|, the relations'
// quotient). T = aR within 3u^2 |T1| moves Z = -d/T by 3u^2 |Z1|, the
// quotient's own 7u^2 |Z1| (|Z2| <= 2u |Z1|); R's relative radius eta moves
// it by eta |Z| to first order, covered with the higher orders by
// 1 + 2^-20 as in Real_Part_From_Product. U^2: U1^2 exact, fl(2 U1 U2)
// within 6u^2 U1^2, its sum with the product's low part 7u^2 U1^2, U2^2
// dropped 9u^2 U1^2: within 22u^2 U1^2 <= 22u^2 |S1| (1 + u) for the square
// S; U's radius rho moves U^2 by rho (2 |U1| (1 + 3u) + rho), rounded up
// where it falls below the normal range. The aligned difference within
// u^2 (5 |Z1| + 3 |S1|) and 2^-997. Together, in units of the difference's
// exponent, as below.
template <Product_Error method>
Imaginary_Part_Squared_Enclosure Imaginary_Part_Squared_From_Product(const Cubic& p, const Real_Root_Enclosure& root,
                                                                     const Real_Part_Enclosure& real)
{
    const Significand_And_Exponent a = Split_Exponent(p.a), d = Split_Exponent(p.d);
    const Double_Double t = Times<method>(Double_Double{root.center, root.rest}, Split_Factor_Of(a.significand));
    const Double_Double z = Quotient<method>(-d.significand, t);
    const Double_Double square = Square<method>(real.real);
    int e;
    double z_size, s_size;
    const Double_Double v2 = Aligned_Sum(z, d.exponent - a.exponent - root.e, {-square.hi, -square.lo}, 2 * real.e, &e,
                                         &z_size, &s_size);
    const double eta = root.radius / (std::fabs(root.center) * (1 - u) - root.radius);
    const double moved_by_u =
        Bound_Times_Power_Of_Two(real.radius * (2 * std::fabs(real.real.hi) + real.radius), 2 * real.e - e) + underflow;
    const double rounding = u2 * (15 * z_size + 26 * s_size) + 0x1p-997;
    return {v2, (eta * z_size * (1 + 0x1p-20) + moved_by_u + rounding) * up + underflow, e};
}

// x = -d/(a r s) from x r s = -d/a, r and s two other roots, each
// |rest| <= 2u |center| (a quotient's low part may reach u (1 + u)): R S as
// the product above, but with the low parts' products 2u^2 each, their
// sum 4u^2, its sum with the exact product's low part 5u^2, R2 S2 dropped
// 4u^2, within 17u^2 |P1|; times a's significand 3u^2 more, the quotient
// 7u^2 |Q1|: within 27u^2 |Q1| of -d/(a R S), taken as 32u^2. R's and S's
// relative radii eta and theta (each below 2^-30) move it by at most
// (eta + theta)(1 + 2^-28) of itself.
template <Product_Error method>
Real_Root_Enclosure Third_Root_From_Product(const Cubic& p, const Real_Root_Enclosure& r, const Real_Root_Enclosure& s)
{
    const Significand_And_Exponent a = Split_Exponent(p.a), d = Split_Exponent(p.d);
    const Double_Double product =
        Times<method>(Times<method>(Double_Double{r.center, r.rest}, Double_Double{s.center, s.rest}),
                      Split_Factor_Of(a.significand));
    const Double_Double q = Quotient<method>(-d.significand, product);
    const auto relative = [](const Real_Root_Enclosure& x) {
        return x.radius / (std::fabs(x.center) * (1 - 2 * u) - x.radius);
    };
    const double radius = std::fabs(q.hi) * ((relative(r) + relative(s)) * (1 + 0x1p-20) + 32 * u2) * up + underflow;
    return {q.hi, q.lo, radius, d.exponent - a.exponent - r.e - s.e};
}

// Where the relations' bounds hold: finite coefficients, a, d and R
// non-zero, and R's radius below 2^-30 of it.
bool Real_Part_Relations_Hold(const Cubic& p, const Real_Root_Enclosure& root)
{
    const bool finite = std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c) && std::isfinite(p.d);
    return finite && p.a != 0 && p.d != 0 && root.center != 0 && std::isfinite(root.center) && root.radius >= 0 &&
           root.radius <= 0x1p-30 * std::fabs(root.center);
}

// u proven nearest by the relation that does not cancel, else by the
// other; the enclosure that proved it, else the first, in *u. The sum
// cancels where R lies far beyond the pair, |R|^3 beyond |d/a| = |R| |z|^2;
// the product where u R is far below |z|^2.
Proven_Real_Root Proven_Real_Part(const Cubic& p, const Real_Root_Enclosure& root, Real_Part_Enclosure* real)
{
    Proven_Real_Root result{false, 0, 0};
    const bool beyond = 3 * (root.e + Binary_Exponent(root.center)) > Binary_Exponent(p.d) - Binary_Exponent(p.a);
    const Real_Part_Relation first = beyond ? Real_Part_Relation::Product : Real_Part_Relation::Sum;
    const Real_Part_Relation second = beyond ? Real_Part_Relation::Sum : Real_Part_Relation::Product;
    for (const Real_Part_Relation relation : {first, second}) {
        Real_Part_Enclosure w = fused_multiply_add_available ? Real_Part_By<Product_Error::Fused>(relation, p, root)
                                                             : Real_Part_By<Product_Error::Dekker>(relation, p, root);
        if (relation == first) *real = w;
        result.value = Times_Power_Of_Two(w.real.hi, w.e);
        if (Nearest(w.real, w.radius, w.e, &result.value)) {
            *real = w;
            result.proven = result.enclosed = true;
            return result;
        }
    }
    return result;
}

// The double nearest sqrt(t) for every t within the enclosure, as
// Nearest_Square_Root, with the exponent made even (the high part then up
// to 4).
bool Nearest_Square_Root_Of(const Imaginary_Part_Squared_Enclosure& v2, double* v)
{
    if (v2.e % 2 == 0) return Nearest_Square_Root(v2.imag_squared, v2.radius, v2.e / 2, v);
    return Nearest_Square_Root(Scaled(v2.imag_squared, 2), 2 * v2.radius, (v2.e - 1) / 2, v);
}

inline Imaginary_Part_Squared_Enclosure Imaginary_Part_Squared(const Cubic& p, const Real_Root_Enclosure& root,
                                                        const Real_Part_Enclosure& real)
{
    return fused_multiply_add_available ? Imaginary_Part_Squared_From_Product<Product_Error::Fused>(p, root, real)
                                        : Imaginary_Part_Squared_From_Product<Product_Error::Dekker>(p, root, real);
}

}  // namespace

bool Enclose_Pair_Real_Part_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root, Real_Part_Relation relation,
                                     Real_Part_Enclosure* u)
{
    if (!Real_Part_Relations_Hold(p, root)) return false;
    *u = fused_multiply_add_available ? Real_Part_By<Product_Error::Fused>(relation, p, root)
                                      : Real_Part_By<Product_Error::Dekker>(relation, p, root);
    return true;
}

bool Enclose_Pair_Imaginary_Part_Squared_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root,
                                                  const Real_Part_Enclosure& u, Imaginary_Part_Squared_Enclosure* v2)
{
    if (!Real_Part_Relations_Hold(p, root)) return false;
    *v2 = Imaginary_Part_Squared(p, root, u);
    return true;
}

Proven_Real_Root Prove_Pair_Real_Part_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root)
{
    Real_Part_Enclosure u;
    return Real_Part_Relations_Hold(p, root) ? Proven_Real_Part(p, root, &u) : Proven_Real_Root{false, 0, 0};
}

Proven_Pair Prove_Pair_Apart_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root)
{
    Proven_Pair z{false, false, 0, 0};
    if (!Real_Part_Relations_Hold(p, root)) return z;
    Real_Part_Enclosure u;
    const Proven_Real_Root real = Proven_Real_Part(p, root, &u);
    z.real = real.value;
    z.real_proven = real.proven;
    const Imaginary_Part_Squared_Enclosure v2 = Imaginary_Part_Squared(p, root, u);
    // As in Prove_Pair_By_Vieta: v^2 > 0 beyond its error shows the pair.
    z.enclosed = v2.imag_squared.hi > 2 * (v2.radius + std::fabs(v2.imag_squared.lo));
    z.imag_proven = Nearest_Square_Root_Of(v2, &z.imag);
    return z;
}

bool Enclose_Third_Root_By_Vieta(const Cubic& p, const Real_Root_Enclosure& r, const Real_Root_Enclosure& s,
                                 Real_Root_Enclosure* x)
{
    if (!(Real_Part_Relations_Hold(p, r) && Real_Part_Relations_Hold(p, s))) return false;
    *x = fused_multiply_add_available ? Third_Root_From_Product<Product_Error::Fused>(p, r, s)
                                      : Third_Root_From_Product<Product_Error::Dekker>(p, r, s);
    return true;
}

Proven_Real_Root Prove_Third_Root_By_Vieta(const Cubic& p, const Real_Root_Enclosure& r, const Real_Root_Enclosure& s)
{
    Proven_Real_Root result{false, 0, 0};
    Real_Root_Enclosure x;
    if (!Enclose_Third_Root_By_Vieta(p, r, s, &x)) return result;
    result.proven = result.enclosed = Nearest_Within(x.center, x.rest, x.radius, x.e, &result.value);
    if (!result.proven) result.value = Times_Power_Of_Two(x.center, x.e);
    return result;
}

bool Enclose_Pair_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root, Pair_Enclosure* z)
{
    return Enclosed(p, root, z);
}

bool Enclose_Real_Pair_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root, Real_Pair_Enclosure* roots)
{
    Pair_Enclosure z;
    return Enclosed(p, root, &z) && Real_Pair(z, roots);
}

namespace {

Proven_Real_Pair Nearest_Pair(const Real_Pair_Enclosure& roots, int e)
{
    Proven_Real_Pair x{false, false, 0, 0};
    x.low_proven = Nearest(roots.low, roots.radius, e, &x.low);
    x.high_proven = Nearest(roots.high, roots.radius, e, &x.high);
    return x;
}

// v^2 > 0 beyond its error: the other two roots are a pair. hi - R
// rounded may err by u (hi + R), which twice R + |lo| covers.
bool Shown_Pair(const Pair_Enclosure& pair)
{
    return pair.imag_squared.hi > 2 * (pair.imag_squared_radius + std::fabs(pair.imag_squared.lo));
}

Proven_Pair Pair_Of(const Pair_Enclosure& pair, int e)
{
    Proven_Pair z{false, false, 0, 0};
    z.enclosed = Shown_Pair(pair);
    z.real_proven = Nearest(pair.real, pair.real_radius, e, &z.real);
    z.imag_proven = Nearest_Square_Root(pair.imag_squared, pair.imag_squared_radius, e, &z.imag);
    return z;
}

}  // namespace

Proven_Real_Pair Prove_Real_Pair_By_Vieta(const Scaled_Cubic& s, const Real_Root_Enclosure& root)
{
    Pair_Enclosure pair;
    Real_Pair_Enclosure roots;
    if (!(Enclosed_In(s, root, &pair) && Real_Pair(pair, &roots))) return {false, false, 0, 0};
    return Nearest_Pair(roots, s.e);
}

Proven_Pair Prove_Pair_By_Vieta(const Scaled_Cubic& s, const Real_Root_Enclosure& root)
{
    Pair_Enclosure pair;
    if (!Enclosed_In(s, root, &pair)) return {false, false, 0, 0};
    return Pair_Of(pair, s.e);
}

Other_Roots Prove_Other_Roots_By_Vieta(const Scaled_Cubic& s, const Real_Root_Enclosure& root)
{
    Other_Roots o{Other_Roots::Kind::Open, {false, false, 0, 0}, {false, false, 0, 0}};
    Pair_Enclosure pair;
    if (!Enclosed_In(s, root, &pair)) return o;
    Real_Pair_Enclosure roots;
    if (Shown_Pair(pair)) {
        o.kind = Other_Roots::Kind::Pair;
    } else if (Real_Pair(pair, &roots)) {
        o.kind = Other_Roots::Kind::Real;
        o.real = Nearest_Pair(roots, s.e);
        if (o.real.low_proven && o.real.high_proven) return o;
    }
    o.pair = Pair_Of(pair, s.e);
    return o;
}
