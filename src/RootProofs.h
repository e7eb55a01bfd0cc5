// Proofs in floating point, with rigorous error bounds, that a double is the
// one nearest a root of a cubic with double coefficients: the root is
// enclosed by a compensated evaluation and a Newton step whose contraction
// is bounded, and the enclosure must lie between the double's two midpoints.
#ifndef ROOT_PROOFS_H
#define ROOT_PROOFS_H

// The real root near estimate: proven (the double nearest it is value), and
// which root it is (0, 1, 2 from the left; 0 where the discriminant is
// negative, the only real root). Not proven where the root is too
// ill-conditioned or too close to a midpoint for double-double precision,
// or the nearest double is subnormal or beyond the double range; value is
// then the best estimate at hand, for an exact search to start from.
struct Proven_Real_Root {
    bool proven;
    double value;
    int index;
};

Proven_Real_Root Prove_Real_Root(double a, double b, double c, double d, int discriminant_sign, double estimate);

// The root of the complex pair near real + i*imag, imag > 0: proven where
// both its parts are, each to the nearest double. Where not, real and imag
// are the best estimates at hand.
struct Proven_Pair {
    bool proven;
    double real, imag;
};

Proven_Pair Prove_Pair(double a, double b, double c, double d, double real, double imag);

#endif
