#ifndef TESTS_ACCURACY_H
#define TESTS_ACCURACY_H

#include <array>
#include <vector>

#include "CubicEquation.h"
#include "approximate_roots.h"
#include "coefficients.h"
#include "judge.h"

struct Computed_Root {
    double re, im;
};

// The three roots as the dialogue gets them from the solver.
inline std::array<Computed_Root, 3> Solve_Cubic(const Coefficients& p)
{
    CubicEquation equation;
    std::array<Computed_Root, 3> z{};
    equation.Set_Cubic_Coef(p.a, p.b, p.c, p.d);
    equation.Get_Cubic_Root1(&z[0].re);
    equation.Get_Cubic_Root2(&z[1].re, &z[1].im);
    equation.Get_Cubic_Root3(&z[2].re, &z[2].im);
    return z;
}

// The same roots in the fields the rounding judge reads.
inline Printed_Roots_Of_Cubic Printed_Roots(const Coefficients& p)
{
    const std::array<Computed_Root, 3> z = Solve_Cubic(p);
    Printed_Roots_Of_Cubic r{};
    r.real1 = z[0].re;
    r.real2 = z[1].re;
    r.imag2 = z[1].im;
    r.real3 = z[2].re;
    r.imag3 = z[2].im;
    return r;
}

// How far three computed roots are from the reference, each matched to the
// reference root that suits it best. err_eps: relative error in units of
// eps = 2^-52; goal_multiple: that error over max(1, kappa). Imaginary parts
// are judged at the 15 significant digits that are printed of them.
// match[k]: which computed root reference root k was matched to.
struct Root_Errors {
    std::array<double, 3> err_eps;
    double goal_multiple;
    std::array<int, 3> match;
};

// The largest error the tests allow on any root, in units of
// eps * max(1, kappa). A correctly rounded root is within 0.5; the solver's
// worst today is 1.0.
constexpr double worst_allowed_multiple = 1.5;

Root_Errors Compare_Roots(const std::array<Reference_Root, 3>& reference, const std::array<Computed_Root, 3>& computed);

// Summary over many equations.
struct Accuracy_Summary {
    double median_err_eps = 0;
    double worst_goal_multiple = 0;
    int misses = 0;  // equations with a root beyond 4 * eps * max(1, kappa)
    int equations = 0;
};

Accuracy_Summary Summarize(const std::vector<Root_Errors>& errors);

#endif
