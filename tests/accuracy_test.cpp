#include <cstdio>

#include <gtest/gtest.h>

#include "accuracy.h"
#include "families.h"

namespace {

// Every root within 4 * eps * max(1, kappa) of the 640-bit reference, and
// half of all roots within one unit in the last place.
TEST(Accuracy, EveryFamilyMeetsTheGoal)
{
    for (const Family& family : Accuracy_Families(2000, 20261215)) {
        std::vector<Root_Errors> errors;
        for (const Coefficients& p : family.cubics) {
            errors.push_back(Compare_Roots(Reference_Roots(p), Solve_Cubic(p)));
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
