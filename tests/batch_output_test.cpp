#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "accuracy.h"
#include "families.h"
#include "program.h"

namespace {

// The dialogue's output for one equation, formatted by the standard iostream
// route: general notation, precision 150 for real parts and 15 for imaginary.
void Expected_Cycle(std::ostringstream& out, const Coefficients& p)
{
    const std::array<Computed_Root, 3> z = Solve_Cubic(p);
    out << "a= \nb= \nc= \nd= ";
    out.precision(150);
    out << "\n\nX1= " << z[0].re << "\n";
    for (int k = 1; k < 3; ++k) {
        out.precision(150);
        out << "\n\nX" << k + 1 << "= " << z[static_cast<std::size_t>(k)].re << " + ";
        out.precision(15);
        out << z[static_cast<std::size_t>(k)].im << "i\n";
    }
}

// A batch piped through the program prints exactly what iostreams print.
TEST(Batch, OutputMatchesTheIostreamRoute)
{
    std::string input;
    std::ostringstream expected;
    char line[128];
    for (const Family& family : Accuracy_Families(300, 99)) {
        for (const Coefficients& p : family.cubics) {
            std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g\n", p.a, p.b, p.c, p.d);
            input += line;
            Expected_Cycle(expected, p);
        }
    }
    input += "0 0 0 0\n";
    expected << "a= \nb= \nc= \nd= ERROR!!\n";
    const Program_Run run = Run_Program(input);
    EXPECT_EQ(0, run.status);
    ASSERT_EQ(expected.str().size(), run.out.size());
    EXPECT_TRUE(expected.str() == run.out) << "the outputs differ";
}

}  // namespace
