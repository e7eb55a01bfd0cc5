#include <cstdio>

#include <gtest/gtest.h>

#include "CubicEquation.h"
#include "accuracy.h"
#include "families.h"

namespace {

std::array<Computed_Root, 3> Solve(const Coefficients& p)
{
    CubicEquation equation;
    std::array<Computed_Root, 3> roots{};
    equation.Set_Cubic_Coef(p.a, p.b, p.c, p.d);
    equation.Get_Cubic_Root1(&roots[0].re);
    equation.Get_Cubic_Root2(&roots[1].re, &roots[1].im);
    equation.Get_Cubic_Root3(&roots[2].re, &roots[2].im);
    return roots;
}

// Every root within 4 * eps * max(1, kappa) of the 640-bit reference, and
// half of all roots within one unit in the last place.
TEST(Accuracy, EveryFamilyMeetsTheGoal)
{
    for (const Family& family : Accuracy_Families(2000, 20261215)) {
        std::vector<Root_Errors> errors;
        for (const Coefficients& p : family.cubics) {
            errors.push_back(Compare_Roots(Reference_Roots(p), Solve(p)));
            if (errors.back().goal_multiple > 4) {
                ADD_FAILURE() << family.name << ": " << p.a << ", " << p.b << ", " << p.c << ", " << p.d
                              << " misses the goal by " << errors.back().goal_multiple;
            }
        }
        const Accuracy_Summary s = Summarize(errors);
        std::printf("%-40s median %.3g eps, worst %.3g x eps*max(1,kappa), %d of %d miss\n", family.name.c_str(),
                    s.median_err_eps, s.worst_goal_multiple, s.misses, s.equations);
        EXPECT_EQ(0, s.misses) << family.name;
        EXPECT_LE(s.median_err_eps, 1.0) << family.name;
    }
}

}  // namespace
