// The complex pair u +- iv from the one real root r, by Vieta's relations
// (or the other two real roots u +- w, w^2 = -v^2):
// once r is enclosed, the other two roots are those of the quadratic
// y^2 + s y + q that p divided by a (y - r) leaves, s = b/a + r and
// q = c/a + s r = -d/(a r), and u = -s/2, v^2 = q - s^2/4. A few
// double-double operations with a bound on their error, where the complex
// proof evaluates the cubic at the pair and takes Newton's steps.
#ifndef VIETA_PAIR_H
#define VIETA_PAIR_H

#include "arith/Cubic.h"
#include "arith/ErrorFree.h"
#include "rounding/RootProofs.h"
#include "rounding/ScaledCubic.h"

// Enclosures in the cubic's variable: |u - real| <= real_radius and
// |v^2 - imag_squared| <= imag_squared_radius.
struct Pair_Enclosure {
    Double_Double real;
    double real_radius;
    Double_Double imag_squared;
    double imag_squared_radius;
};

// From a real root of p enclosed in the same variable, for coefficients
// exact as they stand: false where they or the root lie outside the range
// in which the bounds hold (a, d and the root within 2^+-200; b and c up to
// 2^200, and down to 2^-800 or zero).
// Whichever real root it is, v^2 > 0 shows that the other two are a
// complex pair: with three real roots v^2 = -(difference of the others)^2/4.
bool Enclose_Pair_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root, Pair_Enclosure* z);

// Each part proven nearest where its enclosure lies within one double's
// rounding interval (in x = 2^p.e y); the root's enclosure may be in
// another scaling of the same cubic. Nothing is proven where the scaled
// coefficients are not exact (underflow, double-double coefficients).
// enclosed says that v^2 > 0 beyond its error, which shows the other two
// roots a pair even where v is not proven.
Proven_Pair Prove_Pair_By_Vieta(const Scaled_Cubic& p, const Real_Root_Enclosure& root);

// Where the other two roots are real instead, v^2 < 0 beyond its error,
// they are u - w and u + w with w = sqrt(-v^2): enclosed in the cubic's
// variable, |root - low| <= radius and |root - high| <= radius; false where
// Enclose_Pair_By_Vieta is, or where -v^2 is not shown positive (a double
// root, or a pair).
struct Real_Pair_Enclosure {
    Double_Double low, high;
    double radius;
};

bool Enclose_Real_Pair_By_Vieta(const Cubic& p, const Real_Root_Enclosure& root, Real_Pair_Enclosure* roots);

// Each of them proven nearest as Prove_Pair_By_Vieta proves the pair's
// parts; low < high.
struct Proven_Real_Pair {
    bool low_proven, high_proven;
    double low, high;
};

Proven_Real_Pair Prove_Real_Pair_By_Vieta(const Scaled_Cubic& p, const Real_Root_Enclosure& root);

// The two at once, whichever they are, from one enclosure: a pair where
// v^2 > 0 beyond its error, two real roots where v^2 < 0 beyond it, open
// where the enclosure is not taken or leaves v^2's sign open. pair and
// real hold what Prove_Pair_By_Vieta and Prove_Real_Pair_By_Vieta give,
// except pair where both real roots are proven.
struct Other_Roots {
    enum class Kind { Open, Pair, Real } kind;
    Proven_Pair pair;
    Proven_Real_Pair real;
};

Other_Roots Prove_Other_Roots_By_Vieta(const Scaled_Cubic& p, const Real_Root_Enclosure& root);

// The pair's real part alone, from the one real root R enclosed in any
// scaling, in the entered coefficients' own exponents, so that no range
// limits it (roots too far apart for one scaling): u = -(b/a + R)/2, or,
// where R lies beyond the pair's modulus and that relation cancels,
// u = (c + d/R) / (2aR), from c/a = |z|^2 + 2uR and d/a = -R |z|^2. Only for
// a cubic shown to have a pair, whose one real root R is; proven as
// Prove_Pair_By_Vieta proves u, index 0.
Proven_Real_Root Prove_Pair_Real_Part_By_Vieta(const Cubic& entered, const Real_Root_Enclosure& root);

// Both parts so, v from v^2 = |z|^2 - u^2 with |z|^2 = -d/(aR), which
// cancels nowhere, and u's enclosure: each part proven nearest where its
// enclosure allows; enclosed as Prove_Pair_By_Vieta's. For a pair whose
// real root lies beyond one scaling with it, or whose coefficients lie
// beyond Enclose_Pair_By_Vieta's ranges.
Proven_Pair Prove_Pair_Apart_By_Vieta(const Cubic& entered, const Real_Root_Enclosure& root);

// Either relation's enclosure of u: |u 2^-e - real| <= radius; false
// where R's radius is not below 2^-30 of it (the bounds are first-order in
// it) or a, d or R is zero or not finite.
enum class Real_Part_Relation { Sum, Product };

struct Real_Part_Enclosure {
    Double_Double real;
    double radius;
    int e;
};

bool Enclose_Pair_Real_Part_By_Vieta(const Cubic& entered, const Real_Root_Enclosure& root,
                                     Real_Part_Relation relation, Real_Part_Enclosure* u);

// v^2 = |z|^2 - u^2 from u's enclosure by either relation, with
// |z|^2 = -d/(aR): |v^2 2^-e - imag_squared| <= radius; false where
// Enclose_Pair_Real_Part_By_Vieta is.
struct Imaginary_Part_Squared_Enclosure {
    Double_Double imag_squared;
    double radius;
    int e;
};

bool Enclose_Pair_Imaginary_Part_Squared_By_Vieta(const Cubic& entered, const Real_Root_Enclosure& root,
                                                  const Real_Part_Enclosure& u, Imaginary_Part_Squared_Enclosure* v2);

// The third root x from two other real roots r and s enclosed in any
// scalings, by x r s = -d/a: a product and a quotient, which cancel
// nowhere, for roots too far apart for the sums' relations (the lone
// roots of LoneRoot.h). |x 2^-e - (center + rest)| <= radius; false where
// Enclose_Pair_Real_Part_By_Vieta is for either root. Proven nearest
// where the enclosure allows, in any range.
bool Enclose_Third_Root_By_Vieta(const Cubic& entered, const Real_Root_Enclosure& r, const Real_Root_Enclosure& s,
                                 Real_Root_Enclosure* x);

Proven_Real_Root Prove_Third_Root_By_Vieta(const Cubic& entered, const Real_Root_Enclosure& r,
                                           const Real_Root_Enclosure& s);

#endif
