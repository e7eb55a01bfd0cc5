// How often the exact fallbacks run, and the slowest equations: for every
// accuracy and rounding family and for a million cubics with whole
// coefficients in [-10, 10], the equations that needed an exact decision,
// how many decisions of each kind, and the worst time per equation.
//
//   fallbacks [per_family [small_integer_cubics]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rounding/FallbackCounts.h"
#include "accuracy.h"
#include "families.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Tally {
    long long equations = 0, with_fallback = 0;
    Fallback_Counts counts;
    double worst_seconds = 0;
    Coefficients worst{};
};

long long Total(const Fallback_Counts& c)
{
    return c.discriminants + c.real_roots + c.pair_real_parts + c.pair_imag_parts + c.rational_roots;
}

// The least of a few solves, to see past interruptions.
double Seconds(const Coefficients& p)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        volatile double sink = Solve_Cubic(p)[0].re;
        (void)sink;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

Tally Measure(const std::vector<Coefficients>& cubics)
{
    Tally t;
    for (const Coefficients& p : cubics) {
        const Fallback_Counts before = fallback_counts;
        Solve_Cubic(p);
        const Fallback_Counts& after = fallback_counts;
        ++t.equations;
        if (Total(after) > Total(before)) ++t.with_fallback;
        t.counts.discriminants += after.discriminants - before.discriminants;
        t.counts.real_roots += after.real_roots - before.real_roots;
        t.counts.pair_real_parts += after.pair_real_parts - before.pair_real_parts;
        t.counts.pair_imag_parts += after.pair_imag_parts - before.pair_imag_parts;
        t.counts.rational_roots += after.rational_roots - before.rational_roots;
        t.counts.comparisons += after.comparisons - before.comparisons;
        if (Total(after) > Total(before) || t.equations % 64 == 0) {
            const double s = Seconds(p);
            if (s > t.worst_seconds) {
                t.worst_seconds = s;
                t.worst = p;
            }
        }
    }
    return t;
}

void Print(const std::string& name, const Tally& t)
{
    std::printf("%-42s %8lld %7.3f%%  %6lld %6lld %6lld %6lld %6lld %8lld  %8.1f us  %.17g, %.17g, %.17g, %.17g\n",
                name.c_str(), t.equations, 100.0 * t.with_fallback / t.equations, t.counts.discriminants,
                t.counts.real_roots, t.counts.pair_real_parts, t.counts.pair_imag_parts, t.counts.rational_roots,
                t.counts.comparisons,
                t.worst_seconds * 1e6, t.worst.a, t.worst.b, t.worst.c, t.worst.d);
}

}  // namespace

int main(int argc, char** argv)
{
    const int per_family = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int small = argc > 2 ? std::atoi(argv[2]) : 1000000;
    std::printf("%-42s %8s %8s  %6s %6s %6s %6s %6s %8s  %11s  %s\n", "family", "cubics", "exact", "delta", "real",
                "u", "v", "ratnl", "compares", "worst", "slowest equation");
    std::vector<Family> families = Accuracy_Families(per_family, 20261215);
    for (Family& f : Rounding_Families(per_family, 20261215)) families.push_back(std::move(f));
    for (const Family& f : families) Print(f.name, Measure(f.cubics));
    Print("small integers, " + std::to_string(small), Measure(Small_Integer_Cubics(small, 7)));
}
