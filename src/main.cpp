// The entry function: from the arguments, runs the dialogue, solves the one
// equation given, or prints help or the version, and reports what failed.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "Dialogue.h"

#ifndef CUBIC_VERSION
#error "CUBIC_VERSION is the project's version, defined by its CMake build"
#endif

namespace {

const char usage[] = "usage: cubic [A B C D | --help | --version]";

const char help[] =
    "Solves a*x^3 + b*x^2 + c*x + d = 0 and prints its three roots: X1 is real,\n"
    "X2 and X3 are real or a complex-conjugate pair (real part + imaginary part i).\n"
    "\n"
    "  cubic            asks for a, b, c and d, prints the roots and asks again,\n"
    "                   until a is entered as 0 (answered with ERROR!!) or the\n"
    "                   input ends\n"
    "  cubic A B C D    solves the one equation with these coefficients\n"
    "  cubic --help     prints this help\n"
    "  cubic --version  prints the version\n"
    "\n"
    "A coefficient is a decimal number such as -6, 1.5 or 2e-3; the dialogue asks\n"
    "again for one it refuses.\n"
    "\n"
    "Exit status: 0 when done, 1 when the input ends inside an equation or reading\n"
    "or writing fails, 2 for wrong arguments.\n";

void Set_Up_Streams()
{
    // Apart from C's stdio buffers the streams hold output until the
    // dialogue hands it over, and a file of equations is answered in large
    // writes.
    std::ios::sync_with_stdio(false);
#ifdef _WIN32
    // A line ends in LF on every platform; text mode would write CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

// Options start with a dash and a letter, or two dashes: a coefficient may
// start with a minus sign.
bool Is_Option(const std::string& argument)
{
    if (argument.size() < 2 || argument[0] != '-') return false;
    const char next = argument[1];
    return next == '-' || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
}

int Print(const std::string& text)
{
    std::cout << text;
    std::cout.flush();
    if (!std::cout) throw Output_Failure{errno};
    return 0;
}

int Misuse(const std::string& problem)
{
    std::cerr << "cubic: " << problem << "; " << usage << '\n';
    return 2;
}

int Run(int count, const char* const arguments[])
{
    for (int i = 0; i < count; ++i) {
        const std::string argument = arguments[i];
        if (!Is_Option(argument)) continue;
        if (argument != "--help" && argument != "--version") return Misuse("unknown option " + Quote(argument));
        if (count != 1) return Misuse(argument + " takes no other arguments");
        return Print(argument == "--help" ? std::string(usage) + "\n\n" + help : "cubic " CUBIC_VERSION "\n");
    }
    if (count == 0) return Run_Dialogue(*std::cin.rdbuf(), *std::cout.rdbuf(), std::cerr);
    if (count == 4) return Solve_Once(arguments, *std::cout.rdbuf(), std::cerr);
    return Misuse("expected the four coefficients A B C D, got " + std::to_string(count) + " arguments");
}

}  // namespace

int main(int argc, char* argv[])
{
    try {
        Set_Up_Streams();
        return Run(argc - 1, argv + 1);
    } catch (const Output_Failure& failure) {
        std::cerr << "cubic: cannot write the output: " << std::strerror(failure.error) << '\n';
    } catch (const std::exception& failure) {
        std::cerr << "cubic: " << failure.what() << '\n';
    } catch (...) {
        std::cerr << "cubic: unexpected failure\n";
    }
    return 1;
}
