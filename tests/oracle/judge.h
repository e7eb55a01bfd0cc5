#ifndef TESTS_JUDGE_H
#define TESTS_JUDGE_H

#include <string>

#include "coefficients.h"

// The three roots as the dialogue prints them.
struct Printed_Roots_Of_Cubic {
    double real1, real2, imag2, real3, imag3;
};

// Printed roots judged against the correctly rounded roots, bit for bit (signs of zero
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
