// The discriminant of a cubic with double coefficients,
// 18abcd - 4b^3 d + b^2 c^2 - 4ac^3 - 27a^2 d^2: its sign, exactly.
#ifndef DISCRIMINANT_H
#define DISCRIMINANT_H

#include "arith/Dyadic.h"
#include "arith/ProductSum.h"

// 1: three distinct real roots; 0: a multiple root; -1: one real root and a
// complex-conjugate pair. A floating-point filter with a proven error bound
// decides almost every cubic; exact arithmetic the rest.
int Discriminant_Sign(double a, double b, double c, double d);

// The discriminant exactly, rounded to its leading parts, without dyadic
// numbers; false where its terms lie too far apart for that
// (Exact_Product_Sum).
bool Discriminant_Leading_Parts(double a, double b, double c, double d, Leading_Parts* discriminant);
// The same from the exact products of two coefficients that its terms take.
bool Discriminant_Leading_Parts(const Exact_Pair& ad, const Exact_Pair& bc, const Exact_Pair& bb,
                                const Exact_Pair& bd, const Exact_Pair& ac, const Exact_Pair& cc,
                                Leading_Parts* discriminant);

Dyadic Exact_Discriminant(const Dyadic& a, const Dyadic& b, const Dyadic& c, const Dyadic& d);

#endif
