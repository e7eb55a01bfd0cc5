#include <cstdio>

#include <gtest/gtest.h>

#include "accuracy.h"
#include "case_name.h"
#include "families.h"

// Beside Family, where GoogleTest looks for it.
void PrintTo(const Family& family, std::ostream* os)
{
    *os << family.name << " (" << family.cubics.size() << " equations)";
}

namespace {

// A solver 2 ulps worse adds 1 to 2 to worst_allowed_multiple's measure on
// the roots whose kappa is near 1, which every family has.
// The median error allowed, in units of eps: today's is below 0.2 on every
// family, and a root 2 ulps off has at least 1.
constexpr double median_allowed = 0.5;

class Accuracy : public testing::TestWithParam<Family> {};

// Every root close to the reference computed to 640 bits and more, and
// most roots within half a unit in the last place.
TEST_P(Accuracy, MeetsTheGoal)
{
    const Family& family = GetParam();
    std::vector<Root_Errors> errors;
    int beyond_allowed = 0;
    for (const Coefficients& p : family.cubics) {
        errors.push_back(Compare_Roots(Reference_Roots(p), Solve_Cubic(p)));
        if (errors.back().goal_multiple > worst_allowed_multiple && ++beyond_allowed <= 5) {
            char equation[128];
            std::snprintf(equation, sizeof equation, "a=%.17g b=%.17g c=%.17g d=%.17g", p.a, p.b, p.c, p.d);
            ADD_FAILURE() << equation << ": a root off by " << errors.back().goal_multiple << " x eps*max(1,kappa)";
        }
    }
    const Accuracy_Summary s = Summarize(errors);
    std::printf("%-40s median %.3g eps, worst %.3g x eps*max(1,kappa), %d of %d miss\n", family.name.c_str(),
                s.median_err_eps, s.worst_goal_multiple, s.misses, s.equations);
    EXPECT_EQ(0, beyond_allowed) << "equations with a root beyond " << worst_allowed_multiple << " x eps*max(1,kappa)";
    EXPECT_LE(s.median_err_eps, median_allowed);
}

INSTANTIATE_TEST_SUITE_P(Family, Accuracy, testing::ValuesIn(Accuracy_Families(2000, 20261215)),
                         [](const testing::TestParamInfo<Family>& info) { return Case_Name(info.param.name); });

}  // namespace
