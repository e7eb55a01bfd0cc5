#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "program.h"

namespace {

const std::string prompts = "a= \nb= \nc= \nd= ";
const std::string answer_1_m6_11_m6 = "\n\nX1= 1\n\n\nX2= 3 + 0i\n\n\nX3= 2 + 0i\n";
const std::string finish = "0 0 0 0\n";
const std::string finished = prompts + "ERROR!!\n";

struct Refused_Case {
    const char* name;
    std::string token;
    std::string message;  // what standard error says of it
};

// Input as a C string literal, its first 40 characters.
std::string Shown(const std::string& input)
{
    std::string shown = "\"";
    for (std::size_t i = 0; i < input.size() && i < 40; ++i) {
        const unsigned char ch = static_cast<unsigned char>(input[i]);
        char escaped[8];
        if (ch == '\n') {
            shown += "\\n";
        } else if (ch == '\r') {
            shown += "\\r";
        } else if (ch < 0x20 || ch >= 0x7f || ch == '"' || ch == '\\') {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", ch);
            shown += escaped;
        } else {
            shown += static_cast<char>(ch);
        }
    }
    shown += "\"";
    if (input.size() > 40) shown += "... (" + std::to_string(input.size()) + " characters)";
    return shown;
}

void PrintTo(const Refused_Case& c, std::ostream* os)
{
    *os << Shown(c.token);
}

class Refused_Input : public testing::TestWithParam<Refused_Case> {};

// The token is refused with one message, the rest of its line is dropped,
// the same prompt comes again, and the coefficients already entered stay.
TEST_P(Refused_Input, IsReportedAndAskedForAgain)
{
    const Refused_Case& c = GetParam();
    const Program_Run run = Run_Program("1\n" + c.token + " 7 8\n-6\n11\n-6\n" + finish);
    EXPECT_EQ("a= \nb= \nb= \nc= \nd= " + answer_1_m6_11_m6 + finished, run.out);
    EXPECT_EQ("\ncubic: " + c.message + "; enter coefficient b again\n", run.err);
    EXPECT_EQ(0, run.status);
}

const Refused_Case refused_cases[] = {
    {"word", "abc", "\"abc\" is not a decimal number"},
    {"decimal_comma", "1,5", "\"1,5\" is not a decimal number"},
    {"two_points", "1.5.2", "\"1.5.2\" is not a decimal number"},
    {"two_numbers_joined", "1-6", "\"1-6\" is not a decimal number"},
    {"hexadecimal", "0x10", "\"0x10\" is not a decimal number"},
    {"infinity", "inf", "\"inf\" is not a decimal number"},
    {"negative_infinity", "-inf", "\"-inf\" is not a decimal number"},
    {"not_a_number", "nan", "\"nan\" is not a decimal number"},
    {"exponent_without_digits", "1e", "\"1e\" is not a decimal number"},
    {"lone_sign", "-", "\"-\" is not a decimal number"},
    {"two_signs", "+-1", "\"+-1\" is not a decimal number"},
    {"overflow", "1e999", "\"1e999\" is outside the range of a double"},
    {"negative_overflow", "-123456789e305", "\"-123456789e305\" is outside the range of a double"},
    {"control_bytes", "\x01\x1b[31m", "\"\\x01\\x1b[31m\" is not a decimal number"},
    {"non_ascii", "\xc3\xa9", "\"\\xc3\\xa9\" is not a decimal number"},
    {"long_word", std::string(50, 'x'), "\"" + std::string(40, 'x') + "...\" is not a decimal number"},
    {"too_long", std::string(5000, '1'), "\"" + std::string(40, '1') + "...\" is longer than 4096 characters"},
    {"one_past_the_length_limit", std::string(4096, '0') + "1",
     "\"" + std::string(40, '0') + "...\" is longer than 4096 characters"},
};

INSTANTIATE_TEST_SUITE_P(Table, Refused_Input, testing::ValuesIn(refused_cases),
                         [](const testing::TestParamInfo<Refused_Case>& info) { return info.param.name; });

// What standard formatted input reads as a number is taken, up to the
// longest token read, 4096 characters.
TEST(Accepted_Input, DecimalFormsOfTheSameEquation)
{
    const std::string equations[] = {"1 -6 11 -6", "+1 -6. 11.0 -6e0", "1E+0 -0.6e1 .11e2 -600e-2",
                                     "1\r\n-6\r\n11\r\n-6\r\n", "\t1\v-6\f11  \n\n -6",
                                     std::string(4095, '0') + "1 -6 11 -6"};
    for (const std::string& equation : equations) {
        const Program_Run run = Run_Program(equation + "\n" + finish);
        EXPECT_EQ(prompts + answer_1_m6_11_m6 + finished, run.out) << equation.substr(0, 40);
        EXPECT_EQ("", run.err) << equation.substr(0, 40);
    }
}

// A number that only underflows is the nearest double, here zero, as
// standard formatted input reads it: the cubic becomes x^3 + 2x^2. Standard
// error says so.
TEST(Accepted_Input, UnderflowIsTakenAsZero)
{
    const Program_Run run = Run_Program("1 2 1e-400 -1e-999999999999\n" + finish);
    EXPECT_EQ(prompts + "\n\nX1= -2\n\n\nX2= 0 + 0i\n\n\nX3= 0 + 0i\n" + finished, run.out);
    EXPECT_EQ("\ncubic: 1e-400 is below the smallest double and is read as 0\n"
              "\ncubic: -1e-999999999999 is below the smallest double and is read as -0\n",
              run.err);
}

struct End_Case {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const End_Case& c, std::ostream* os)
{
    *os << Shown(c.input);
}

class End_Of_Input : public testing::TestWithParam<End_Case> {};

// At the a= prompt the input may end; anywhere else it is an error that
// names the coefficient still missing.
TEST_P(End_Of_Input, EndsTheProgram)
{
    const End_Case& c = GetParam();
    const Program_Run run = Run_Program(c.input);
    EXPECT_EQ(c.out, run.out);
    EXPECT_EQ(c.err, run.err);
    EXPECT_EQ(c.status, run.status);
}

const End_Case end_cases[] = {
    {"at_a_before_any_equation", "", "a= \n", "", 0},
    {"at_a_after_an_equation", "1 -6 11 -6\n", prompts + answer_1_m6_11_m6 + "a= \n", "", 0},
    {"at_b", "1", "a= \nb= ", "\ncubic: the input ended before coefficient b was entered\n", 1},
    {"at_c", "1 -6\n", "a= \nb= \nc= ", "\ncubic: the input ended before coefficient c was entered\n", 1},
    {"at_d", "1\n-6\n11\n", prompts, "\ncubic: the input ended before coefficient d was entered\n", 1},
    {"at_b_after_a_refused_value", "1 -6 11 -6 5 abc", prompts + answer_1_m6_11_m6 + "a= \nb= \nb= ",
     "\ncubic: \"abc\" is not a decimal number; enter coefficient b again\n"
     "\ncubic: the input ended before coefficient b was entered\n",
     1},
};

INSTANTIATE_TEST_SUITE_P(Table, End_Of_Input, testing::ValuesIn(end_cases),
                         [](const testing::TestParamInfo<End_Case>& info) { return info.param.name; });

// A token of 100 million digits and a long line of noise are read through
// in constant memory.
TEST(Hostile_Input, HugeTokensAreReadInConstantMemory)
{
    const std::string path = testing::TempDir() + "cubic_hostile_input.txt";
    {
        std::ofstream file(path, std::ios::binary);
        const std::string digits(1'000'000, '9');
        for (int i = 0; i < 100; ++i) file << digits;
        file << '\n';
        std::string noise(1'000'000, '\x07');
        for (std::size_t i = 0; i < noise.size(); i += 97) noise[i] = ' ';
        for (int i = 0; i < 50; ++i) file << noise;
        file << '\n' << finish;
    }
    const Program_Run run = Run_Program_On_File(path);
    std::remove(path.c_str());
    EXPECT_EQ("a= a= a= \nb= \nc= \nd= ERROR!!\n", run.out);
    EXPECT_EQ(0, run.status);
#ifndef CUBIC_SANITIZED
    EXPECT_LT(run.peak_kib, 16 * 1024);
#endif
}

}  // namespace
