#ifndef TESTS_REFERENCE_H
#define TESTS_REFERENCE_H

#include <array>
#include <string>

// A cubic's coefficients, a*x^3 + b*x^2 + c*x + d.
struct Coefficients {
    double a, b, c, d;
};

// A root computed in arithmetic of 640 bits and more (as much more as the
// coefficients' exponents are apart) from the exact double coefficients,
// held as an unevaluated sum hi + lo for each part, with its condition number
// kappa = (|a||z|^3 + |b||z|^2 + |c||z| + |d|) / (|z| |p'(z)|).
struct Reference_Root {
    double re_hi, re_lo, im_hi, im_lo;
    double kappa;
};

std::array<Reference_Root, 3> Reference_Roots(const Coefficients& p);

// The sign of the discriminant 18abcd - 4b^3 d + b^2 c^2 - 4ac^3 - 27a^2 d^2
// of the cubic whose coefficients are exactly these doubles, in rational
// arithmetic.
int Exact_Discriminant_Sign(const Coefficients& p);

// The exact roots of that cubic, each rounded once to the nearest double
// (ties to even; beyond the double range the infinity of its sign, below it
// the nearest subnormal or a zero of its sign). Approximations in MPFR at
// working precisions raised until every rounding is certain; certain by
// exact rational comparisons with the half-way points between doubles
// (Sturm sequences count the roots between them).
struct Rounded_Roots {
    int discriminant_sign;
    // The real roots in ascending order, a multiple root repeated: three
    // unless the discriminant is negative, and then one.
    int real_count;
    double real[3];
    // The complex pair u +- iv, v > 0, where the discriminant is negative. An
    // exactly zero u carries the sign of b/(-2a) with b replaced by +0
    // unless d = 0, as the solver's deflated quadratic gives it.
    double pair_real, pair_imag;
};

Rounded_Roots Correctly_Rounded_Roots(const Coefficients& p);

// The three roots as the dialogue prints them.
struct Printed_Roots_Of_Cubic {
    double real1, real2, imag2, real3, imag3;
};

// Printed roots judged against the reference, bit for bit (signs of zero
// included): the structure (a pair exactly where the discriminant is
// negative, imaginary parts +0 otherwise), every root correctly rounded,
// X2 >= X3 where real, and X1 the leftmost root where -1000000 is left of
// every real root, else the root Newton's iteration from there settles on
// where it does (X1 = +0 where d = 0). why is empty when all holds.
struct Rounding_Verdict {
    bool structure_wrong = false;
    int roots_wrong = 0;
    std::string why;
};

Rounding_Verdict Judge_Rounding(const Coefficients& p, const Printed_Roots_Of_Cubic& printed);

#endif
