// The parts of a complex pair u +- iv proven as real roots of two resolvent
// cubics, where the complex proof cannot resolve them: u far smaller than
// the pair's modulus, or v far smaller than the distances between the roots.
#ifndef PAIR_PARTS_H
#define PAIR_PARTS_H

#include "arith/Cubic.h"
#include "rounding/ExactCubic.h"
#include "rounding/RootProofs.h"

// The pair's real part u is the one real root of
// 4a^2 m^3 + 4ab m^2 + (b^2 + ac) m + (bc - ad)/2 (substitute r = -b/a - 2m in
// p and divide by -2a^3): a root the proofs above can settle where the
// complex one cannot, as where u is far smaller than the pair's modulus.
// Whether u is exactly zero, that is ad = bc, exactly.
bool Pair_Real_Part_Is_Zero(const Cubic& entered);

// That zero as printed, with the sign the solver's deflated quadratic gives
// it: b/(-2a) with b itself where d = 0, with a r + b = +0 otherwise.
double Zero_Real_Part(const Cubic& entered);

// u of a pair far below its modulus, which no enclosure of the pair
// resolves: first from the cubic's one real root, where the caller has
// shown the pair and gives that root's enclosure (radius >= 0), by Vieta's
// relations (rounding/VietaPair.h); else by
// a proof on that cubic, built from the entered coefficients, from the
// estimate real (in x) or, where that is zero, from the estimate its two
// lowest terms give, in or out of the double range.
Proven_Real_Root Prove_Pair_Real_Part(const Cubic& entered, double real,
                                      const Real_Root_Enclosure& root = Real_Root_Enclosure{0, 0, -1, 0});

// The cubic whose one simple real root is v^2, that of
// Exact_Cubic::Squared_Imaginary_Part_Cubic, each coefficient within the
// error it states, from sums in a fixed width (Exact_Product_Sum) and
// double-double products instead of dyadic numbers; false where the
// discriminant's or 3ac - b^2's terms lie too far apart for that width.
bool Squared_Imaginary_Part_Cubic(const Cubic& entered, Wide_Cubic* g);

// v from v^2, the one simple real root of that cubic g: a proof in floating
// point where the complex one could not resolve a pair this close to the
// real axis. Estimated from start squared, or from the cubic's last two
// terms; false where neither proves it.
bool Imaginary_Part_By_Proof(const Wide_Cubic& g, double start, double* v);

#endif
