// Where Newton's iteration from -1000000 goes: from the exact signs of p,
// p' and p'' at its first iterates, the root Fourier's condition shows it
// bound for, or the point where two equal iterates end it.
#ifndef NEWTON_COURSE_H
#define NEWTON_COURSE_H

#include "arith/Cubic.h"

// What the first iterates showed of where the iteration goes: the index
// (0, 1, 2 from the left among three real roots) of the root it is bound
// for, or the point stop (in x) where two equal iterates end it; neither
// where they showed nothing.
struct Newton_Course {
    int index = -1;
    bool stopped = false;
    double stop = 0;

    bool Known() const { return index >= 0 || stopped; }
};

// Newton's step for a cubic with three real roots converges monotonically
// from any x where p(x) p''(x) > 0 onto the next root in the direction it
// moves: p has one sign of curvature between x and that root, its tangent
// at x lies on the far side of the graph from the axis, and so each step
// lands short of the root or on it (Fourier's condition; the next root
// lies on x's side of the inflection point, as p changes sign once between
// x and it). The iterates are the solver's own, those of p, the entered
// cubic scaled by 2^m, where one scaling holds the roots (otherwise p is
// null and the steps are exact, rounded to 53 bits); the signs are exact, in x.
Newton_Course Newton_Course_Of(const Cubic& entered, const Cubic* p, int m);

// Of three real roots in ascending order, the one nearest x where the
// iteration stopped (the first of two as near).
int Nearest_Root_Index(const double sorted[3], double x);

// The signs of p(y), p'(y) and p''(y) for a cubic with exact coefficients at
// a double y, from floating point within proven bounds: known only where
// every one of the three values exceeds its bound.
struct Cubic_Signs {
    bool known;
    int value, slope, curvature;
};
Cubic_Signs Floating_Point_Signs(const Cubic& p, double y);

#endif
