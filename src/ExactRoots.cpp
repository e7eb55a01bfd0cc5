// The printed roots, rounded once: the structure from the exact sign of the
// discriminant, each root proven nearest from the solver's estimate by a
// compensated evaluation, or found by an exact search where no proof holds.
#include "ExactRoots.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Discriminant.h"
#include "ExactCubic.h"
#include "FallbackCounts.h"
#include "NearestDouble.h"
#include "RootProofs.h"

namespace {

constexpr double newton_start = -1000000;

struct Coefficients4 {
    double a, b, c, d;
};

// The exact cubic, made only where a search needs it.
class Lazy_Exact_Cubic {
public:
    Lazy_Exact_Cubic(const Coefficients4& p, int discriminant_sign) : p(p), discriminant_sign(discriminant_sign) {}
    const Exact_Cubic& operator*()
    {
        if (!cubic) cubic.emplace(p.a, p.b, p.c, p.d, discriminant_sign);
        return *cubic;
    }

private:
    Coefficients4 p;
    int discriminant_sign;
    std::optional<Exact_Cubic> cubic;
};

double Exact_Real_Root(Lazy_Exact_Cubic& exact, int k, double start)
{
    CUBIC_COUNT_FALLBACK(real_roots);
    const Exact_Cubic& p = *exact;
    return Nearest_Double([&](const Dyadic& m) { return p.Root_Side(k, m); }, start);
}

// The one real root, where the discriminant is negative.
double Only_Real_Root(const Coefficients4& p, Lazy_Exact_Cubic& exact, double estimate)
{
    const Proven_Real_Root proof = Prove_Real_Root(p.a, p.b, p.c, p.d, -1, estimate);
    return proof.proven ? proof.value : Exact_Real_Root(exact, 0, proof.value);
}

struct Pair {
    double real, imag;
};

double Real_Part_Zero(const Coefficients4& p)
{
    return (p.d == 0 ? p.b : 0.0) / (p.a * -2);
}

Pair Complex_Pair(const Coefficients4& p, Lazy_Exact_Cubic& exact, double real_root, double real, double imag)
{
    const Proven_Pair proof = Prove_Pair(p.a, p.b, p.c, p.d, real, std::fabs(imag));
    if (proof.proven) return {proof.real, proof.imag};
    const Exact_Cubic& q = *exact;
    Pair pair{};
    CUBIC_COUNT_FALLBACK(pair_parts);
    if (q.Pair_Real_Side(Dyadic()) == 0) {
        pair.real = Real_Part_Zero(p);
    } else {
        pair.real = Nearest_Double([&](const Dyadic& m) { return q.Pair_Real_Side(m); }, proof.real);
    }
    CUBIC_COUNT_FALLBACK(pair_parts);
    double start = proof.imag;
    if (!(imag != 0 && start > 0 && std::isfinite(start))) start = q.Imaginary_Part_Estimate(real_root, pair.real);
    if (!(start > 0 && std::isfinite(start))) start = 1;
    pair.imag = Nearest_Double([&](const Dyadic& w) { return w.Sign() > 0 ? q.Pair_Imaginary_Side(w) : 1; }, start);
    return pair;
}

Printed_Roots With_Pair(const Coefficients4& p, const Printed_Roots& estimates)
{
    Lazy_Exact_Cubic exact(p, -1);
    const double r = p.d == 0 ? 0.0 : Only_Real_Root(p, exact, estimates.real1);
    // Where the solver saw two real roots, their mean is the pair's real part.
    const bool seen = estimates.imag2 != 0;
    const double real = seen ? estimates.real2 : (estimates.real2 + estimates.real3) / 2;
    const Pair pair = Complex_Pair(p, exact, r, real, seen ? estimates.imag2 : 0);
    return {r, pair.real, pair.imag, pair.real, -pair.imag};
}

// X1 as Newton's iteration from -1000000 reaches it: the leftmost real root
// where the start lies left of every root (for a rounded root, not below
// the start exactly where the root is not); else the root nearest the
// solver's first root.
int First_Root(const double sorted[3], double solver_first)
{
    if (sorted[0] >= newton_start) return 0;
    int nearest = 0;
    for (int k = 1; k < 3; ++k) {
        if (std::fabs(sorted[k] - solver_first) < std::fabs(sorted[nearest] - solver_first)) nearest = k;
    }
    return nearest;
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
int Index_Of_Zero_Root(const Coefficients4& p)
{
    if ((p.c < 0) != (p.a < 0)) return 1;
    return (p.b < 0) != (p.a < 0) ? 0 : 2;
}

Printed_Roots With_Three_Real_Roots(const Coefficients4& p, const Printed_Roots& estimates)
{
    Lazy_Exact_Cubic exact(p, 1);
    double roots[3];
    bool found[3] = {false, false, false};
    const int zero = p.d == 0 ? Index_Of_Zero_Root(p) : -1;
    if (zero >= 0) {
        roots[zero] = 0;
        found[zero] = true;
    }
    double guesses[3] = {estimates.real1, estimates.real2, estimates.real3};
    for (int g = p.d == 0 ? 1 : 0; g < 3; ++g) {
        const Proven_Real_Root proof = Prove_Real_Root(p.a, p.b, p.c, p.d, 1, guesses[g]);
        guesses[g] = proof.value;
        if (proof.proven && !found[proof.index]) {
            roots[proof.index] = proof.value;
            found[proof.index] = true;
        }
    }
    // A root no estimate proved: searched from the estimate in its place in
    // the order, which is where the solver saw it if anywhere.
    std::sort(guesses, guesses + 3);
    for (int k = 0; k < 3; ++k) {
        if (!found[k]) roots[k] = Exact_Real_Root(exact, k, guesses[k]);
    }
    const int first = zero >= 0 ? zero : First_Root(roots, estimates.real1);
    return In_Order(roots, first);
}

Printed_Roots With_Multiple_Root(const Coefficients4& p, const Printed_Roots& estimates)
{
    const Exact_Cubic exact(p.a, p.b, p.c, p.d, 0);
    CUBIC_COUNT_FALLBACK(rational_roots);
    if (Has_Triple_Root(exact)) {
        const double t = Nearest_Quotient(Triple_Root(exact));
        return {t, t, 0, t, 0};
    }
    const double twice = Nearest_Quotient(Double_Root(exact));
    const double once = p.d == 0 ? 0.0 : Nearest_Quotient(Simple_Root(exact));
    const double roots[3] = {std::min(twice, once), twice, std::max(twice, once)};
    // roots[1] is the double root's second occurrence, wherever it lies.
    const int first = p.d == 0 ? (once < twice ? 0 : 2) : First_Root(roots, estimates.real1);
    return In_Order(roots, first);
}

}  // namespace

Printed_Roots Exactly_Rounded_Roots(double a, double b, double c, double d, const Printed_Roots& estimates)
{
    if (!(a != 0 && std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d))) return estimates;
    if (c == 0 && d == 0) {
        const double first = b == 0 ? 0.0 : (-b) / a;
        return {first, 0, 0, 0, 0};
    }
    const Coefficients4 p{a, b, c, d};
    const int sign = Discriminant_Sign(a, b, c, d);
    if (sign < 0) return With_Pair(p, estimates);
    if (sign == 0) return With_Multiple_Root(p, estimates);
    return With_Three_Real_Roots(p, estimates);
}
