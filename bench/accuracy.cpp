// Accuracy of this solver beside numpy.roots and GSL's cubic solver, per
// family, against the high-precision reference.
//
//   bench_accuracy [python3 [per_family]]

#include <gsl/gsl_poly.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "accuracy.h"
#include "families.h"

namespace {

std::array<Computed_Root, 3> Gsl(const Coefficients& p)
{
    gsl_complex r[3];
    gsl_poly_complex_solve_cubic(p.b / p.a, p.c / p.a, p.d / p.a, &r[0], &r[1], &r[2]);
    std::array<Computed_Root, 3> z{};
    for (int k = 0; k < 3; ++k) z[static_cast<std::size_t>(k)] = {GSL_REAL(r[k]), GSL_IMAG(r[k])};
    return z;
}

// numpy.roots for every cubic at once, through a Python process.
std::vector<std::array<Computed_Root, 3>> Numpy(const std::vector<Coefficients>& cubics, const std::string& python)
{
    const std::string in = "bench_accuracy_cubics.txt", out = "bench_accuracy_numpy.txt";
    {
        std::ofstream file(in);
        Write_Cubics(file, cubics);
    }
    const std::string script = std::string(CUBIC_SOURCE_DIR) + "/bench/numpy_roots.py";
    std::vector<std::array<Computed_Root, 3>> roots;
    if (std::system((python + " " + script + " " + in + " " + out).c_str()) == 0) {
        std::ifstream file(out);
        std::string line;
        while (std::getline(file, line)) {
            // strtod, unlike formatted input, reads the nan that numpy writes for a failure.
            const char* p = line.c_str();
            char* end = nullptr;
            std::array<Computed_Root, 3> z{};
            for (Computed_Root& root : z) {
                root.re = std::strtod(p, &end);
                root.im = std::strtod(end, &end);
                p = end;
            }
            roots.push_back(z);
        }
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return roots;
}

void Print(const Accuracy_Summary& s)
{
    std::printf(" | %9.3g %10.3g %6d", s.median_err_eps, s.worst_goal_multiple, s.misses);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string python = argc > 1 ? argv[1] : "python3";
    const int per_family = argc > 2 ? std::atoi(argv[2]) : 2000;
    std::printf("median: median relative error in units of eps = 2^-52; worst: largest error in units of\n"
                "eps*max(1,kappa); miss: equations with a root beyond 4*eps*max(1,kappa).\n\n");
    std::printf("%-46s | %-28s | %-28s | %-28s\n", "", "this solver", "numpy.roots", "GSL");
    std::printf("%-46s", "family (equations)");
    for (int k = 0; k < 3; ++k) std::printf(" | %9s %10s %6s", "median", "worst", "miss");
    std::printf("\n");
    for (const Family& family : Accuracy_Families(per_family, 20261215)) {
        std::vector<Root_Errors> ours, numpy, gsl;
        const std::vector<std::array<Computed_Root, 3>> numpy_roots = Numpy(family.cubics, python);
        for (std::size_t i = 0; i < family.cubics.size(); ++i) {
            const Coefficients& p = family.cubics[i];
            const std::array<Reference_Root, 3> reference = Reference_Roots(p);
            ours.push_back(Compare_Roots(reference, Solve_Cubic(p)));
            gsl.push_back(Compare_Roots(reference, Gsl(p)));
            if (i < numpy_roots.size()) numpy.push_back(Compare_Roots(reference, numpy_roots[i]));
        }
        std::printf("%-46s", (family.name + " (" + std::to_string(family.cubics.size()) + ")").c_str());
        Print(Summarize(ours));
        if (numpy.size() == ours.size()) Print(Summarize(numpy)); else std::printf(" | %28s", "(numpy not available)");
        Print(Summarize(gsl));
        std::printf("\n");
    }
}
