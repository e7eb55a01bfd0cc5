// cubic_solve on equations read from standard input, for comparing the
// Python module with the library and for timing the library alone.
//
// Each input line holds a, b, c, d as the hexadecimal bit patterns of the
// doubles, so that every double (NaNs with their payloads and signs too)
// passes through unchanged.
//
//   solve_lines          prints, for each line: status real_count re0 re1 re2
//                        im0 im1 im2, the roots as hexadecimal bit patterns
//   solve_lines --time   solves all the equations in a loop, as often as it
//                        takes to fill a second, and prints the fastest
//                        pass's nanoseconds per equation

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cubic/cubic.h"

namespace {

using Coefficients = std::array<double, 4>;

double From_Bits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

std::uint64_t To_Bits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

bool Parse_Line(const std::string& line, Coefficients& coefficients)
{
    const char* p = line.data();
    const char* end = p + line.size();
    for (double& x : coefficients) {
        while (p < end && *p == ' ') ++p;
        std::uint64_t bits;
        const auto [next, error] = std::from_chars(p, end, bits, 16);
        if (error != std::errc()) return false;
        x = From_Bits(bits);
        p = next;
    }
    return true;
}

std::vector<Coefficients> Read_Equations()
{
    std::vector<Coefficients> equations;
    std::string line;
    while (std::getline(std::cin, line)) {
        Coefficients coefficients;
        if (!Parse_Line(line, coefficients)) {
            std::cerr << "solve_lines: not four hexadecimal bit patterns: " << line << '\n';
            std::exit(2);
        }
        equations.push_back(coefficients);
    }
    return equations;
}

void Put_Hex(std::string& out, std::int64_t value)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value, 16);
    out.append(text, result.ptr);
}

void Print_Roots(const std::vector<Coefficients>& equations)
{
    std::string out;
    for (const Coefficients& e : equations) {
        cubic_roots r;
        cubic_solve(e[0], e[1], e[2], e[3], &r);
        Put_Hex(out, r.status);
        out += ' ';
        Put_Hex(out, r.real_count);
        for (const double* part : {r.re, r.im}) {
            for (int k = 0; k < 3; ++k) {
                out += ' ';
                char text[24];
                const auto result = std::to_chars(text, text + sizeof text, To_Bits(part[k]), 16);
                out.append(text, result.ptr);
            }
        }
        out += '\n';
    }
    std::cout << out;
}

// Like the module, every answer is stored, so that the loop does the same
// work as the module's without the conversions around it.
void Print_Time(const std::vector<Coefficients>& equations)
{
    using Clock = std::chrono::steady_clock;
    std::vector<cubic_roots> answers(equations.size());
    double fastest = 1e300;
    const auto start = Clock::now();
    do {
        const auto pass_start = Clock::now();
        for (std::size_t n = 0; n < equations.size(); ++n) {
            const Coefficients& e = equations[n];
            cubic_solve(e[0], e[1], e[2], e[3], &answers[n]);
        }
        const std::chrono::duration<double, std::nano> pass = Clock::now() - pass_start;
        fastest = std::min(fastest, pass.count());
    } while (Clock::now() - start < std::chrono::seconds(1));
    std::cout << fastest / static_cast<double>(std::max<std::size_t>(equations.size(), 1)) << '\n';
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<Coefficients> equations = Read_Equations();
    if (argc > 1 && std::string(argv[1]) == "--time") {
        Print_Time(equations);
    } else {
        Print_Roots(equations);
    }
    return 0;
}
