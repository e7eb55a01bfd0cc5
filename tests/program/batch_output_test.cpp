#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "accuracy.h"
#include "families.h"
#include "program.h"

namespace {

// General notation with the given significant digits, by the C library's
// printf: the same notation as the program's, from another implementation.
std::string Printed(double v, int digits)
{
    char text[512];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

std::string Equation(const Coefficients& p)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g", p.a, p.b, p.c, p.d);
    return text;
}

// Walks through the program's output line by line.
class Output_Reader {
public:
    explicit Output_Reader(const std::string& out) : out_(out) {}

    std::string Line()
    {
        const std::size_t end = out_.find('\n', at_);
        const std::string line = out_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
        at_ = end == std::string::npos ? out_.size() : end + 1;
        return line;
    }

private:
    const std::string& out_;
    std::size_t at_ = 0;
};

// A root line, "X2= <real> + <imaginary>i" or "X1= <real>", taken apart.
struct Root_Line {
    bool well_formed = false;
    Computed_Root root{0, 0};
};

Root_Line Parse_Root_Line(const std::string& line, const std::string& label, bool complex)
{
    Root_Line parsed;
    if (line.compare(0, label.size(), label) != 0) return parsed;
    const std::string real = line.substr(label.size(), complex ? line.find(" + ") - label.size() : std::string::npos);
    parsed.root.re = std::strtod(real.c_str(), nullptr);
    std::string expected = label + Printed(parsed.root.re, 150);
    if (complex) {
        const std::string imag = line.substr(line.find(" + ") + 3);
        parsed.root.im = std::strtod(imag.c_str(), nullptr);
        expected += " + " + Printed(parsed.root.im, 15) + "i";
    }
    // The printed value read back and printed again: the notation is right.
    parsed.well_formed = expected == line;
    return parsed;
}

// A batch of equations from every family piped through the program. Each
// root line must be the root computed to 640 bits and more, rounded to
// double and printed by printf. Until every root the solver returns is the
// double nearest the exact root, a line may instead hold a neighbouring
// double, if it is printed the same way and within the accuracy the tests
// allow.
TEST(Batch, EveryLineIsTheReferenceRootPrinted)
{
    std::vector<Coefficients> cubics;
    for (const Family& family : Accuracy_Families(300, 99)) cubics.insert(cubics.end(), family.cubics.begin(), family.cubics.end());
    std::string input;
    for (const Coefficients& p : cubics) input += Equation(p) + "\n";
    input += "0 0 0 0\n";
    const Program_Run run = Run_Program(input);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);

    static const char* const labels[3] = {"X1= ", "X2= ", "X3= "};
    static const char* const prompt_lines[4] = {"a= ", "b= ", "c= ", "d= "};
    Output_Reader reader(run.out);
    int same_as_reference = 0, neighbours = 0, wrong = 0;
    for (std::size_t e = 0; e < cubics.size(); ++e) {
        const std::string where = "equation " + std::to_string(e + 1) + " (" + Equation(cubics[e]) + ")";
        std::array<std::string, 12> lines;
        for (std::string& line : lines) line = reader.Line();
        bool laid_out = true;
        for (std::size_t k = 0; k < 4; ++k) laid_out = laid_out && lines[k] == prompt_lines[k];
        for (std::size_t k : {4, 6, 7, 9, 10}) laid_out = laid_out && lines[k].empty();
        ASSERT_TRUE(laid_out) << where << ": the prompts and blank lines differ:\n"
                              << lines[0] << "\n" << lines[1] << "\n" << lines[2] << "\n" << lines[3] << "\n"
                              << lines[4];
        const std::array<std::string, 3> printed = {lines[5], lines[8], lines[11]};
        std::array<Computed_Root, 3> roots{};
        for (std::size_t k = 0; k < 3; ++k) {
            const Root_Line parsed = Parse_Root_Line(printed[k], labels[k], k > 0);
            EXPECT_TRUE(parsed.well_formed) << where << ", line \"" << printed[k] << "\" is not printed in general notation";
            roots[k] = parsed.root;
        }
        const std::array<Reference_Root, 3> reference = Reference_Roots(cubics[e]);
        const Root_Errors errors = Compare_Roots(reference, roots);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t shown = static_cast<std::size_t>(errors.match[k]);
            std::string expected = labels[shown] + Printed(reference[k].re_hi, 150);
            if (shown > 0) expected += " + " + Printed(reference[k].im_hi, 15) + "i";
            const double error = errors.err_eps[k] / std::max(1.0, reference[k].kappa);
            if (expected == printed[shown]) {
                ++same_as_reference;
            } else if (error <= worst_allowed_multiple) {
                ++neighbours;
            } else if (++wrong <= 5) {
                ADD_FAILURE() << where << ", line " << labels[shown] << "differs:\n  printed:   " << printed[shown]
                              << "\n  reference: " << expected << "\n  (error " << error << " x eps*max(1,kappa))";
            }
        }
    }
    EXPECT_EQ(0, wrong) << "root lines beyond " << worst_allowed_multiple << " x eps*max(1,kappa) of the reference";
    EXPECT_EQ("a= ", reader.Line());
    EXPECT_EQ("b= ", reader.Line());
    EXPECT_EQ("c= ", reader.Line());
    EXPECT_EQ("d= ERROR!!", reader.Line());
    std::printf("%zu equations: %d root lines as the reference prints them, %d a neighbouring double\n", cubics.size(),
                same_as_reference, neighbours);
}

}  // namespace
