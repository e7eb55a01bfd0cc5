// Writes a batch of equations as the dialogue reads them, ending with a = 0:
//   bench_generate count [seed]
// a, b, c, d are whole numbers in [-10, 10], a != 0.

#include <cstdio>
#include <cstdlib>

#include "families.h"

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    for (const Coefficients& p : Small_Integer_Cubics(count, seed)) std::printf("%g\n%g\n%g\n%g\n", p.a, p.b, p.c, p.d);
    std::printf("0\n0\n0\n0\n");
}
