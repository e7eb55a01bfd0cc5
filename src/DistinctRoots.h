// The common case first: a cubic whose roots one scaling holds, each root
// settled by its first proof.
#ifndef DISTINCT_ROOTS_H
#define DISTINCT_ROOTS_H

#include <limits>

#include "arith/Cubic.h"
#include "arith/PowerOfTwoScaling.h"
#include "rounding/RootProofs.h"
#include "rounding/ScaledCubic.h"

// Three distinct real roots in ascending order (pair_imag 0), or the one
// real root real[0] and the pair pair_real +- i pair_imag, pair_imag > 0;
// each the exact root rounded once.
struct Distinct_Roots {
    double real[3];
    double pair_real, pair_imag;
};

// The roots of the entered cubic, all four coefficients finite, a non-zero,
// and d or else c non-zero (then 0 is the one root not proven, exact),
// b or c non-zero, scaled by Scaling_Of(entered, true), where
// the closed form's root and the roots left beside it are each proven at
// once and lie in the normal range: the path most cubics take, without the
// general solver's bookkeeping. False where anything is left open (a root
// the proof cannot settle, a multiple root, roots too far apart for one
// scaling), and the general solver takes over. estimate is
// Unscaled_Closed_Form_Root(entered), taken before the scaling so that the
// two run side by side; where it is NaN the closed form runs on the scaled
// cubic.
bool Proven_Distinct_Roots(const Cubic& entered, const Cubic_Scaling& scaling, double estimate, Distinct_Roots* roots);

// Its first step alone: the cubic in the scaling Scaling_Of made (no
// split), and in it the closed form's root proven, *x1 with its enclosure
// (where d = 0, the root 0, exact); false where that root is not settled.
// estimate as for Proven_Distinct_Roots.
Scaled_Cubic Common_Scaling(const Cubic& entered, const Cubic_Scaling& scaling);
bool Proven_First_Root(const Scaled_Cubic& scaled, double estimate, Real_Root_Enclosure* enclosure, double* x1);

// The same where the roots lie too far apart for one scaling (split as
// Scaling_Of found it, the coefficients finite, d non-zero): the one root
// apart from its two coefficients alone (rounding/LoneRoot.h) or proven in
// a scaling of its own; a pair beside it from it by Vieta's relations, or
// proven in its own scaling; two real roots far apart too as the other
// end's lone root and the middle one from both, or each proven in a
// scaling. Three real roots whose estimates reach left of left_limit are
// left to the general solver before any proof (the dialogue follows
// Newton's iteration there).
bool Proven_Split_Roots(const Cubic& entered, Split split, Distinct_Roots* roots,
                        double left_limit = -std::numeric_limits<double>::infinity());

#endif
