// The three roots the program prints, each the exact root of the cubic whose
// coefficients are the entered doubles, rounded once to the nearest double.
#ifndef EXACT_ROOTS_H
#define EXACT_ROOTS_H

// X1, then X2 and X3 as real and imaginary parts.
struct Printed_Roots {
    double real1, real2, imag2, real3, imag3;
};

// The floating-point solver's roots are the estimates from which the proofs
// and, where those cannot decide, the exact searches start; they decide
// nothing else but which root is X1 where -1000000, the start of Newton's
// iteration, is not left of every real root.
//
// X1 is the real root Newton's iteration from -1000000 reaches: left of every
// real root, it climbs monotonically to the leftmost; otherwise the root
// nearest the solver's X1. X2 and X3 are the other two: the larger and the
// smaller real root, or u + iv and u - iv. Closed forms stay where b, c or d
// are zero: 0 for a x^3; -b/a and two zeros for a x^3 + b x^2; X1 = 0 where d
// is zero. Where the pair's real part is exactly zero, it keeps the sign of
// the solver's formula b/(-2a) for its deflated quadratic, whose linear
// coefficient is then b itself where d = 0 and a r + b = +0 otherwise.
// A multiple root is printed as the same double each time it occurs.
Printed_Roots Exactly_Rounded_Roots(double a, double b, double c, double d, const Printed_Roots& estimates);

#endif
