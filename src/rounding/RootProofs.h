// Proofs in floating point, with rigorous error bounds, that a double is the
// one nearest a root of a cubic with double coefficients: the root is
// enclosed by a compensated evaluation and a Newton step whose contraction
// is bounded, and the enclosure must lie between the double's two midpoints.
#ifndef ROOT_PROOFS_H
#define ROOT_PROOFS_H

#include <cmath>

#include "rounding/ScaledCubic.h"

// The Krawczyk-type enclosure: given |p(z0) - value| <= bound,
// |p'(z0) - D| <= slope_bound, |p''(z0)| <= curvature and the leading
// coefficient's magnitude a, the one root within rho of z0 lies within
// radius of z0 - value/D (rounded, with |step| <= step_above). |value| and
// |D| are passed as bounds from above and below. radius < 0 where the
// argument does not hold. Of the radius, noise is what the errors of the
// evaluation and the step leave, which no further step shrinks; the rest,
// the contraction's, shrinks quadratically with each step.
struct Enclosure {
    double rho, radius, noise;
};

Enclosure Enclose(double value_above, double bound, double slope_below, double slope_bound, double curvature,
                  double a, double step_above);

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
// floating-point refinement can do more. A caller that needs only the
// value passes which_root_unasked as the sign: the proof is the same, and
// the index, not worked out, is 0 as for the one real root.
// The enclosure itself, where one held and it is asked for: |root -
// (center + rest)| <= radius in the scaled variable, x = 2^e y; left as it
// was where none held.
struct Real_Root_Enclosure {
    double center, rest, radius;
    int e;
};

constexpr int which_root_unasked = -1;

struct Proven_Real_Root {
    bool proven;
    double value;
    int index;
    bool enclosed = false;
};

Proven_Real_Root Prove_Real_Root(const Scaled_Cubic& p, int discriminant_sign, double y,
                                 Real_Root_Enclosure* enclosure = nullptr);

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

// A pair so close to the real axis (its imaginary part at most 2^-12 of its
// modulus, as a cluster's) that its estimates rarely start the complex
// proof near enough; where Vieta's relations cannot resolve its imaginary
// part, the complex proof cannot either.
inline bool Near_Real_Axis(double real, double imag)
{
    return std::fabs(imag) <= 0x1p-12 * std::fmax(std::fabs(real), std::fabs(imag));
}

#endif
