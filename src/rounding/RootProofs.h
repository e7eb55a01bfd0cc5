// Proofs in floating point, with rigorous error bounds, that a double is the
// one nearest a root of a cubic with double coefficients: the root is
// enclosed by a compensated evaluation and a Newton step whose contraction
// is bounded, and the enclosure must lie between the double's two midpoints.
#ifndef ROOT_PROOFS_H
#define ROOT_PROOFS_H

#include "arith/Cubic.h"
#include "arith/DoubleDouble.h"

// The entered cubic in the variable y = x / 2^e, its coefficients multiplied
// by one more power of two: p(x) = 2^t (a y^3 + b y^2 + c y + d). Scaling is
// exact unless a coefficient falls below the normal range; lost bounds what
// such roundings change in the cubic and its slope for |y| <= 4. sign_a is
// that of the entered a, which may have underflowed to zero. A cubic whose
// coefficients are double-doubles carries their low parts, each at most
// 2^-53 of its high part.
struct Scaled_Cubic {
    Cubic p;
    int e;
    int sign_a;
    double lost;
    Cubic low{0, 0, 0, 0};
    // The entered cubic, whose a and b place the inflection point where the
    // scaled ones may have underflowed.
    Cubic entered{0, 0, 0, 0};
};

// Scaled so that y is near 1 where x is near 2^e, the largest term of p
// there near 1.
Scaled_Cubic Scaled_Around(const Cubic& entered, int e);

// A scaling already made: scaled is the entered cubic in y = x / 2^e, each
// coefficient times the same power of two.
Scaled_Cubic With_Scaling(const Cubic& entered, const Cubic& scaled, int e);

// Coefficients beyond the double range: each a sum of up to two terms, a
// double-double significand times 2^e (a zero significand for none), within
// error 2^e of its exact value.
struct Wide_Term {
    Double_Double s;
    int e;
    double error;
};

struct Wide_Cubic {
    Wide_Term term[4][2];  // a, b, c, d
};

// That cubic in the variable y = x / 2^j, normalized and bounded as
// Scaled_Around does (for |y| <= 4), with the entered cubic alongside.
Scaled_Cubic Scaled_Wide_Cubic(const Wide_Cubic& c, int j, const Cubic& entered);

// A real root near the estimate y (in the scaled variable), after at most a
// few compensated Newton steps: proven (the double nearest the root, in x, is
// value), and which root it is (0, 1, 2 from the left; 0 where the
// discriminant is negative, the only real root; where its sign is not known,
// passed as 0, which root it would be were there three; -1 where the
// interval holding it cannot be told). Not proven where the root
// is too ill-conditioned or too close to a midpoint for double-double
// precision; value is then the best estimate at hand, in x, and enclosed
// says whether the steps came close enough to the root to enclose it
// (index is then which root, or -1 where that cannot be told): no
// floating-point refinement can do more.
struct Proven_Real_Root {
    bool proven;
    double value;
    int index;
    bool enclosed = false;
};

Proven_Real_Root Prove_Real_Root(const Scaled_Cubic& p, int discriminant_sign, double y);

// For a cubic with one real root near y, or whose other real roots are
// double ones (no enclosure holds about those): the double nearest that
// root's square root, value (in x^(1/2), x = 2^p.e y); index is 0.
Proven_Real_Root Prove_Square_Root_Of_Root(const Scaled_Cubic& p, double y);

// The root of the complex pair near real + i*imag (scaled, imag > 0) the same
// way: each part proven nearest on its own (a part that is zero or far
// smaller than the root's modulus is not); real and imag are the parts in x,
// or the best estimates at hand; enclosed as for a real root.
struct Proven_Pair {
    bool real_proven, imag_proven;
    double real, imag;
    bool enclosed = false;
};

Proven_Pair Prove_Pair(const Scaled_Cubic& p, double real, double imag);

// The pair's real part u is the one real root of
// 4a^2 m^3 + 4ab m^2 + (b^2 + ac) m + (bc - ad)/2 (substitute r = -b/a - 2m in
// p and divide by -2a^3): a root the proofs above can settle where the
// complex one cannot, as where u is far smaller than the pair's modulus.
// Whether u is exactly zero, that is ad = bc, exactly.
bool Pair_Real_Part_Is_Zero(const Cubic& entered);

// u by a proof on that cubic, built from the entered coefficients, from the
// estimate real (in x) or, where that is zero, from the estimate its two
// lowest terms give, in or out of the double range.
Proven_Real_Root Prove_Pair_Real_Part(const Cubic& entered, double real);

#endif
