// The roots to 640 bits and more: one real root by bisection, the other two
// from the quadratic left after dividing it out.
#include "approximate_roots.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// Working precision: 640 bits beyond what the spread of the coefficients'
// exponents can cancel.
mpfr_prec_t bits = 640;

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
