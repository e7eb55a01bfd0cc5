// The three roots the program prints, each the exact root of the cubic whose
// coefficients are the entered doubles, rounded once to the nearest double.
#ifndef EXACT_ROOTS_H
#define EXACT_ROOTS_H

#include "arith/Cubic.h"
#include "rounding/ScaledCubic.h"

// X1, then X2 and X3 as real and imaginary parts.
struct Printed_Roots {
    double real1, real2, imag2, real3, imag3;
};

// The floating-point solver offers its estimates; each one a compensated
// proof shows nearest to some root is kept, and the roots no estimate
// proved are found by exact search. The estimates decide nothing else but
// which root is X1 where -1000000, the start of Newton's iteration, is not
// left of every real root.
//
// X1 is the real root Newton's iteration from -1000000 reaches: left of every
// real root, it climbs monotonically to the leftmost; otherwise the root
// Fourier's condition shows it bound for, or, where the first iterates never
// meet that condition, the root nearest where the solver's iteration ends. X2 and X3 are the other two: the larger and the
// smaller real root, or u + iv and u - iv. Where d = 0, X1 is the root 0.
// Where the pair's real part is exactly zero, it keeps the sign of the
// solver's formula b/(-2a) for its deflated quadratic, whose linear
// coefficient is then b itself where d = 0 and a r + b = +0 otherwise. A
// multiple root is printed as the same double each time it occurs.
class Root_Rounding {
public:
    // a != 0, all four finite, and b, c or d non-zero: a cubic with a root
    // at zero of multiplicity two or three has its closed form.
    explicit Root_Rounding(const Cubic& entered);

    // 1: three distinct real roots; 0: a multiple root; -1: a complex pair.
    // Decided where first asked for, unless the offers have shown it.
    int Discriminant_Sign();

    // What an estimate did: proved a root's nearest double (for a pair,
    // both parts); came so close to a root that no floating-point
    // refinement can do more (the exact search will start from there); or
    // neither, where a better estimate may yet prove it.
    enum class Offer { Proven, Enclosed, Unsettled };

    // Estimates in the variable of p (x = 2^p.e y); the root proven is left
    // in *root (in x) where asked.
    Offer Offer_Real_Root(const Scaled_Cubic& p, double y, double* root = nullptr);
    Offer Offer_Pair(const Scaled_Cubic& p, double real, double imag);

    // Estimates in x, each in a scaling of its own: where no one scaling
    // holds the whole cubic.
    Offer Offer_Real_Root(double x);
    Offer Offer_Pair(double real, double imag, int e = 0);
    // A real root estimated as y 2^e, or as -(numerator / denominator) 2^e,
    // and the pair as (real + i imag) 2^e just above: estimates that may lie
    // beyond the double range or below it.
    Offer Offer_Real_Root(double y, int e);
    Offer Offer_Quotient(double numerator, double denominator, int e = 0);

    // Whether X1 is known without running Newton's iteration from -1000000
    // to its end: there is one real root, or the first few iterates reach a
    // point where Fourier's condition shows which root the rest converge to.
    // The iterates are those of p, the cubic scaled by 2^m, or where no one
    // scaling holds the roots (p null) the exact steps rounded to 53 bits.
    // Where -1000000 is known to lie left of every real root, X1 is the
    // leftmost and this need not be asked.
    bool First_Root_Known(const Cubic* p, int m);

    // Where the solver's iteration from -1000000 ends (in x), where
    // First_Root_Known could not tell; X1 is the root nearest it.
    void Offer_Newton_Stop(double x);

    // The printed roots: the solver's estimates (in x) start the searches
    // for what no offer proved.
    Printed_Roots Roots(const Printed_Roots& estimates);

private:
    void Place(double value, int index, bool ordered);
    void Order_Unplaced();
    double Real_Part_Zero() const;
    Printed_Roots With_Pair(const Printed_Roots& estimates) const;
    Printed_Roots With_Three_Real_Roots(const Printed_Roots& estimates) const;
    Printed_Roots With_Multiple_Root(const Printed_Roots& estimates) const;
    int First_Root(const double sorted[3], double solver_first) const;
    bool Newton_Bound_Root(const Cubic* p, int m);

    Cubic entered;
    int discriminant_sign;
    bool sign_known;
    // What the offers proved: the real roots by their order, the pair's parts.
    double real[3];
    bool found[3];
    // Real roots proven before the discriminant was known, with the place
    // they would take among three real roots: as long as they are distinct,
    // they are distinct roots.
    struct Unplaced {
        double value;
        int index;
    };
    Unplaced unplaced[3];
    int unplaced_count;
    // Whether an offer enclosed a root off the real axis: then the
    // discriminant is negative.
    bool pair_seen;
    // Estimates that enclosed a root too closely for a floating-point proof.
    double close[3];
    bool closed_in[3];
    double pair_real, pair_imag;
    bool pair_real_found, pair_imag_found;
    // The last pair estimate, refined by the offer's Newton steps.
    double pair_real_estimate, pair_imag_estimate;
    // Which of three real roots, in ascending order, Newton's iteration from
    // -1000000 reaches (-1 where not known), or where it ends.
    int newton_index;
    double newton_stop;
    bool newton_stopped;
};

#endif
