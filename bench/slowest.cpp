// A search for the equation that takes the solver longest: every cubic with
// whole coefficients in [-10, 10], the accuracy families, and coefficients
// of independent magnitudes over the whole double range.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "accuracy.h"
#include "families.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds for one solve: the least of a few, to see past interruptions.
double Seconds(const Coefficients& p, int repeats)
{
    double best = 1e9;
    volatile double sink = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        sink = sink + Solve_Cubic(p)[0].re;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

struct Timed {
    double seconds;
    Coefficients p;
};

}  // namespace

int main()
{
    std::vector<Coefficients> candidates;
    for (int a = -10; a <= 10; ++a) {
        if (a == 0) continue;
        for (int b = -10; b <= 10; ++b)
            for (int c = -10; c <= 10; ++c)
                for (int d = -10; d <= 10; ++d) candidates.push_back({double(a), double(b), double(c), double(d)});
    }
    for (const Family& family : Accuracy_Families(20000, 7)) {
        candidates.insert(candidates.end(), family.cubics.begin(), family.cubics.end());
    }
    std::mt19937_64 engine(11);
    std::uniform_real_distribution<double> exponent(-300, 300);
    for (int i = 0; i < 200000; ++i) {
        Coefficients p{};
        for (double* v : {&p.a, &p.b, &p.c, &p.d}) *v = (engine() & 1 ? 1 : -1) * std::pow(10.0, exponent(engine));
        candidates.push_back(p);
    }
    std::vector<Timed> timed;
    for (const Coefficients& p : candidates) timed.push_back({Seconds(p, 3), p});
    std::partial_sort(timed.begin(), timed.begin() + 10, timed.end(),
                      [](const Timed& x, const Timed& y) { return x.seconds > y.seconds; });
    std::printf("%zu equations searched; the slowest, timed again (least of 1000 solves):\n", candidates.size());
    for (int i = 0; i < 10; ++i) {
        const Coefficients& p = timed[static_cast<std::size_t>(i)].p;
        std::printf("  %8.2f us  %.17g, %.17g, %.17g, %.17g\n", Seconds(p, 1000) * 1e6, p.a, p.b, p.c, p.d);
    }
}
