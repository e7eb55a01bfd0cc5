// The double nearest a real number that is known only through exact
// comparisons with dyadic numbers: a search over the doubles' bit patterns.
#ifndef NEAREST_DOUBLE_H
#define NEAREST_DOUBLE_H

#include "arith/Dyadic.h"
#include "arith/FunctionRef.h"

// sign(value - m), exactly.
using Side_Of = Function_Ref<int(const Dyadic& m)>;

// The double nearest value, ties to even, beyond the double range the
// infinity of its sign (from DBL_MAX + ulp/2 on, as IEEE 754 rounds), below
// it the nearest subnormal or zero. An exact zero gives +0 and a negative
// value that rounds to zero gives -0. start is where the search begins:
// the nearer, the fewer comparisons (one or two when it is the answer, about
// 2 log2 of its distance in doubles otherwise, at most about 130).
double Nearest_Double(const Side_Of& side, double start);

// The same where a cheaper test may tell the side of the midpoint between x
// and the next double above it: sign(value - midpoint), or side_undecided,
// and then the exact comparison tells. side is asked at a midpoint only
// right after quick_side at the same one (and at zero, which is none).
constexpr int side_undecided = 2;
using Quick_Side_Of = Function_Ref<int(double x)>;
double Nearest_Double(const Side_Of& side, const Quick_Side_Of& quick_side, double start);

// The half-way point between x and the next double above it (for the
// largest double, the point from which values round to infinity).
Dyadic Midpoint_Above(double x);

#endif
