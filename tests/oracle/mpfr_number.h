// An MPFR number of a fixed precision that frees itself: zero, or a double
// exactly.
#ifndef TESTS_MPFR_NUMBER_H
#define TESTS_MPFR_NUMBER_H

#include <mpfr.h>

template <mpfr_prec_t bits>
struct Mpfr_Number {
    mpfr_t v;
    Mpfr_Number() { mpfr_init2(v, bits); mpfr_set_zero(v, 1); }
    explicit Mpfr_Number(double x) : Mpfr_Number() { mpfr_set_d(v, x, MPFR_RNDN); }
    ~Mpfr_Number() { mpfr_clear(v); }
    Mpfr_Number(const Mpfr_Number&) = delete;
    Mpfr_Number& operator=(const Mpfr_Number&) = delete;
};

#endif
