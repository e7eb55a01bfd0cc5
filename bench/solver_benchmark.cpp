// The solver alone, nanoseconds per equation, through the dialogue's classes
// and through the library's call, beside GSL's cubic solver on the same
// equations, for every family of the accuracy measurements.

#include <benchmark/benchmark.h>
#include <gsl/gsl_poly.h>

#include <string>
#include <vector>

#include <cubic/cubic.h>

#include "CubicEquation.h"
#include "families.h"

namespace {

void Ours(benchmark::State& state, const std::vector<Coefficients>& cubics)
{
    CubicEquation equation;
    double real1, real2, imag2, real3, imag3;
    for (auto _ : state) {
        for (const Coefficients& p : cubics) {
            equation.Set_Cubic_Coef(p.a, p.b, p.c, p.d);
            equation.Get_Cubic_Root1(&real1);
            equation.Get_Cubic_Root2(&real2, &imag2);
            equation.Get_Cubic_Root3(&real3, &imag3);
            benchmark::DoNotOptimize(real1 + real2 + imag2 + real3 + imag3);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cubics.size()));
}

void Library(benchmark::State& state, const std::vector<Coefficients>& cubics)
{
    cubic_roots roots;
    for (auto _ : state) {
        for (const Coefficients& p : cubics) {
            cubic_solve(p.a, p.b, p.c, p.d, &roots);
            benchmark::DoNotOptimize(roots);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cubics.size()));
}

void Gsl(benchmark::State& state, const std::vector<Coefficients>& cubics)
{
    gsl_complex z[3];
    for (auto _ : state) {
        for (const Coefficients& p : cubics) {
            gsl_poly_complex_solve_cubic(p.b / p.a, p.c / p.a, p.d / p.a, &z[0], &z[1], &z[2]);
            benchmark::DoNotOptimize(z);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cubics.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    static const std::vector<Family> families = Accuracy_Families(1000, 20261215);
    for (const Family& family : families) {
        benchmark::RegisterBenchmark(("cubic/" + family.name).c_str(), Ours, family.cubics);
        benchmark::RegisterBenchmark(("library/" + family.name).c_str(), Library, family.cubics);
        benchmark::RegisterBenchmark(("gsl/" + family.name).c_str(), Gsl, family.cubics);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
