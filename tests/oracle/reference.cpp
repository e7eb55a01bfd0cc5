#include "reference.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// Working precision: 640 bits beyond what the spread of the coefficients'
// exponents can cancel.
mpfr_prec_t bits = 640;

// How many binary orders of magnitude the non-zero coefficients span.
int Exponent_Spread(const Coefficients& p)
{
    int top = -100000, bottom = 100000;
    for (double v : {p.a, p.b, p.c, p.d}) {
        if (v == 0) continue;
        top = std::max(top, std::ilogb(v));
        bottom = std::min(bottom, std::ilogb(v));
    }
    return top - bottom;
}

mpfr_prec_t Precision_For(const Coefficients& p)
{
    return 640 + 2 * Exponent_Spread(p);
}

// RAII for an mpfr_t.
struct Big {
    mpfr_t v;
    Big() { mpfr_init2(v, bits); mpfr_set_zero(v, 1); }
    explicit Big(double x) { mpfr_init2(v, bits); mpfr_set_d(v, x, MPFR_RNDN); }
    ~Big() { mpfr_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
};

// p(x) by Horner's rule, to 640 bits.
void Evaluate(Big& out, const Big coefficient[4], const Big& x)
{
    mpfr_set(out.v, coefficient[0].v, MPFR_RNDN);
    for (int k = 1; k < 4; ++k) {
        mpfr_mul(out.v, out.v, x.v, MPFR_RNDN);
        mpfr_add(out.v, out.v, coefficient[k].v, MPFR_RNDN);
    }
}

void Split(const Big& x, double* hi, double* lo)
{
    Big rest;
    *hi = mpfr_get_d(x.v, MPFR_RNDN);
    mpfr_sub_d(rest.v, x.v, *hi, MPFR_RNDN);
    *lo = mpfr_get_d(rest.v, MPFR_RNDN);
}

// In long double, whose exponent range holds |z|^3 for every double z.
double Condition(const Coefficients& p, std::complex<double> root)
{
    using Wide = long double;
    const std::complex<Wide> z(root.real(), root.imag());
    const Wide r = std::abs(z);
    const std::complex<Wide> slope = (Wide(3) * Wide(p.a) * z + Wide(2) * Wide(p.b)) * z + Wide(p.c);
    const Wide terms =
        ((std::fabs(Wide(p.a)) * r + std::fabs(Wide(p.b))) * r + std::fabs(Wide(p.c))) * r + std::fabs(Wide(p.d));
    return static_cast<double>(terms / (r * std::abs(slope)));
}

}  // namespace

std::array<Reference_Root, 3> Reference_Roots(const Coefficients& p)
{
    bits = Precision_For(p);
    const Big coefficient[4] = {Big(p.a), Big(p.b), Big(p.c), Big(p.d)};
    // Every real root lies in [-R, R], R = 2 * (|b/a| + |c/a|^(1/2) + |d/a|^(1/3)) + 1.
    Big bound, term;
    mpfr_div(term.v, coefficient[1].v, coefficient[0].v, MPFR_RNDN);
    mpfr_abs(bound.v, term.v, MPFR_RNDN);
    mpfr_div(term.v, coefficient[2].v, coefficient[0].v, MPFR_RNDN);
    mpfr_abs(term.v, term.v, MPFR_RNDN);
    mpfr_sqrt(term.v, term.v, MPFR_RNDN);
    mpfr_add(bound.v, bound.v, term.v, MPFR_RNDN);
    mpfr_div(term.v, coefficient[3].v, coefficient[0].v, MPFR_RNDN);
    mpfr_abs(term.v, term.v, MPFR_RNDN);
    mpfr_cbrt(term.v, term.v, MPFR_RNDN);
    mpfr_add(bound.v, bound.v, term.v, MPFR_RNDN);
    mpfr_mul_ui(bound.v, bound.v, 2, MPFR_RNDN);
    mpfr_add_ui(bound.v, bound.v, 1, MPFR_RNDN);

    // Bisection for one real root: p(-R) and p(R) differ in sign.
    Big lo, hi, mid, value;
    mpfr_neg(lo.v, bound.v, MPFR_RNDN);
    mpfr_set(hi.v, bound.v, MPFR_RNDN);
    Evaluate(value, coefficient, lo);
    const int sign_lo = mpfr_sgn(value.v);
    for (long i = 0; i < 4 * bits + 6000; ++i) {
        mpfr_add(mid.v, lo.v, hi.v, MPFR_RNDN);
        mpfr_div_2ui(mid.v, mid.v, 1, MPFR_RNDN);
        if (mpfr_equal_p(mid.v, lo.v) || mpfr_equal_p(mid.v, hi.v)) break;
        Evaluate(value, coefficient, mid);
        const int s = mpfr_sgn(value.v);
        if (s == 0) {
            mpfr_set(lo.v, mid.v, MPFR_RNDN);
            mpfr_set(hi.v, mid.v, MPFR_RNDN);
            break;
        }
        if (s == sign_lo) mpfr_set(lo.v, mid.v, MPFR_RNDN); else mpfr_set(hi.v, mid.v, MPFR_RNDN);
    }
    Big root;
    mpfr_add(root.v, lo.v, hi.v, MPFR_RNDN);
    mpfr_div_2ui(root.v, root.v, 1, MPFR_RNDN);

    // The quadratic left after dividing out the root: a x^2 + qb x + qc,
    // from the constant term where the root is the larger part (Kahan's
    // choice), so that even 640 extra bits are never cancelled away.
    Big qb, qc, disc, two_a;
    Big forward, backward;
    mpfr_sqr(forward.v, root.v, MPFR_RNDN);
    mpfr_mul(forward.v, forward.v, coefficient[0].v, MPFR_RNDN);
    mpfr_abs(forward.v, forward.v, MPFR_RNDN);
    if (!mpfr_zero_p(root.v)) {
        mpfr_div(backward.v, coefficient[3].v, root.v, MPFR_RNDN);
        mpfr_abs(backward.v, backward.v, MPFR_RNDN);
    }
    if (!mpfr_zero_p(root.v) && mpfr_greater_p(forward.v, backward.v)) {
        mpfr_div(qc.v, coefficient[3].v, root.v, MPFR_RNDN);
        mpfr_neg(qc.v, qc.v, MPFR_RNDN);
        mpfr_sub(qb.v, qc.v, coefficient[2].v, MPFR_RNDN);
        mpfr_div(qb.v, qb.v, root.v, MPFR_RNDN);
    } else {
        mpfr_mul(qb.v, coefficient[0].v, root.v, MPFR_RNDN);
        mpfr_add(qb.v, qb.v, coefficient[1].v, MPFR_RNDN);
        mpfr_mul(qc.v, qb.v, root.v, MPFR_RNDN);
        mpfr_add(qc.v, qc.v, coefficient[2].v, MPFR_RNDN);
    }
    mpfr_sqr(disc.v, qb.v, MPFR_RNDN);
    mpfr_mul(term.v, coefficient[0].v, qc.v, MPFR_RNDN);
    mpfr_mul_ui(term.v, term.v, 4, MPFR_RNDN);
    mpfr_sub(disc.v, disc.v, term.v, MPFR_RNDN);
    mpfr_mul_ui(two_a.v, coefficient[0].v, 2, MPFR_RNDN);

    std::array<Reference_Root, 3> roots{};
    Split(root, &roots[0].re_hi, &roots[0].re_lo);
    if (mpfr_sgn(disc.v) >= 0) {
        // Larger root from the formula, the other from the product qc/a.
        Big big, small;
        mpfr_sqrt(disc.v, disc.v, MPFR_RNDN);
        if (mpfr_sgn(qb.v) >= 0) mpfr_add(big.v, qb.v, disc.v, MPFR_RNDN); else mpfr_sub(big.v, qb.v, disc.v, MPFR_RNDN);
        mpfr_neg(big.v, big.v, MPFR_RNDN);
        mpfr_div(big.v, big.v, two_a.v, MPFR_RNDN);
        if (mpfr_zero_p(big.v)) {
            mpfr_set_zero(small.v, 1);
        } else {
            mpfr_div(small.v, qc.v, coefficient[0].v, MPFR_RNDN);
            mpfr_div(small.v, small.v, big.v, MPFR_RNDN);
        }
        Split(big, &roots[1].re_hi, &roots[1].re_lo);
        Split(small, &roots[2].re_hi, &roots[2].re_lo);
    } else {
        Big re, im;
        mpfr_neg(re.v, qb.v, MPFR_RNDN);
        mpfr_div(re.v, re.v, two_a.v, MPFR_RNDN);
        mpfr_neg(disc.v, disc.v, MPFR_RNDN);
        mpfr_sqrt(im.v, disc.v, MPFR_RNDN);
        mpfr_div(im.v, im.v, two_a.v, MPFR_RNDN);
        mpfr_abs(im.v, im.v, MPFR_RNDN);
        Split(re, &roots[1].re_hi, &roots[1].re_lo);
        Split(im, &roots[1].im_hi, &roots[1].im_lo);
        roots[2] = roots[1];
        roots[2].im_hi = -roots[1].im_hi;
        roots[2].im_lo = -roots[1].im_lo;
    }
    for (Reference_Root& r : roots) r.kappa = Condition(p, {r.re_hi, r.im_hi});
    return roots;
}

// The correctly rounded reference. Every decision is made in exact rational
// arithmetic (GMP); MPFR only supplies approximations to be checked.

#include <gmpxx.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

using Q = mpq_class;

int Sign_Of(const Q& x)
{
    return sgn(x);
}

// A polynomial by its coefficients, highest degree first.
using Polynomial = std::vector<Q>;

Q Value_At(const Polynomial& p, const Q& x)
{
    Q v = 0;
    for (const Q& coefficient : p) v = v * x + coefficient;
    return v;
}

Polynomial Cubic_Of(const Coefficients& p)
{
    return {Q(p.a), Q(p.b), Q(p.c), Q(p.d)};
}

Polynomial Derivative(const Polynomial& p)
{
    Polynomial d;
    const std::size_t n = p.size() - 1;
    for (std::size_t k = 0; k < n; ++k) d.push_back(p[k] * static_cast<unsigned long>(n - k));
    return d;
}

// The remainder of p divided by q (q's leading coefficient non-zero).
Polynomial Remainder(Polynomial p, const Polynomial& q)
{
    while (p.size() >= q.size()) {
        const Q factor = p[0] / q[0];
        for (std::size_t k = 0; k < q.size(); ++k) p[k] -= factor * q[k];
        p.erase(p.begin());
    }
    while (!p.empty() && p[0] == 0) p.erase(p.begin());
    return p;
}

// Sturm's sequence p, p', -rem(p, p'), ...: the number of distinct real roots
// in (x, y] is the number of sign changes at x less that at y.
std::vector<Polynomial> Sturm_Sequence(const Polynomial& p)
{
    std::vector<Polynomial> s{p, Derivative(p)};
    while (s.back().size() > 1) {
        Polynomial r = Remainder(s[s.size() - 2], s.back());
        if (r.empty()) break;
        for (Q& v : r) v = -v;
        s.push_back(r);
    }
    return s;
}

// A point of the extended real line.
struct Point {
    int infinite;  // -1, 0 or +1
    Q x;
};

int Sign_At(const Polynomial& p, const Point& at)
{
    if (at.infinite == 0) return Sign_Of(Value_At(p, at.x));
    const int leading = Sign_Of(p[0]);
    return (p.size() - 1) % 2 == 1 && at.infinite < 0 ? -leading : leading;
}

int Sign_Changes(const std::vector<Polynomial>& sturm, const Point& at)
{
    int changes = 0, last = 0;
    for (const Polynomial& p : sturm) {
        const int s = Sign_At(p, at);
        if (s == 0) continue;
        if (last != 0 && s != last) ++changes;
        last = s;
    }
    return changes;
}

// Doubles and the half-way points between them.
double Next_Up(double x)
{
    return std::nextafter(x, std::numeric_limits<double>::infinity());
}

double Next_Down(double x)
{
    return std::nextafter(x, -std::numeric_limits<double>::infinity());
}

Q Overflow_Threshold()
{
    return Q(std::numeric_limits<double>::max()) + Q(std::ldexp(1.0, 970));
}

bool Is_Even(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 1) == 0;
}

// The points between x and its neighbours: the reals that round to x lie
// between them (open ends; a value at an end rounds to the even neighbour).
struct Rounding_Interval {
    Point low, high;
};

Point Midpoint(double x, double y)
{
    if (std::isinf(x) || std::isinf(y)) {
        const double finite = std::isinf(x) ? y : x;
        if (std::isinf(finite)) return {finite > 0 ? 1 : -1, 0};
        return {0, finite > 0 ? Overflow_Threshold() : Q(-Overflow_Threshold())};
    }
    return {0, (Q(x) + Q(y)) / 2};
}

Rounding_Interval Interval_Of(double x)
{
    if (x == std::numeric_limits<double>::infinity()) return {{0, Overflow_Threshold()}, {1, 0}};
    if (x == -std::numeric_limits<double>::infinity()) return {{-1, 0}, {0, -Overflow_Threshold()}};
    const double magnitude_x = x == 0 ? 0.0 : x;  // -0 and +0 share their neighbours
    return {Midpoint(Next_Down(magnitude_x), magnitude_x), Midpoint(magnitude_x, Next_Up(magnitude_x))};
}

// The double nearest the exact rational q.
double Nearest_Double_Of(const Q& q)
{
    for (mpfr_prec_t precision = 128;; precision *= 2) {
        mpfr_t low, high;
        mpfr_init2(low, precision);
        mpfr_init2(high, precision);
        const int inexact = mpfr_set_q(low, q.get_mpq_t(), MPFR_RNDD);
        mpfr_set_q(high, q.get_mpq_t(), MPFR_RNDU);
        const double x = mpfr_get_d(low, MPFR_RNDN), y = mpfr_get_d(high, MPFR_RNDN);
        mpfr_clear(low);
        mpfr_clear(high);
        // Rounding is monotonic: both ends rounding alike decide it, and an
        // exact conversion is the value itself.
        if (inexact == 0 || std::memcmp(&x, &y, sizeof x) == 0) return x;
    }
}

// Working precision for the approximations.
struct Big_Number {
    mpfr_t v;
    explicit Big_Number(mpfr_prec_t precision) { mpfr_init2(v, precision); mpfr_set_zero(v, 1); }
    ~Big_Number() { mpfr_clear(v); }
    Big_Number(const Big_Number&) = delete;
    Big_Number& operator=(const Big_Number&) = delete;
};

Q Rational_Of(const mpfr_t x)
{
    Q q;
    mpfr_get_q(q.get_mpq_t(), x);
    return q;
}

class Approximation {
public:
    Approximation(const Coefficients& p, mpfr_prec_t precision) : precision(precision)
    {
        for (int k = 0; k < 4; ++k) mpfr_init2(coefficient[k], precision);
        mpfr_set_d(coefficient[0], p.a, MPFR_RNDN);
        mpfr_set_d(coefficient[1], p.b, MPFR_RNDN);
        mpfr_set_d(coefficient[2], p.c, MPFR_RNDN);
        mpfr_set_d(coefficient[3], p.d, MPFR_RNDN);
    }
    ~Approximation()
    {
        for (int k = 0; k < 4; ++k) mpfr_clear(coefficient[k]);
    }
    Approximation(const Approximation&) = delete;
    Approximation& operator=(const Approximation&) = delete;

    void Value(mpfr_t out, const mpfr_t x) const
    {
        mpfr_set(out, coefficient[0], MPFR_RNDN);
        for (int k = 1; k < 4; ++k) {
            mpfr_mul(out, out, x, MPFR_RNDN);
            mpfr_add(out, out, coefficient[k], MPFR_RNDN);
        }
    }

    void Slope(mpfr_t out, const mpfr_t x) const
    {
        Big_Number t(precision);
        mpfr_mul_ui(out, coefficient[0], 3, MPFR_RNDN);
        mpfr_mul(out, out, x, MPFR_RNDN);
        mpfr_mul_ui(t.v, coefficient[1], 2, MPFR_RNDN);
        mpfr_add(out, out, t.v, MPFR_RNDN);
        mpfr_mul(out, out, x, MPFR_RNDN);
        mpfr_add(out, out, coefficient[2], MPFR_RNDN);
    }

    // Every real root lies in [-R, R], R = 2 max(|b/a|, |c/a|^(1/2), |d/a|^(1/3)) + 1
    // (Fujiwara's bound, widened).
    void Root_Bound(mpfr_t out) const
    {
        Big_Number t(precision);
        mpfr_set_ui(out, 0, MPFR_RNDN);
        for (int k = 1; k < 4; ++k) {
            mpfr_div(t.v, coefficient[k], coefficient[0], MPFR_RNDU);
            mpfr_abs(t.v, t.v, MPFR_RNDU);
            mpfr_rootn_ui(t.v, t.v, static_cast<unsigned long>(k), MPFR_RNDU);
            mpfr_max(out, out, t.v, MPFR_RNDU);
        }
        mpfr_mul_ui(out, out, 2, MPFR_RNDU);
        mpfr_add_ui(out, out, 1, MPFR_RNDU);
    }

    // The critical points c1 < c2 where b^2 > 3ac.
    void Critical_Points(mpfr_t c1, mpfr_t c2) const
    {
        Big_Number t(precision), root(precision), three_a(precision);
        mpfr_sqr(root.v, coefficient[1], MPFR_RNDN);
        mpfr_mul(t.v, coefficient[0], coefficient[2], MPFR_RNDN);
        mpfr_mul_ui(t.v, t.v, 3, MPFR_RNDN);
        mpfr_sub(root.v, root.v, t.v, MPFR_RNDN);
        mpfr_sqrt(root.v, root.v, MPFR_RNDN);
        mpfr_mul_ui(three_a.v, coefficient[0], 3, MPFR_RNDN);
        mpfr_neg(t.v, coefficient[1], MPFR_RNDN);
        mpfr_sub(c1, t.v, root.v, MPFR_RNDN);
        mpfr_div(c1, c1, three_a.v, MPFR_RNDN);
        mpfr_add(c2, t.v, root.v, MPFR_RNDN);
        mpfr_div(c2, c2, three_a.v, MPFR_RNDN);
        if (mpfr_greater_p(c1, c2)) mpfr_swap(c1, c2);
    }

    // The root of p in [low, high], where p changes sign, by Newton's steps
    // kept inside the bracket, and halvings (by exponent where the ends
    // differ much in size) where they leave it or stall.
    void Root_Between(mpfr_t out, const mpfr_t low0, const mpfr_t high0) const
    {
        Big_Number low(precision), high(precision), value(precision), slope(precision), step(precision),
            next(precision);
        mpfr_set(low.v, low0, MPFR_RNDN);
        mpfr_set(high.v, high0, MPFR_RNDN);
        Value(value.v, low.v);
        const int sign_low = mpfr_sgn(value.v);
        Value(value.v, high.v);
        if (sign_low == 0 || mpfr_sgn(value.v) == 0 || sign_low == mpfr_sgn(value.v)) {
            // A root at an end, as far as this precision can tell.
            Value(value.v, low.v);
            mpfr_set(out, mpfr_sgn(value.v) == 0 ? low.v : high.v, MPFR_RNDN);
            return;
        }
        Halve(out, low.v, high.v);
        mpfr_ptr x = out;
        for (long i = 0; i < 20 * precision; ++i) {
            Value(value.v, x);
            const int s = mpfr_sgn(value.v);
            if (s == 0) return;
            if (s == sign_low) mpfr_set(low.v, x, MPFR_RNDN); else mpfr_set(high.v, x, MPFR_RNDN);
            Slope(slope.v, x);
            mpfr_div(step.v, value.v, slope.v, MPFR_RNDN);
            mpfr_sub(next.v, x, step.v, MPFR_RNDN);
            // Newton's step, if it stays inside and is small beside the bracket.
            Big_Number width(precision), unit(precision);
            mpfr_sub(width.v, high.v, low.v, MPFR_RNDN);
            mpfr_abs(width.v, width.v, MPFR_RNDN);
            mpfr_abs(step.v, step.v, MPFR_RNDN);
            // Converged: the step or the bracket down to a few units of the last place.
            mpfr_abs(unit.v, x, MPFR_RNDN);
            mpfr_div_2si(unit.v, unit.v, precision - 4, MPFR_RNDN);
            if (mpfr_cmp(width.v, unit.v) <= 0) return;
            const bool converged = mpfr_cmp(step.v, unit.v) <= 0;
            mpfr_mul_2ui(step.v, step.v, 2, MPFR_RNDN);
            const bool inside = mpfr_regular_p(next.v) && mpfr_cmp(next.v, Min(low, high)) > 0 &&
                                mpfr_cmp(next.v, Max(low, high)) < 0 && mpfr_cmp(step.v, width.v) < 0;
            if (inside) {
                mpfr_set(x, next.v, MPFR_RNDN);
                if (converged) return;
            } else {
                Halve(x, low.v, high.v);
                if (mpfr_equal_p(x, low.v) || mpfr_equal_p(x, high.v)) return;
            }
        }
    }

    mpfr_prec_t precision;

private:
    static const mpfr_t& Min(const Big_Number& x, const Big_Number& y)
    {
        return mpfr_lessequal_p(x.v, y.v) ? x.v : y.v;
    }
    static const mpfr_t& Max(const Big_Number& x, const Big_Number& y)
    {
        return mpfr_lessequal_p(x.v, y.v) ? y.v : x.v;
    }

    // The middle of the bracket: by exponent where the ends differ much in
    // size, so that roots of any size are reached in few steps.
    void Halve(mpfr_t out, const mpfr_t low, const mpfr_t high) const
    {
        if (mpfr_sgn(low) * mpfr_sgn(high) < 0) {
            mpfr_set_ui(out, 0, MPFR_RNDN);
            return;
        }
        const mpfr_exp_t el = mpfr_zero_p(low) ? mpfr_get_exp(high) - 2000 : mpfr_get_exp(low);
        const mpfr_exp_t eh = mpfr_zero_p(high) ? mpfr_get_exp(low) - 2000 : mpfr_get_exp(high);
        if (el - eh > 2 || eh - el > 2) {
            const int sign = mpfr_sgn(low) != 0 ? mpfr_sgn(low) : mpfr_sgn(high);
            mpfr_set_si_2exp(out, sign, (el + eh) / 2, MPFR_RNDN);
            const bool inside = mpfr_less_p(low, high) ? mpfr_less_p(low, out) && mpfr_less_p(out, high)
                                                       : mpfr_less_p(high, out) && mpfr_less_p(out, low);
            if (inside) return;
        }
        mpfr_add(out, low, high, MPFR_RNDN);
        mpfr_div_2ui(out, out, 1, MPFR_RNDN);
    }

    mpfr_t coefficient[4];
};

// The real roots, ascending, to about precision bits (each in an interval
// where p is monotonic where there are three).
std::vector<Q> Approximate_Real_Roots(const Coefficients& p, int discriminant_sign, mpfr_prec_t precision)
{
    Approximation approximation(p, precision);
    Big_Number bound(precision), low(precision), root(precision), c1(precision), c2(precision);
    approximation.Root_Bound(bound.v);
    mpfr_neg(low.v, bound.v, MPFR_RNDN);
    std::vector<Q> roots;
    if (discriminant_sign < 0) {
        approximation.Root_Between(root.v, low.v, bound.v);
        roots.push_back(Rational_Of(root.v));
        return roots;
    }
    approximation.Critical_Points(c1.v, c2.v);
    approximation.Root_Between(root.v, low.v, c1.v);
    roots.push_back(Rational_Of(root.v));
    approximation.Root_Between(root.v, c1.v, c2.v);
    roots.push_back(Rational_Of(root.v));
    approximation.Root_Between(root.v, c2.v, bound.v);
    roots.push_back(Rational_Of(root.v));
    return roots;
}

mpfr_prec_t Starting_Precision(const Coefficients& p)
{
    return 320 + Exponent_Spread(p);
}

// Whether every candidate is the rounding of as many distinct roots as it
// stands for: Sturm's count of the roots strictly between its half-way
// points, plus those exactly on them that round to it (ties to even).
bool Certified(const Polynomial& p, const std::vector<Polynomial>& sturm, const std::vector<double>& candidates)
{
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (i > 0 && std::memcmp(&candidates[i], &candidates[i - 1], sizeof(double)) == 0) continue;
        int wanted = 0;
        for (const double c : candidates) wanted += std::memcmp(&c, &candidates[i], sizeof c) == 0;
        const Rounding_Interval r = Interval_Of(candidates[i]);
        int count = Sign_Changes(sturm, r.low) - Sign_Changes(sturm, r.high);
        const bool root_at_high = Sign_At(p, r.high) == 0, root_at_low = Sign_At(p, r.low) == 0;
        if (root_at_high) --count;
        if (Is_Even(candidates[i])) count += root_at_high + root_at_low;
        if (count != wanted) return false;
    }
    return true;
}

// Where a root lies exactly half-way, the candidate becomes the even neighbour.
double Settle_Tie(const Polynomial& p, double x)
{
    const Rounding_Interval r = Interval_Of(x);
    if (Sign_At(p, r.high) == 0) return Is_Even(x) ? x : Next_Up(x);
    if (Sign_At(p, r.low) == 0) return Is_Even(x) ? x : Next_Down(x);
    return x;
}

// Ends of an interval, exact: [low, high].
struct Bracket {
    Q low, high;
};

bool Strictly_Inside(const Bracket& b, const Rounding_Interval& r)
{
    const bool above_low = r.low.infinite < 0 || (r.low.infinite == 0 && b.low > r.low.x);
    const bool below_high = r.high.infinite > 0 || (r.high.infinite == 0 && b.high < r.high.x);
    return above_low && below_high;
}

// The pair u +- iv, v > 0, from the real root r by Vieta's relations:
// u = (-b/a - r)/2 and v^2 = c/a - 2ur - u^2 = 3r^2/4 + br/(2a) + c/a - b^2/(4a^2),
// r known exactly in a bracket that is halved until both round certainly.
bool Round_Pair(const Coefficients& p, const Polynomial& cubic, Bracket r, Rounded_Roots* out)
{
    const Q a(p.a), b(p.b), c(p.c);
    const int sign_a = p.a > 0 ? 1 : -1;
    const Q sum = -b / a;
    // u = 0 exactly where p(-b/a) = 0.
    const bool real_part_zero = Value_At(cubic, sum) == 0;
    for (int halvings = 0; halvings < 64; ++halvings) {
        const Bracket u{(sum - r.high) / 2, (sum - r.low) / 2};
        auto v_squared = [&](const Q& x) -> Q { return Q(3, 4) * x * x + b * x / (2 * a) + c / a - b * b / (4 * a * a); };
        Q low = v_squared(r.low), high = v_squared(r.high);
        if (low > high) std::swap(low, high);
        const Q vertex = -b / (3 * a);  // where v^2 as a function of r turns
        if (vertex > r.low && vertex < r.high) low = std::min(low, v_squared(vertex));
        const double u_candidate = real_part_zero ? 0.0 : Nearest_Double_Of((u.low + u.high) / 2);
        bool u_done = real_part_zero || Strictly_Inside(u, Interval_Of(u_candidate));
        // v from v^2: compare squares of the half-way points (of positive ones).
        double v_rounded = 0;
        bool v_done = false;
        if (high > 0) {
            mpfr_t t;
            mpfr_init2(t, 200);
            mpfr_set_q(t, Q(low > 0 ? Q((low + high) / 2) : high).get_mpq_t(), MPFR_RNDN);
            mpfr_sqrt(t, t, MPFR_RNDN);
            v_rounded = mpfr_get_d(t, MPFR_RNDN);
            mpfr_clear(t);
            const Rounding_Interval r_v = Interval_Of(v_rounded);
            const bool above_low = r_v.low.infinite == 0 && (r_v.low.x <= 0 || low > r_v.low.x * r_v.low.x);
            const bool below_high = r_v.high.infinite > 0 || (r_v.high.infinite == 0 && high < r_v.high.x * r_v.high.x);
            v_done = above_low && below_high;
        }
        if (u_done && v_done) {
            out->pair_real = real_part_zero ? (p.d == 0 ? p.b : 0.0) / (p.a * -2) : u_candidate;
            out->pair_imag = v_rounded;
            return true;
        }
        // u exactly on a half-way point: -b/a - 2m is then the root.
        if (!u_done) {
            const Rounding_Interval r_u = Interval_Of(u_candidate);
            for (const Point& m : {r_u.low, r_u.high}) {
                if (m.infinite == 0 && Value_At(cubic, sum - 2 * m.x) == 0) return false;
            }
        }
        if (r.low == r.high) return false;
        const Q middle = (r.low + r.high) / 2;
        const int s = sign_a * Sign_Of(Value_At(cubic, middle));
        if (s > 0) r.high = middle; else if (s < 0) r.low = middle; else r.low = r.high = middle;
    }
    return false;
}

}  // namespace

int Exact_Discriminant_Sign(const Coefficients& p)
{
    const Q a(p.a), b(p.b), c(p.c), d(p.d);
    return Sign_Of(18 * a * b * c * d - 4 * b * b * b * d + b * b * c * c - 4 * a * c * c * c - 27 * a * a * d * d);
}

Rounded_Roots Correctly_Rounded_Roots(const Coefficients& p)
{
    Rounded_Roots out{};
    out.discriminant_sign = Exact_Discriminant_Sign(p);
    const Polynomial cubic = Cubic_Of(p);
    const Q a(p.a), b(p.b), c(p.c), d(p.d);
    if (out.discriminant_sign == 0) {
        // Rational roots: checked to be roots of p, p' (and p'') before use.
        out.real_count = 3;
        const Q reduced = b * b - 3 * a * c;
        std::vector<Q> roots;
        if (reduced == 0) {
            roots.assign(3, -b / (3 * a));
        } else {
            const Q twice = (9 * a * d - b * c) / (2 * reduced);
            const Q once = (4 * a * b * c - 9 * a * a * d - b * b * b) / (a * reduced);
            roots = {twice, twice, once};
        }
        const Polynomial slope = Derivative(cubic), curvature = Derivative(slope);
        if (Value_At(cubic, roots[0]) != 0 || Value_At(slope, roots[0]) != 0 || Value_At(cubic, roots[2]) != 0 ||
            (reduced == 0 && Value_At(curvature, roots[0]) != 0)) {
            throw std::logic_error("reference: the multiple-root formulas do not give roots");
        }
        for (int k = 0; k < 3; ++k) out.real[k] = Nearest_Double_Of(roots[static_cast<std::size_t>(k)]);
        std::sort(out.real, out.real + 3);
        return out;
    }
    out.real_count = out.discriminant_sign > 0 ? 3 : 1;
    const std::vector<Polynomial> sturm = Sturm_Sequence(cubic);
    for (mpfr_prec_t precision = Starting_Precision(p); precision < 200000; precision *= 2) {
        const std::vector<Q> approximations = Approximate_Real_Roots(p, out.discriminant_sign, precision);
        std::vector<double> candidates;
        for (const Q& r : approximations) candidates.push_back(Settle_Tie(cubic, Nearest_Double_Of(r)));
        if (!Certified(cubic, sturm, candidates)) continue;
        for (std::size_t k = 0; k < candidates.size(); ++k) out.real[k] = candidates[k];
        if (out.discriminant_sign > 0) return out;
        // A bracket of the real root: a close one around the approximation
        // where p changes sign there, else its rounding interval.
        const Q r = approximations[0];
        const int sign_a = p.a > 0 ? 1 : -1;
        Bracket bracket{0, 0};
        bool bracketed = p.d == 0;
        for (const mpfr_prec_t bits : {precision - 32, precision / 2}) {
            if (bracketed) break;
            const Q reach = (r == 0 ? Q(1) : Q(abs(r))) / Q(mpz_class(1) << static_cast<unsigned long>(bits));
            bracket = {r - reach, r + reach};
            bracketed = sign_a * Sign_Of(Value_At(cubic, bracket.low)) < 0 &&
                        sign_a * Sign_Of(Value_At(cubic, bracket.high)) > 0;
        }
        if (!bracketed) {
            const Rounding_Interval ends = Interval_Of(candidates[0]);
            if (ends.low.infinite || ends.high.infinite) continue;
            bracket = {ends.low.x, ends.high.x};
        }
        if (Round_Pair(p, cubic, bracket, &out)) return out;
    }
    throw std::runtime_error("reference: no certain rounding");
}

namespace {

bool Same_Bits(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

std::string Text_Of(double x)
{
    std::ostringstream s;
    s.precision(17);
    s << x;
    return s.str();
}

// Where Newton's iteration from -1000000 stops, as the program defines it:
// each operation rounded to 53 bits, but in MPFR's exponent range, where
// nothing overflows (the program's scaled variable gives the same). It stops
// at a zero derivative or on an iterate seen among the last few (two equal
// iterates, or a cycle about a root); false where it has not within
// max_passes.
bool Newton_Stop(const Coefficients& p, double* stop)
{
    constexpr int max_passes = 5000, remembered = 8;
    mpfr_t a, b, c, d, x, slope, step, t;
    for (mpfr_t* v : {&a, &b, &c, &d, &x, &slope, &step, &t}) mpfr_init2(*v, 53);
    mpfr_set_d(a, p.a, MPFR_RNDN);
    mpfr_set_d(b, p.b, MPFR_RNDN);
    mpfr_set_d(c, p.c, MPFR_RNDN);
    mpfr_set_d(d, p.d, MPFR_RNDN);
    mpfr_set_d(x, -1000000, MPFR_RNDN);
    mpfr_t last[remembered];
    for (mpfr_t& v : last) {
        mpfr_init2(v, 53);
        mpfr_set_nan(v);
    }
    bool stopped = false;
    for (int pass = 0; pass < max_passes && !stopped; ++pass) {
        // ((a 3) x) x + (b + b) x + c
        mpfr_mul_ui(slope, a, 3, MPFR_RNDN);
        mpfr_mul(slope, slope, x, MPFR_RNDN);
        mpfr_mul(slope, slope, x, MPFR_RNDN);
        mpfr_add(t, b, b, MPFR_RNDN);
        mpfr_mul(t, t, x, MPFR_RNDN);
        mpfr_add(slope, slope, t, MPFR_RNDN);
        mpfr_add(slope, slope, c, MPFR_RNDN);
        if (mpfr_zero_p(slope)) break;
        // ((((a + a) x) x) x + (b x) x - d) / slope
        mpfr_add(step, a, a, MPFR_RNDN);
        for (int k = 0; k < 3; ++k) mpfr_mul(step, step, x, MPFR_RNDN);
        mpfr_mul(t, b, x, MPFR_RNDN);
        mpfr_mul(t, t, x, MPFR_RNDN);
        mpfr_add(step, step, t, MPFR_RNDN);
        mpfr_sub(step, step, d, MPFR_RNDN);
        mpfr_div(step, step, slope, MPFR_RNDN);
        for (const mpfr_t& v : last) stopped = stopped || mpfr_equal_p(v, step);
        mpfr_set(last[pass % remembered], x, MPFR_RNDN);
        mpfr_set(x, step, MPFR_RNDN);
    }
    *stop = mpfr_get_d(x, MPFR_RNDN);
    for (mpfr_t* v : {&a, &b, &c, &d, &x, &slope, &step, &t}) mpfr_clear(*v);
    for (mpfr_t& v : last) mpfr_clear(v);
    return stopped;
}

// Of three real roots in ascending order, the one Newton's iteration from
// -1000000 settles on, or -1 where it settles on none (it does not stop, or
// stops far from every root, at a zero derivative or in a cycle).
int Root_Newton_Reaches(const Coefficients& p, const double real[3])
{
    double stop;
    if (!Newton_Stop(p, &stop)) return -1;
    int nearest = -1;
    for (int k = 0; k < 3; ++k) {
        if (real[k] == stop) return k;
        if (std::isinf(real[k]) || std::isinf(stop)) continue;
        if (nearest < 0 || std::fabs(real[k] - stop) < std::fabs(real[nearest] - stop)) nearest = k;
    }
    if (nearest < 0) return -1;
    const double gap = std::fabs(real[nearest] - stop);
    return gap <= 0x1p-20 * std::fabs(stop) || gap <= 0x1p-1000 ? nearest : -1;
}

}  // namespace

Rounding_Verdict Judge_Rounding(const Coefficients& p, const Printed_Roots_Of_Cubic& printed)
{
    const Rounded_Roots exact = Correctly_Rounded_Roots(p);
    Rounding_Verdict verdict;
    std::ostringstream why;
    auto wrong_root = [&](const char* which, double expected, double actual) {
        if (Same_Bits(expected, actual)) return;
        ++verdict.roots_wrong;
        why << which << " is " << Text_Of(actual) << ", the exact root rounds to " << Text_Of(expected) << "; ";
    };
    if (exact.discriminant_sign < 0) {
        if (!(printed.imag2 > 0 && printed.imag3 < 0)) {
            verdict.structure_wrong = true;
            why << "the discriminant is negative but no complex pair is printed; ";
        }
        wrong_root("X1", exact.real[0], printed.real1);
        wrong_root("X2's real part", exact.pair_real, printed.real2);
        wrong_root("X2's imaginary part", exact.pair_imag, printed.imag2);
        wrong_root("X3's real part", exact.pair_real, printed.real3);
        wrong_root("X3's imaginary part", -exact.pair_imag, printed.imag3);
    } else {
        if (!Same_Bits(printed.imag2, 0.0) || !Same_Bits(printed.imag3, 0.0)) {
            verdict.structure_wrong = true;
            why << "the roots are all real (discriminant " << (exact.discriminant_sign > 0 ? "positive" : "zero")
                << ") but the imaginary parts printed are " << Text_Of(printed.imag2) << " and "
                << Text_Of(printed.imag3) << "; ";
        }
        // X1 is fixed where d = 0 (+0, or -b/a where c = 0 too), where
        // -1000000 is left of every root (the leftmost root), and otherwise
        // where Newton's iteration from there settles (the root it settles
        // on); the other two in descending order.
        double rest[3] = {exact.real[0], exact.real[1], exact.real[2]};
        int first = -1;
        if (p.c == 0 && p.d == 0) {
            for (int k = 0; k < 3; ++k) rest[k] = exact.real[k] == 0 ? 0.0 : exact.real[k];
            first = rest[0] != 0 ? 0 : 2;
            if (p.b == 0) first = 0;
        } else if (p.d == 0) {
            for (int k = 0; k < 3 && first < 0; ++k) first = exact.real[k] == 0 ? k : -1;
            if (first >= 0) rest[first] = 0.0;  // the closed form's +0
        } else if (exact.real[0] >= -1000000) {
            first = 0;
        } else {
            first = Root_Newton_Reaches(p, exact.real);
            // Where the iteration does not settle, any root.
            for (int k = 0; k < 3 && first < 0; ++k) first = Same_Bits(exact.real[k], printed.real1) ? k : -1;
            if (first < 0) first = 0;
        }
        wrong_root("X1", rest[first], printed.real1);
        double others[2];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            if (k != first) others[n++] = rest[k];
        }
        wrong_root("X2", std::max(others[0], others[1]), printed.real2);
        wrong_root("X3", std::min(others[0], others[1]), printed.real3);
    }
    verdict.why = why.str();
    return verdict;
}
