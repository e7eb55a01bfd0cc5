#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "CubicEquation.h"
#include "families.h"
#include "program.h"

namespace {

// The dialogue's output for one equation, formatted by the standard iostream
// route: general notation, precision 150 for real parts and 15 for imaginary.
void Expected_Cycle(std::ostringstream& out, const Coefficients& p)
{
    CubicEquation equation;
    double real1, real2, imag2, real3, imag3;
    equation.Set_Cubic_Coef(p.a, p.b, p.c, p.d);
    equation.Get_Cubic_Root1(&real1);
    equation.Get_Cubic_Root2(&real2, &imag2);
    equation.Get_Cubic_Root3(&real3, &imag3);
    out << "a= \nb= \nc= \nd= ";
    out.precision(150);
    out << "\n\nX1= " << real1 << "\n";
    out << "\n\nX2= " << real2 << " + ";
    out.precision(15);
    out << imag2 << "i\n";
    out.precision(150);
    out << "\n\nX3= " << real3 << " + ";
    out.precision(15);
    out << imag3 << "i\n";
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
