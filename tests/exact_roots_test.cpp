// Every printed root is the exact root of the entered coefficients rounded
// once, and complex exactly where the exact discriminant is negative: one
// test per family, judged bit for bit against the correctly rounded reference.

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accuracy.h"
#include "families.h"
#include "reference.h"

namespace {

constexpr int per_family = 2000;
constexpr std::uint64_t seed = 20261215;

const std::vector<Family>& All_Families()
{
    static const std::vector<Family> families = [] {
        std::vector<Family> all = Accuracy_Families(per_family, seed);
        for (Family& f : Rounding_Families(per_family, seed)) all.push_back(std::move(f));
        return all;
    }();
    return families;
}

class Exact_Rounding : public testing::TestWithParam<std::size_t> {};

TEST_P(Exact_Rounding, EveryRootIsTheExactRootRoundedOnce)
{
    const Family& family = All_Families()[GetParam()];
    int wrong = 0, structure = 0, reported = 0;
    for (const Coefficients& p : family.cubics) {
        const Rounding_Verdict verdict = Judge_Rounding(p, Printed_Roots(p));
        wrong += verdict.roots_wrong;
        structure += verdict.structure_wrong;
        if (!verdict.why.empty() && ++reported <= 5) {
            ADD_FAILURE() << p.a << ", " << p.b << ", " << p.c << ", " << p.d << ": " << verdict.why;
        }
    }
    std::printf("%-45s %zu cubics: %d roots not correctly rounded, %d structure mismatches\n", family.name.c_str(),
                family.cubics.size(), wrong, structure);
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(0, structure);
}

std::string Family_Name(const testing::TestParamInfo<std::size_t>& info)
{
    std::string name;
    for (const char c : All_Families()[info.param].name) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

INSTANTIATE_TEST_SUITE_P(Families, Exact_Rounding, testing::Range<std::size_t>(0, All_Families().size()),
                         Family_Name);

}  // namespace
