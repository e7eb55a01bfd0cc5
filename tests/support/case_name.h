#ifndef TESTS_CASE_NAME_H
#define TESTS_CASE_NAME_H

#include <cctype>
#include <string>

// A test name for a case named after its equation. GoogleTest allows only
// letters, digits and underscores there, and cases that differ only in a
// sign or an exponent's sign must keep different names:
//   "x^3-8"                 x3_minus_8
//   "x^3+8"                 x3_plus_8
//   "1e-300(3x^3-2x^2+x+5)" 1em300_times_3x3_minus_2x2_plus_x_plus_5
//   "(x-1)^2(x+2)"          x_minus_1_squared_times_x_plus_2
//   "(x+0.5)^3"             x_plus_0p5_cubed
//   "x^3 - 2^-53"           x3_minus_2pow_minus53
//   "small integers in [-10, 10]"  small_integers_in_minus10_to_10
inline std::string Case_Name(const std::string& text)
{
    std::string name;
    auto separate = [&name] {
        if (!name.empty() && name.back() != '_') name += '_';
    };
    auto word = [&](const char* w) {
        separate();
        name += w;
        name += '_';
    };
    bool in_brackets = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const char before = i > 0 ? text[i - 1] : ' ';
        const char after = i + 1 < text.size() ? text[i + 1] : ' ';
        const bool after_operand = std::isalnum(static_cast<unsigned char>(before)) || before == ')' || before == '.';
        const bool in_exponent = (before == 'e' || before == 'E' || before == '+') && i >= 2 &&
                                 (std::isdigit(static_cast<unsigned char>(text[i - 2])) || text[i - 2] == 'e');
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += ch;
        } else if ((ch == '-' || ch == '+') && in_exponent) {
            name += ch == '-' ? 'm' : 'p';  // 1e-300 is 1em300, 1e+-100 is 1epm100
        } else if (ch == '-' || ch == '+') {
            if (after_operand) {
                word(ch == '-' ? "minus" : "plus");
            } else {
                separate();
                name += ch == '-' ? "minus" : "plus";
                if (!std::isdigit(static_cast<unsigned char>(after))) name += '_';
            }
        } else if (ch == '.') {
            name += 'p';
        } else if (ch == '^') {
            if (std::isdigit(static_cast<unsigned char>(before))) name += "pow";
            if (before == ')') {
                if (after == '2') word("squared");
                if (after == '3') word("cubed");
                if (after == '2' || after == '3') ++i;
            }
        } else if (ch == '(' && after_operand) {
            word("times");
        } else if (ch == ')' && std::isalnum(static_cast<unsigned char>(after))) {
            word("times");
        } else if (ch == '*') {
            word("times");
        } else if (ch == '/') {
            word("over");
        } else if (ch == '=') {
            word("eq");
        } else if (ch == '[') {
            in_brackets = true;
            separate();
        } else if (ch == ']') {
            in_brackets = false;
        } else if (ch == ',' && in_brackets) {
            word("to");
        } else {
            separate();
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

#endif
