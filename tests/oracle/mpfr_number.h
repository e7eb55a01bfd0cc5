// An MPFR number of a fixed precision that frees itself: zero, or a double
// exactly; and a cubic's value and slope in such numbers.
#ifndef TESTS_MPFR_NUMBER_H
#define TESTS_MPFR_NUMBER_H

#include <mpfr.h>

#include <initializer_list>

template <mpfr_prec_t bits>
struct Mpfr_Number {
    mpfr_t v;
    Mpfr_Number() { mpfr_init2(v, bits); mpfr_set_zero(v, 1); }
    explicit Mpfr_Number(double x) : Mpfr_Number() { mpfr_set_d(v, x, MPFR_RNDN); }
    ~Mpfr_Number() { mpfr_clear(v); }
    Mpfr_Number(const Mpfr_Number&) = delete;
    Mpfr_Number& operator=(const Mpfr_Number&) = delete;
};

// p(x) and p'(x) = (3a x + 2b) x + c for a cubic's double coefficients (any
// type with members a, b, c, d) by Horner's rule, exact where the precision
// holds every product.
template <class Cubic_Coefficients, mpfr_prec_t bits>
void Value_And_Slope(const Cubic_Coefficients& p, const mpfr_t x, Mpfr_Number<bits>& value, Mpfr_Number<bits>& slope)
{
    mpfr_set_d(value.v, p.a, MPFR_RNDN);
    mpfr_mul_ui(slope.v, value.v, 3, MPFR_RNDN);
    for (const double coefficient : {p.b, p.c, p.d}) {
        mpfr_mul(value.v, value.v, x, MPFR_RNDN);
        mpfr_add_d(value.v, value.v, coefficient, MPFR_RNDN);
    }
    mpfr_mul(slope.v, slope.v, x, MPFR_RNDN);
    mpfr_add_d(slope.v, slope.v, 2 * p.b, MPFR_RNDN);
    mpfr_mul(slope.v, slope.v, x, MPFR_RNDN);
    mpfr_add_d(slope.v, slope.v, p.c, MPFR_RNDN);
}

#endif
