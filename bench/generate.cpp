// Writes a batch of equations as the dialogue reads them, ending with a = 0:
//   bench_generate count [seed [magnitudes]]
// a, b, c, d are whole numbers in [-10, 10], a != 0; with "magnitudes",
// each is instead +-10^u for u uniform in [-12, 12], drawn independently.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "families.h"

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (argc > 3 && std::strcmp(argv[3], "magnitudes") == 0) {
        std::mt19937_64 engine(seed);
        std::uniform_real_distribution<double> exponent(-12, 12);
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 4; ++k) {
                const double sign = engine() & 1 ? 1.0 : -1.0;
                std::printf("%.17g\n", sign * std::pow(10.0, exponent(engine)));
            }
        }
    } else {
        for (const Coefficients& p : Small_Integer_Cubics(count, seed)) {
            std::printf("%g\n%g\n%g\n%g\n", p.a, p.b, p.c, p.d);
        }
    }
    std::printf("0\n0\n0\n0\n");
}
