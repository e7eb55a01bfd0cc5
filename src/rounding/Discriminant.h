// The discriminant of a cubic with double coefficients,
// 18abcd - 4b^3 d + b^2 c^2 - 4ac^3 - 27a^2 d^2: its sign, exactly.
#ifndef DISCRIMINANT_H
#define DISCRIMINANT_H

#include "arith/Dyadic.h"

// 1: three distinct real roots; 0: a multiple root; -1: one real root and a
// complex-conjugate pair. A floating-point filter with a proven error bound
// decides almost every cubic; exact arithmetic the rest.
int Discriminant_Sign(double a, double b, double c, double d);

Dyadic Exact_Discriminant(const Dyadic& a, const Dyadic& b, const Dyadic& c, const Dyadic& d);

#endif
