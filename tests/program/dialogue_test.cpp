#include <string>

#include <gtest/gtest.h>

#include "program.h"

namespace {

const std::string prompts = "a= \nb= \nc= \nd= ";

// One answered equation as the program prints it.
std::string Cycle(const std::string& x1, const std::string& x2, const std::string& x3)
{
    return prompts + "\n\nX1= " + x1 + "\n" + "\n\nX2= " + x2 + "\n" + "\n\nX3= " + x3 + "\n";
}

TEST(Dialogue, GoldenSessionPrintsEveryByte)
{
    const std::string input =
        "1\n-6\n11\n-6\n"
        "2\n-4\n-22\n24\n"
        "1\n0\n0\n-1\n"
        "1\n1\n1\n1\n"
        "1 0 -4 0\n"
        "0.1 0 0 0\n"
        "0\n5\n6\n7\n";
    const std::string expected = Cycle("1", "3 + 0i", "2 + 0i") + Cycle("-3", "4 + 0i", "1 + 0i") +
                                 Cycle("1", "-0.5 + 0.866025403784439i", "-0.5 + -0.866025403784439i") +
                                 Cycle("-1", "-0 + 1i", "-0 + -1i") + Cycle("0", "2 + 0i", "-2 + 0i") +
                                 Cycle("0", "0 + 0i", "0 + 0i") + prompts + "ERROR!!\n";
    const Program_Run run = Run_Program(input);
    EXPECT_EQ(expected, run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(0, run.status);
}

// Real parts carry every digit of the stored double; imaginary parts 15.
TEST(Dialogue, NumbersInGeneralNotation)
{
    const Program_Run run = Run_Program("1 -1e8 1 0\n1 0 0 2\n0 0 0 0\n");
    EXPECT_EQ(Cycle("0", "99999999.99999998509883880615234375 + 0i", "1.0000000000000000209225608301284726753266340892878361046314239501953125e-08 + 0i") +
                  Cycle("-1.2599210498948731906665443602832965552806854248046875",
                        "0.62996052494743659533327218014164827764034271240234375 + 1.09112363597172i",
                        "0.62996052494743659533327218014164827764034271240234375 + -1.09112363597172i") +
                  prompts + "ERROR!!\n",
              run.out);
    EXPECT_EQ(0, run.status);
}

TEST(Dialogue, RootBeyondTheDoubleRangePrintsAsInfinity)
{
    const Program_Run run = Run_Program("1e-300 1e300 0 0\n0 0 0 0\n");
    EXPECT_EQ(Cycle("-inf", "0 + 0i", "0 + 0i") + prompts + "ERROR!!\n", run.out);
}

TEST(Dialogue, ZeroLeadingCoefficientEndsAfterTheFourthValue)
{
    for (const char* a : {"0", "-0", "0.0", "-0e5"}) {
        const Program_Run run = Run_Program(std::string(a) + "\n1\n2\n3\n");
        EXPECT_EQ(prompts + "ERROR!!\n", run.out) << "a = " << a;
        EXPECT_EQ(0, run.status) << "a = " << a;
    }
}

// Every prompt must reach the person before the program waits for the
// value: a prompt held back in a buffer makes this test time out. A refused
// value is asked for again the same way.
TEST(Dialogue, EachPromptArrivesBeforeItsValueIsTyped)
{
    Interactive_Program program;
    std::string expected;
    auto answer = [&](const std::string& prompt, const std::string& value) {
        if (testing::Test::HasFailure()) return;
        expected += prompt;
        ASSERT_EQ(expected, program.Read_Until(expected, 10.0));
        program.Type(value + "\n");
    };
    answer("a= ", "1");
    answer("\nb= ", "abc");
    answer("\nb= ", "-6");
    answer("\nc= ", "11");
    answer("\nd= ", "-6");
    expected += "\n\nX1= 1\n\n\nX2= 3 + 0i\n\n\nX3= 2 + 0i\n";
    answer("a= ", "2");
    answer("\nb= ", "-4");
    answer("\nc= ", "-22");
    answer("\nd= ", "24");
    expected += "\n\nX1= -3\n\n\nX2= 4 + 0i\n\n\nX3= 1 + 0i\n";
    answer("a= ", "0");
    answer("\nb= ", "0");
    answer("\nc= ", "0");
    answer("\nd= ", "0");
    EXPECT_EQ(expected + "ERROR!!\n", program.Read_Until("ERROR!!\n", 10.0));
    EXPECT_EQ(0, program.Wait());
}

}  // namespace
