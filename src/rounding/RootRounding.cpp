// The printed roots, rounded once: the structure from the exact sign of the
// discriminant, each root proven nearest from an estimate by a compensated
// evaluation, or found by an exact search where no proof holds.
#include "rounding/RootRounding.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "arith/Contract.h"
#include "arith/DoubleBits.h"
#include "arith/PowerOfTwoScaling.h"
#include "estimate/ClusterEstimates.h"
#include "estimate/RealRootSearch.h"
#include "rounding/Discriminant.h"
#include "rounding/DiscriminantResidue.h"
#include "rounding/ExactCubic.h"
#include "rounding/FallbackCounts.h"
#include "rounding/NearestDouble.h"
#include "rounding/NewtonCourse.h"
#include "rounding/PairParts.h"
#include "rounding/RootProofs.h"
#include "rounding/RootSideFilter.h"
#include "rounding/VietaPair.h"

namespace {

// An object made where first needed, in place. std::optional would do, but
// a standard library may clear all of its storage on construction, and an
// exact cubic's spans many kilobytes.
template <class T>
class Made_When_Needed {
public:
    Made_When_Needed() {}
    ~Made_When_Needed()
    {
        if (made) Object().~T();
    }
    Made_When_Needed(const Made_When_Needed&) = delete;
    Made_When_Needed& operator=(const Made_When_Needed&) = delete;

    template <class... Arguments>
    T& Make(Arguments&&... arguments)
    {
        if (!made) {
            new (storage) T(std::forward<Arguments>(arguments)...);
            made = true;
        }
        return Object();
    }

private:
    T& Object() { return *std::launder(reinterpret_cast<T*>(storage)); }

    alignas(T) unsigned char storage[sizeof(T)];
    bool made = false;
};

// The search's comparisons exact only where the filter's bounds cannot
// tell the side: near the root, or near a critical point; even there, the
// signs of p' and 3ax + b are mostly the filter's.
double Exact_Real_Root(const Exact_Cubic& p, const Cubic& entered, int discriminant_sign, int k, double start)
{
    CUBIC_COUNT_FALLBACK(real_roots);
    Root_Side_Filter filter(entered, discriminant_sign);
    const auto exact_side = [&](const Dyadic& m) {
        if (m.Is_Zero()) return p.Root_Side(k, m);
        return p.Root_Side(k, m, filter.Slope_Sign(), filter.Inflection_Sign());
    };
    return Nearest_Double(exact_side, [&](double x) { return filter.Side(k, x); }, start);
}

// Three estimates within 2^-20 of each other, a cluster's, replaced by
// those that double-double arithmetic gives: the solver's lie about as far
// off as the roots lie apart, and each of the search's steps near a
// cluster is exact.
void Closer_If_Clustered(const Cubic& entered, double sorted[3])
{
    const double size = std::fmax(std::fabs(sorted[0]), std::fabs(sorted[2]));
    if (!(sorted[2] - sorted[0] <= 0x1p-20 * size && size > 0 && std::isfinite(size))) return;
    const int m = Root_Scale_Exponent(entered);
    double roots[3];
    if (!Cluster_Estimates(Scaled(entered, m), roots)) return;
    for (int k = 0; k < 3; ++k) sorted[k] = Times_Power_Of_Two(roots[k], m);
}

Printed_Roots In_Order(const double sorted[3], int first)
{
    double rest[2];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        if (k != first) rest[n++] = sorted[k];
    }
    return {sorted[first], std::max(rest[0], rest[1]), 0, std::min(rest[0], rest[1]), 0};
}

// Where d = 0, 0 is a root, and which of the three it is follows from the
// other two's product c/a and sum -b/a.
int Index_Of_Zero_Root(const Cubic& p)
{
    if ((p.c < 0) != (p.a < 0)) return 1;
    return (p.b < 0) != (p.a < 0) ? 0 : 2;
}

}  // namespace

Root_Rounding::Root_Rounding(const Cubic& entered1)
    : entered(entered1), discriminant_sign(0), sign_known(false), real{0, 0, 0}, found{false, false, false},
      unplaced{}, unplaced_count(0), pair_seen(false), close{0, 0, 0}, closed_in{false, false, false},
      real_root_enclosure{0, 0, -1, 0}, vieta_tried(false), vieta_real_only(false), pair_real(0),
      pair_imag(0), pair_real_found(false), pair_imag_found(false), pair_real_estimate(0), pair_imag_estimate(0),
      newton_index(-1), newton_stop(0), newton_stopped(false)
{
}

int Root_Rounding::Discriminant_Sign()
{
    if (!sign_known) Know_Discriminant_Sign(::Discriminant_Sign(entered.a, entered.b, entered.c, entered.d));
    return discriminant_sign;
}

void Root_Rounding::Know_Discriminant_Sign(int sign)
{
    discriminant_sign = sign;
    sign_known = true;
    Order_Unplaced();
}

// The residues tell most cubics without a multiple root at once, sparing
// them the exact sign where the offers may yet show it, and a triple root
// needs only b^2 - 3ac and 9ad - bc exactly.
bool Root_Rounding::Multiple_Root()
{
    const Cubic& p = entered;
    if (!sign_known) {
        if (Discriminant_Not_Zero(p.a, p.b, p.c, p.d)) return false;
        int sign;
        if (!Triple_Root_Excluded(p.a, p.b, p.c) && Triple_Root_Or_Pair(p.a, p.b, p.c, p.d, &sign)) {
            Know_Discriminant_Sign(sign);
        }
    }
    return Discriminant_Sign() == 0;
}

// A proven real root: in its place where the order is known, among the
// unplaced ones (once) where not.
void Root_Rounding::Place(double value, int index, bool ordered)
{
    if (ordered) {
        if (index < 0) return;
        CUBIC_ASSERT(index < 3);
        real[index] = value;
        found[index] = true;
        return;
    }
    for (int k = 0; k < unplaced_count; ++k) {
        if (unplaced[k].value == value) return;
    }
    if (unplaced_count < 3) unplaced[unplaced_count++] = {value, index};
}

// With the discriminant known, the unplaced roots take their places: the
// one real root, or among three the one the proof reckoned.
void Root_Rounding::Order_Unplaced()
{
    if (discriminant_sign == 0) return;
    for (int k = 0; k < unplaced_count; ++k) {
        Place(unplaced[k].value, discriminant_sign < 0 ? 0 : unplaced[k].index, true);
    }
    unplaced_count = 0;
}

// Every real root proven already: the one beside a pair, or three distinct
// ones, placed or not.
bool Root_Rounding::Real_Roots_Proven() const
{
    if (!sign_known) return unplaced_count == 3;
    if (discriminant_sign < 0) return found[0];
    return discriminant_sign > 0 && found[0] && found[1] && found[2];
}

Root_Rounding::Offer Root_Rounding::Offer_Real_Root(const Scaled_Cubic& p, double y, double* root)
{
    if (sign_known && discriminant_sign == 0) return Offer::Unsettled;
    // Another estimate of a root already proven proves nothing new; where
    // the caller wants the root's value, the proof runs again.
    if (!root && Real_Roots_Proven()) return Offer::Proven;
    // A root far smaller than the scaling's unit is better seen in a
    // scaling of its own, where the terms that matter there stay exact; at
    // once where the proof here would leave some of them out.
    const bool far_below = y != 0 && std::fabs(y) < 0x1p-64;
    if (far_below && Has_Terms_Below(p, negligible_term)) return Offer_In_Own_Scaling(p, y, root);
    // Before the discriminant is known, the proof cannot tell which root it
    // has; only that it has one.
    // The latest enclosure of a real root is kept for the pair: a root
    // offered again is offered closer.
    const Proven_Real_Root r = Prove_Real_Root(p, sign_known ? discriminant_sign : 0, y, &real_root_enclosure);
    vieta_tried = false;
    if (r.proven) {
        Place(r.value, r.index, sign_known);
        if (root) *root = r.value;
        return Offer::Proven;
    }
    if (r.enclosed) {
        if (sign_known && r.index >= 0) {
            close[r.index] = r.value;
            closed_in[r.index] = true;
        }
        return Offer::Enclosed;
    }
    return far_below ? Offer_In_Own_Scaling(p, y, root) : Offer::Unsettled;
}

Root_Rounding::Offer Root_Rounding::Offer_In_Own_Scaling(const Scaled_Cubic& p, double y, double* root)
{
    const int e = Binary_Exponent(y);
    return Offer_Real_Root(Scaled_Around(entered, p.e + e), Times_Power_Of_Two(y, -e), root);
}

// The parts Vieta's relations prove from the real root's enclosure; true
// where both are proven. A proven imaginary part shows the pair. Once for
// each enclosure: another scaling proves no more.
bool Root_Rounding::Pair_By_Vieta(const Scaled_Cubic& p)
{
    if (vieta_tried) return pair_real_found && pair_imag_found;
    vieta_tried = true;
    const Proven_Pair z = Prove_Pair_By_Vieta(p, real_root_enclosure);
    vieta_real_only = z.real_proven && !z.imag_proven;
    if (z.enclosed) pair_seen = true;
    if (z.real_proven) {
        pair_real = pair_real_estimate = z.real;
        pair_real_found = true;
    }
    if (z.imag_proven) {
        pair_imag = pair_imag_estimate = z.imag;
        pair_imag_found = true;
        pair_seen = true;
    }
    return pair_real_found && pair_imag_found;
}

bool Root_Rounding::Pair_Proven_From_Real_Root(const Scaled_Cubic& p, double* real, double* imag)
{
    if (sign_known && discriminant_sign >= 0) return false;
    if (!Pair_By_Vieta(p)) return false;
    *real = pair_real;
    *imag = pair_imag;
    return true;
}

Root_Rounding::Offer Root_Rounding::Offer_Pair(const Scaled_Cubic& p, double re, double im)
{
    if (sign_known && discriminant_sign >= 0) return Offer::Unsettled;
    if (Pair_By_Vieta(p)) return Offer::Proven;
    // Where Vieta's relations resolve the real part but not the imaginary
    // one of a pair close to the real axis, the complex proof cannot either,
    // its bounds being no narrower: of some 2,000 such pairs in the test
    // families it resolved none. v then comes from its own cubic, from this
    // estimate; where they showed v^2 > 0, no refinement of it can settle
    // more.
    if (vieta_real_only && Near_Real_Axis(re, im)) {
        pair_imag_estimate = Times_Power_Of_Two(std::fabs(im), p.e);
        return pair_seen ? Offer::Enclosed : Offer::Unsettled;
    }
    // A pair far smaller than the scaling's unit, as a real root that
    // small: its own scaling keeps its terms away from underflow, which
    // x86 pays for in microcode at every operation.
    const double modulus = std::fmax(std::fabs(re), std::fabs(im));
    if (modulus != 0 && modulus < 0x1p-64) return Offer_Pair(re, im, p.e);
    const Proven_Pair z = Prove_Pair(p, re, std::fabs(im));
    if (z.enclosed || z.imag_proven) pair_seen = true;
    pair_real_estimate = z.real;
    pair_imag_estimate = z.imag;
    if (z.real_proven) {
        pair_real = z.real;
        pair_real_found = true;
    } else if (!pair_real_found) {
        // A real part far smaller than the pair's modulus, or zero.
        if (Pair_Real_Part_Is_Zero(entered)) {
            pair_real = Zero_Real_Part(entered);
            pair_real_found = true;
        } else {
            // From the real root, where one is enclosed in whatever scaling
            // and the pair shows it is the one.
            const Proven_Real_Root r = pair_seen ? Prove_Pair_Real_Part(entered, z.real, real_root_enclosure)
                                                 : Prove_Pair_Real_Part(entered, z.real);
            if (r.proven) {
                pair_real = r.value;
                pair_real_found = true;
            }
        }
    }
    if (z.imag_proven) {
        pair_imag = z.imag;
        pair_imag_found = true;
    }
    if (pair_real_found && pair_imag_found) return Offer::Proven;
    return z.enclosed ? Offer::Enclosed : Offer::Unsettled;
}

Root_Rounding::Offer Root_Rounding::Offer_Real_Root(double x)
{
    return Offer_Real_Root(x, 0);
}

Root_Rounding::Offer Root_Rounding::Offer_Real_Root(double y, int e)
{
    if (!(y != 0 && std::isfinite(y))) return Offer::Unsettled;
    if (Real_Roots_Proven()) return Offer::Proven;
    const int k = Binary_Exponent(y);
    return Offer_Real_Root(Scaled_Around(entered, e + k), Times_Power_Of_Two(y, -k));
}

Root_Rounding::Offer Root_Rounding::Offer_Quotient(double numerator, double denominator, int e)
{
    if (!(numerator != 0 && denominator != 0 && std::isfinite(numerator) && std::isfinite(denominator))) {
        return Offer::Unsettled;
    }
    const int en = Binary_Exponent(numerator), ed = Binary_Exponent(denominator);
    return Offer_Real_Root(-Times_Power_Of_Two(numerator, -en) / Times_Power_Of_Two(denominator, -ed), en - ed + e);
}

Root_Rounding::Offer Root_Rounding::Offer_Pair(double re, double im, int e)
{
    if (!(im != 0 && std::isfinite(re) && std::isfinite(im))) return Offer::Unsettled;
    const int k = Binary_Exponent(std::fmax(std::fabs(re), std::fabs(im)));
    return Offer_Pair(Scaled_Around(entered, e + k), Times_Power_Of_Two(re, -k), Times_Power_Of_Two(im, -k));
}

// The structure as the offers showed it where they did: a root enclosed off
// the real axis, or three distinct real roots (0 counted where d = 0).
Printed_Roots Root_Rounding::Roots(const Printed_Roots& estimates)
{
    bool zero_among = false;
    for (int k = 0; k < unplaced_count; ++k) zero_among = zero_among || unplaced[k].value == 0;
    if (!sign_known && (pair_seen || (unplaced_count + (entered.d == 0) == 3 && !zero_among))) {
        discriminant_sign = pair_seen ? -1 : 1;
        sign_known = true;
        if (discriminant_sign > 0) {
            double sorted[3];
            int n = 0;
            for (int k = 0; k < unplaced_count; ++k) sorted[n++] = unplaced[k].value;
            if (entered.d == 0) sorted[n++] = 0;
            std::sort(sorted, sorted + 3);
            for (int k = 0; k < 3; ++k) {
                real[k] = sorted[k];
                found[k] = true;
            }
            unplaced_count = 0;
        } else {
            Order_Unplaced();
        }
    }
    Discriminant_Sign();
    if (discriminant_sign < 0) return With_Pair(estimates);
    if (discriminant_sign == 0) return With_Multiple_Root(estimates);
    return With_Three_Real_Roots(estimates);
}

// The pair's parts by exact search where the offers did not prove them:
// the real part from the offer's refined estimate (an exact zero carries
// the sign of the solver's b/(-2a)), the imaginary part from there too or,
// where the solver saw two real roots, from the discriminant.
Printed_Roots Root_Rounding::With_Pair(const Printed_Roots& estimates) const
{
    const Cubic& p = entered;
    // Made only where a search needs it: most pairs are proven.
    Made_When_Needed<Exact_Cubic> made;
    auto exact = [&]() -> const Exact_Cubic& { return made.Make(p.a, p.b, p.c, p.d, -1); };
    const double r = p.d == 0   ? 0.0
                     : found[0] ? real[0]
                                : Exact_Real_Root(exact(), p, -1, 0, closed_in[0] ? close[0] : estimates.real1);
    const bool offered = pair_imag_estimate > 0 && std::isfinite(pair_imag_estimate);
    double u = pair_real;
    if (!pair_real_found) {
        CUBIC_COUNT_FALLBACK(pair_real_parts);
        const Exact_Cubic& q = exact();
        if (q.Pair_Real_Side(Dyadic()) == 0) {
            u = Zero_Real_Part(entered);
        } else {
            double start = offered ? pair_real_estimate : (estimates.real2 + estimates.real3) / 2;
            // Where no proof could tell it, a real part far below the modulus
            // is likelier than one near a midpoint.
            if (!(std::fabs(start) > 0x1p-30 * std::fabs(pair_imag_estimate))) start = q.Small_Real_Part_Estimate();
            u = Nearest_Double([&](const Dyadic& m) { return q.Pair_Real_Side(m); }, start);
        }
    }
    double v = pair_imag;
    if (!pair_imag_found) {
        double start = offered ? pair_imag_estimate : exact().Imaginary_Part_Estimate(r, u);
        if (!(start > 0 && std::isfinite(start))) start = 1;
        CUBIC_COUNT_FALLBACK(pair_imag_parts);
        // v^2's cubic from sums of fixed width where they hold its terms,
        // which spares the dyadic numbers wherever the proof settles v.
        Wide_Cubic g;
        if (!Squared_Imaginary_Part_Cubic(p, &g)) g = exact().Squared_Imaginary_Part_Cubic();
        if (!Imaginary_Part_By_Proof(g, start, &v)) {
            const Exact_Cubic& q = exact();
            v = Nearest_Double([&](const Dyadic& w) { return w.Sign() > 0 ? q.Pair_Imaginary_Side(w) : 1; },
                               start);
        }
    }
    CUBIC_ASSERT(v >= 0);
    return {r, u, v, u, -v};
}

// Known where the first iterates show the iteration's course
// (rounding/NewtonCourse.h), or where there is one real root: X1 is then
// that root, whatever the course says of three.
bool Root_Rounding::First_Root_Known(const Cubic* p, int m)
{
    const Newton_Course course = Newton_Course_Of(entered, p, m);
    newton_index = course.index;
    if (course.stopped) Offer_Newton_Stop(course.stop);
    return course.Known() || Discriminant_Sign() < 0;
}

void Root_Rounding::Offer_Newton_Stop(double x)
{
    newton_stop = x;
    newton_stopped = true;
}

// X1 among the real roots in ascending order: the leftmost where
// -1000000 lies left of it (for a rounded root, not below the start exactly
// where the root is not); else the one Fourier's condition showed Newton's
// iteration bound for; else the one nearest where the iteration, or the
// solver, ended.
int Root_Rounding::First_Root(const double sorted[3], double solver_first) const
{
    if (sorted[0] >= newton_start) return 0;
    if (newton_index >= 0) return newton_index;
    return Nearest_Root_Index(sorted, newton_stopped ? newton_stop : solver_first);
}

Printed_Roots Root_Rounding::With_Three_Real_Roots(const Printed_Roots& estimates) const
{
    double roots[3] = {real[0], real[1], real[2]};
    const int zero = entered.d == 0 ? Index_Of_Zero_Root(entered) : -1;
    if (zero >= 0) roots[zero] = 0;
    // A root no estimate proved: searched from an estimate that enclosed
    // it, else from the estimate in its place in the order, which is where
    // the solver saw it if anywhere.
    Made_When_Needed<Exact_Cubic> exact;
    double guesses[3] = {estimates.real1, estimates.real2, estimates.real3};
    std::sort(guesses, guesses + 3);
    Closer_If_Clustered(entered, guesses);
    for (int k = 0; k < 3; ++k) {
        if (found[k] || k == zero) continue;
        roots[k] = Exact_Real_Root(exact.Make(entered.a, entered.b, entered.c, entered.d, 1), entered, 1, k,
                                   closed_in[k] ? close[k] : guesses[k]);
    }
    // Each proof and search placed its root by its index among the three.
    CUBIC_ASSERT(roots[0] <= roots[1] && roots[1] <= roots[2]);
    const int first = zero >= 0 ? zero : First_Root(roots, estimates.real1);
    return In_Order(roots, first);
}

Printed_Roots Root_Rounding::With_Multiple_Root(const Printed_Roots& estimates) const
{
    const Cubic& p = entered;
    CUBIC_COUNT_FALLBACK(rational_roots);
    const Rational_Roots rational = Multiple_Roots(p.a, p.b, p.c, p.d);
    const double twice = Nearest_Quotient(rational.twice);
    if (rational.triple) return {twice, twice, 0, twice, 0};
    const double once = p.d == 0 ? 0.0 : Nearest_Quotient(rational.once);
    const double roots[3] = {std::min(twice, once), twice, std::max(twice, once)};
    // roots[1] is the double root's second occurrence, wherever it lies.
    const int first = p.d == 0 ? (once < twice ? 0 : 2) : First_Root(roots, estimates.real1);
    return In_Order(roots, first);
}
