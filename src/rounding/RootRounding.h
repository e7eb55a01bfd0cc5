// The three roots the program prints, each the exact root of the cubic whose
// coefficients are the entered doubles, rounded once to the nearest double.
#ifndef EXACT_ROOTS_H
#define EXACT_ROOTS_H

#include "arith/Cubic.h"
#include "rounding/RootOffers.h"
#include "rounding/RootProofs.h"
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
class Root_Rounding final : public Root_Offers {
public:
    // a != 0, all four finite, and b, c or d non-zero: a cubic with a root
    // at zero of multiplicity two or three has its closed form.
    explicit Root_Rounding(const Cubic& entered);

    // Decided where first asked for, unless the offers have shown it.
    int Discriminant_Sign() override;
    bool Multiple_Root() override;

    Offer Offer_Real_Root(const Scaled_Cubic& p, double y, double* root = nullptr) override;
    Offer Offer_Pair(const Scaled_Cubic& p, double real, double imag) override;
    bool Pair_Proven_From_Real_Root(const Scaled_Cubic& p, double* real, double* imag) override;
    Offer Offer_Real_Root(double x) override;
    Offer Offer_Pair(double real, double imag, int e = 0) override;
    Offer Offer_Real_Root(double y, int e) override;
    Offer Offer_Quotient(double numerator, double denominator, int e = 0) override;
    bool First_Root_Known(const Cubic* p, int m) override;
    void Offer_Newton_Stop(double x) override;

    // The printed roots: the solver's estimates (in x) start the searches
    // for what no offer proved.
    Printed_Roots Roots(const Printed_Roots& estimates);

private:
    void Place(double value, int index, bool ordered);
    void Order_Unplaced();
    void Know_Discriminant_Sign(int sign);
    Printed_Roots With_Pair(const Printed_Roots& estimates) const;
    Printed_Roots With_Three_Real_Roots(const Printed_Roots& estimates) const;
    Printed_Roots With_Multiple_Root(const Printed_Roots& estimates) const;
    int First_Root(const double sorted[3], double solver_first) const;
    bool Pair_By_Vieta(const Scaled_Cubic& p);
    bool Real_Roots_Proven() const;
    // A real root y of p offered in the cubic scaled around it.
    Offer Offer_In_Own_Scaling(const Scaled_Cubic& p, double y, double* root);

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
    // The latest enclosure of a real root, for the pair by Vieta's
    // relations: which root it is need not be known, since those relations
    // show a pair only where the cubic has one (rounding/VietaPair.h).
    Real_Root_Enclosure real_root_enclosure;
    bool vieta_tried;
    bool vieta_real_only;  // they proved the pair's real part, not its imaginary one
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
