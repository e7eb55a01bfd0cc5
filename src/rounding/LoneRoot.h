// The one root that a split cubic holds far apart from its other two
// (Split_Of), from the quotient of two coefficients alone: the three roots
// sum to -b/a, so the large root is -b/a less the two small ones' sum; the
// reciprocals of the roots sum to -c/d, so the small root's reciprocal is
// -c/d less the two large ones' reciprocals. Pellet's theorem bounds those
// two by a power of two read from the coefficients' exponents, and shows
// the lone root real.
#ifndef LONE_ROOT_H
#define LONE_ROOT_H

#include "arith/Cubic.h"
#include "arith/PowerOfTwoScaling.h"
#include "rounding/RootProofs.h"

// |R 2^-e - (center + rest)| <= radius for the lone root R, in any range,
// for finite coefficients with a and d non-zero, and b (Large_Root) or c
// (Small_Root) too; false where the coefficients' exponents lie too close
// together for Pellet's condition (a split by fewer than a few bits).
bool Enclose_Lone_Root(const Cubic& entered, Split split, Real_Root_Enclosure* root);

// The double nearest R where the enclosure lies within its rounding
// interval: beyond the double range the infinity of its sign, below it a
// subnormal or a zero of its sign. *root is the enclosure wherever one
// holds (radius < 0 where none does).
Proven_Real_Root Prove_Lone_Root(const Cubic& entered, Split split, Real_Root_Enclosure* root);

#endif
