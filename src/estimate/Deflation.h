// The quadratic left when a real root is divided out of a cubic, and the
// refinement of that quadratic's roots against the cubic itself.
#ifndef DEFLATION_H
#define DEFLATION_H

#include "arith/Complex.h"
#include "arith/Cubic.h"

struct Quadratic {
    double a, b, c;
};

// p(x) / (x - r) for a root r of p, the remainder dropped.
Quadratic Deflate(const Cubic& p, double r);

// A real root x of the deflated quadratic after Newton's steps against p,
// or x itself where the steps went as far as halfway to the first root or
// to the other root of the quadratic.
double Refine_Deflated_Root(const Cubic& p, double x, double first, double other);

// The same for the upper root z of a complex pair: kept where it stayed
// closer to the start than to the first root and to its own conjugate.
Complex Refine_Deflated_Pair(const Cubic& p, Complex z, double first);

// Half the distance between the two roots of p near its critical point u,
// as the parabola through p(u) with p's curvature there has them:
// sqrt|2 p(u) / p''(u)|; for a pair near the real axis, the imaginary part.
// |u| 2^-26 where that is zero or not finite.
double Spread_At(const Cubic& p, double u);

// The zero of p' nearest x, where p'' is far from zero.
double Critical_Point(const Cubic& p, double x);

// Two real roots of p close together about its critical point u: low and
// high, or false where p has a pair there, or a double root, or two roots
// closer than p(u)'s rounding can tell.
bool Close_Real_Roots(const Cubic& p, double u, double* low, double* high);

#endif
