// Which printed roots a change of the solver alters, and whether each
// alteration is a correction: the accuracy and rounding families and
// cubics with whole coefficients in [-10, 10] go through an earlier build of
// the program and through the solver linked here; every equation printed
// differently is sorted by what the earlier build got wrong against the
// correctly rounded reference (its imaginary parts at the 15 digits
// printed). An alteration where the earlier build was right is reported
// as unexplained.
//
//   output_changes EARLIER_PROGRAM [per_family]
//
// With SHOW set to one of the faults listed, the equations of that kind are
// printed with both builds' roots.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "accuracy.h"
#include "families.h"
#include "judge.h"
#include "rounded_roots.h"

namespace {

bool Same_Bits(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

std::string Fifteen_Digits(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// The earlier program's roots, from its dialogue: real parts printed with
// 150 digits read back exactly, imaginary parts as printed.
std::vector<Printed_Roots_Of_Cubic> Run(const std::string& program, const std::vector<Coefficients>& cubics)
{
    const std::string in = "output_changes_in.txt", out = "output_changes_out.txt";
    {
        std::ofstream file(in);
        Write_Cubics(file, cubics);
        file << "0 0 0 0\n";
    }
    if (std::system((program + " < " + in + " > " + out).c_str()) != 0) std::fprintf(stderr, "the program failed\n");
    std::ifstream file(out);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    std::vector<Printed_Roots_Of_Cubic> roots;
    std::size_t at = 0;
    auto number_after = [&](const char* label) {
        at = all.find(label, at);
        if (at == std::string::npos) return std::nan("");
        at += std::strlen(label);
        return std::strtod(all.c_str() + at, nullptr);
    };
    for (std::size_t i = 0; i < cubics.size(); ++i) {
        Printed_Roots_Of_Cubic r{};
        r.real1 = number_after("X1= ");
        r.real2 = number_after("X2= ");
        r.imag2 = number_after(" + ");
        r.real3 = number_after("X3= ");
        r.imag3 = number_after(" + ");
        roots.push_back(r);
    }
    return roots;
}

bool Prints_Alike(const Printed_Roots_Of_Cubic& x, const Printed_Roots_Of_Cubic& y)
{
    return Same_Bits(x.real1, y.real1) && Same_Bits(x.real2, y.real2) && Same_Bits(x.real3, y.real3) &&
           Fifteen_Digits(x.imag2) == Fifteen_Digits(y.imag2) && Fifteen_Digits(x.imag3) == Fifteen_Digits(y.imag3);
}

// Doubles in order as integers (+0 and -0 alike).
std::int64_t Ordered(double x)
{
    std::int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? -(bits & 0x7fffffffffffffff) : bits;
}

// Units in the last place apart, 0 to 9 (9 for nine or more).
int Ulps_Apart(double x, double y)
{
    if (std::isnan(x) || std::isnan(y)) return 9;
    const std::int64_t d = Ordered(x) - Ordered(y);
    return static_cast<int>(std::min<std::int64_t>(d < 0 ? -d : d, 9));
}

// What the earlier build got wrong, the first fault that applies.
std::string Fault(const Printed_Roots_Of_Cubic& earlier, const Printed_Roots_Of_Cubic& exact,
                  const Rounded_Roots& reference)
{
    const bool earlier_pair = earlier.imag2 != 0, exact_pair = reference.discriminant_sign < 0;
    if (earlier_pair != exact_pair) {
        return exact_pair ? "a pair printed as real roots" : "real roots printed as a pair";
    }
    if (exact_pair) {
        if (exact.real2 == 0 && !Same_Bits(earlier.real2, exact.real2)) {
            return earlier.real2 == 0 ? "a zero real part with the other sign" : "noise for an exactly zero real part";
        }
        if (!Same_Bits(earlier.real1, exact.real1)) return "real root " + std::to_string(Ulps_Apart(earlier.real1, exact.real1)) + " ulps off";
        if (!Same_Bits(earlier.real2, exact.real2)) return "pair's real part " + std::to_string(Ulps_Apart(earlier.real2, exact.real2)) + " ulps off";
        if (Fifteen_Digits(earlier.imag2) != Fifteen_Digits(exact.imag2)) return "pair's imaginary part, 15th digit";
        return "";
    }
    // Real roots: the same roots in another order, or other values.
    double e[3] = {earlier.real1, earlier.real2, earlier.real3}, x[3] = {exact.real1, exact.real2, exact.real3};
    std::sort(e, e + 3);
    std::sort(x, x + 3);
    if (Same_Bits(e[0], x[0]) && Same_Bits(e[1], x[1]) && Same_Bits(e[2], x[2])) {
        if (!Same_Bits(earlier.real1, exact.real1)) return "X1 another root than Newton's from -1000000";
        return "X2 and X3 swapped";
    }
    if (reference.discriminant_sign == 0) return "a multiple root not printed alike each time";
    int worst = 0;
    for (int k = 0; k < 3; ++k) worst = std::max(worst, Ulps_Apart(e[k], x[k]));
    if (worst == 0) return "a zero real root with the other sign";
    return "real root " + std::to_string(worst) + (worst == 9 ? "+ ulps off" : " ulps off");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: output_changes EARLIER_PROGRAM [per_family]\n");
        return 2;
    }
    const int per_family = argc > 2 ? std::atoi(argv[2]) : 2000;
    std::vector<Family> families = Accuracy_Families(per_family, 20261215);
    for (Family& f : Rounding_Families(per_family, 20261215)) families.push_back(std::move(f));
    families.push_back({"small integers, 100000", Small_Integer_Cubics(100000, 7)});
    std::map<std::string, int> faults;
    int changed = 0, total = 0, unexplained = 0, wrong_now = 0;
    for (const Family& family : families) {
        const std::vector<Printed_Roots_Of_Cubic> earlier = Run(argv[1], family.cubics);
        int family_changed = 0;
        for (std::size_t i = 0; i < family.cubics.size(); ++i) {
            const Coefficients& p = family.cubics[i];
            const Printed_Roots_Of_Cubic now = Printed_Roots(p);
            ++total;
            if (Prints_Alike(now, earlier[i])) continue;
            ++changed;
            ++family_changed;
            if (!Judge_Rounding(p, now).why.empty()) ++wrong_now;
            const std::string fault = Fault(earlier[i], now, Correctly_Rounded_Roots(p));
            if (std::getenv("SHOW") && fault == std::getenv("SHOW")) {
                std::printf("  %.17g, %.17g, %.17g, %.17g: earlier %.17g | %.17g %.17g | %.17g %.17g; now %.17g | %.17g %.17g | %.17g %.17g\n",
                            p.a, p.b, p.c, p.d, earlier[i].real1, earlier[i].real2, earlier[i].imag2, earlier[i].real3,
                            earlier[i].imag3, now.real1, now.real2, now.imag2, now.real3, now.imag3);
            }
            if (fault.empty()) {
                ++unexplained;
                std::printf("  unexplained: %.17g, %.17g, %.17g, %.17g\n", p.a, p.b, p.c, p.d);
            } else {
                ++faults[fault];
            }
        }
        std::printf("%-45s %6zu cubics, %6d print differently\n", family.name.c_str(), family.cubics.size(),
                    family_changed);
    }
    std::printf("\n%d of %d equations print differently; each, by what the earlier build got wrong:\n", changed, total);
    for (const auto& [fault, count] : faults) std::printf("  %6d  %s\n", count, fault.c_str());
    std::printf("  %6d  nothing (unexplained)\n%d now print a root that is not the exact one rounded once\n",
                unexplained, wrong_now);
    return unexplained == 0 && wrong_now == 0 ? 0 : 1;
}
