// Newton's iteration for the first root: passes per equation, and what the
// rule that ends a non-converging iteration early changes.
//
//   newton_rule passes        passes of this build's iteration, per family,
//                             beside the iteration exactly as first written
//   newton_rule dump FILE     the first root of every equation, in hex
//   newton_rule compare A B   equations whose first roots differ between two
//                             dumps, and whether each one in B is a root
//
// Built twice: newton_rule with the rule, newton_rule_patient without it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "CubicEquation.h"
#include "accuracy.h"
#include "families.h"

extern long long cubic_newton_passes;

namespace {

std::vector<Family> Families()
{
    return Accuracy_Families(2000, 20261215);
}

// The iteration as first written: from -1000000, every intermediate rounded
// to double, stopping only on a zero derivative, two equal iterates, or
// after 100,001 passes.
int Passes_As_Written(const Coefficients& p)
{
    double x = -1000000;
    for (int k = 0; k <= 100000; ++k) {
        const double r = x;
        const double slope = ((p.a * 3) * r) * r + (p.b + p.b) * r + p.c;
        if (slope == 0) return k + 1;
        const double next = ((((p.a + p.a) * r) * r) * r + (p.b * r) * r - p.d) / slope;
        if (r == next) return k + 1;
        x = next;
    }
    return 100001;
}

bool Uses_Newton(const Coefficients& p)
{
    return p.d != 0 && (p.b != 0 || p.c != 0);
}

double First_Root(const Coefficients& p)
{
    CubicEquation equation;
    double root = 0;
    equation.Set_Cubic_Coef(p.a, p.b, p.c, p.d);
    equation.Get_Cubic_Root1(&root);
    return root;
}

int Passes()
{
    std::printf("%-46s %12s %10s %10s | %12s %10s %12s\n", "family (equations using the iteration)", "mean", "median",
                "max", "as written", "median", "all 100001");
    for (const Family& family : Families()) {
        std::vector<long long> ours, written;
        for (const Coefficients& p : family.cubics) {
            if (!Uses_Newton(p)) continue;
            const long long before = cubic_newton_passes;
            First_Root(p);
            ours.push_back(cubic_newton_passes - before);
            written.push_back(Passes_As_Written(p));
        }
        if (ours.empty()) continue;
        auto mean = [](const std::vector<long long>& v) {
            double sum = 0;
            for (long long x : v) sum += static_cast<double>(x);
            return sum / static_cast<double>(v.size());
        };
        auto median = [](std::vector<long long> v) {
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        long long stalled = 0;
        for (long long x : written) stalled += x == 100001;
        std::printf("%-46s %12.1f %10lld %10lld | %12.1f %10lld %12lld\n",
                    (family.name + " (" + std::to_string(ours.size()) + ")").c_str(), mean(ours), median(ours),
                    *std::max_element(ours.begin(), ours.end()), mean(written), median(written), stalled);
    }
    return 0;
}

int Dump(const char* path)
{
    std::ofstream out(path);
    char line[64];
    for (const Family& family : Families()) {
        for (const Coefficients& p : family.cubics) {
            std::snprintf(line, sizeof line, "%a\n", First_Root(p));
            out << line;
        }
    }
    return 0;
}

// Whether x is within 4 * eps * max(1, kappa) of a real root of p.
bool Is_Reference_Root(const Coefficients& p, double x)
{
    for (const Reference_Root& r : Reference_Roots(p)) {
        if (r.im_hi != 0) continue;
        const Root_Errors e = Compare_Roots({r, r, r}, {Computed_Root{x, 0}, Computed_Root{x, 0}, Computed_Root{x, 0}});
        if (e.goal_multiple <= 4) return true;
    }
    return false;
}

int Compare(const char* path_a, const char* path_b)
{
    std::ifstream a(path_a), b(path_b);
    int changed = 0, not_roots = 0, total = 0;
    for (const Family& family : Families()) {
        int family_changed = 0;
        for (const Coefficients& p : family.cubics) {
            std::string x, y;
            a >> x;
            b >> y;
            ++total;
            if (x == y) continue;
            ++family_changed;
            const double root = std::strtod(y.c_str(), nullptr);
            if (!Is_Reference_Root(p, root)) {
                ++not_roots;
                std::printf("  not a root: %.17g %.17g %.17g %.17g -> %.17g\n", p.a, p.b, p.c, p.d, root);
            }
        }
        std::printf("%-46s %d of %zu first roots differ\n", family.name.c_str(), family_changed, family.cubics.size());
        changed += family_changed;
    }
    std::printf("in all: %d of %d first roots differ; %d of them not a root\n", changed, total, not_roots);
    return not_roots == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "passes") == 0) return Passes();
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0) return Compare(argv[2], argv[3]);
    std::fprintf(stderr, "usage: newton_rule passes | dump FILE | compare A B\n");
    return 2;
}
