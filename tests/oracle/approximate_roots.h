#ifndef TESTS_APPROXIMATE_ROOTS_H
#define TESTS_APPROXIMATE_ROOTS_H

#include <array>

#include "coefficients.h"

// A root computed in arithmetic of 640 bits and more (as much more as the
// coefficients' exponents are apart) from the exact double coefficients,
// held as an unevaluated sum hi + lo for each part, with its condition number
// kappa = (|a||z|^3 + |b||z|^2 + |c||z| + |d|) / (|z| |p'(z)|).
struct Reference_Root {
    double re_hi, re_lo, im_hi, im_lo;
    double kappa;
};

std::array<Reference_Root, 3> Reference_Roots(const Coefficients& p);

#endif
