// What a C++ user of the library writes: a few roots checked bit for bit,
// and the call run from several threads at once, each thread's results the
// same bytes as those of one thread alone.
#include <cubic/cubic.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

bool Same(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

int failures = 0;

void Expect(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "consumer: %s\n", what);
        ++failures;
    }
}

void Check_Roots()
{
    const cubic::roots r = cubic::solve(1, -6, 11, -6);
    Expect(r.status == CUBIC_DEGREE_3 && r.count == 3 && r.real_count == 3 && r.discriminant_sign == 1,
           "(x-1)(x-2)(x-3): three distinct real roots");
    Expect(Same(r.re[0], 1) && Same(r.re[1], 2) && Same(r.re[2], 3), "(x-1)(x-2)(x-3): 1, 2, 3");
    const cubic::roots s = cubic::solve(1, 0, 0, -2);
    Expect(s.real_count == 1 && Same(s.re[0], 1.2599210498948732), "x^3-2: the cube root of 2");
    Expect(Same(s.re[1], -0.6299605249474366) && Same(s.im[1], 1.0911236359717214) && Same(s.im[2], -s.im[1]),
           "x^3-2: the pair");
    const cubic::roots q = cubic::solve(0, 1, 0, -2);
    Expect(q.status == CUBIC_DEGREE_2 && Same(q.re[0], -1.4142135623730951) && Same(q.re[1], 1.4142135623730951),
           "x^2-2: -sqrt(2), sqrt(2)");
}

// Equations of every kind, whole coefficients from -10 to 10.
std::vector<double> Equations()
{
    std::vector<double> coefficients;
    unsigned state = 12345;
    for (int k = 0; k < 4 * 2000; ++k) {
        state = state * 1103515245u + 12345u;
        coefficients.push_back(static_cast<int>((state >> 16) % 21) - 10);
    }
    return coefficients;
}

std::vector<cubic_roots> Solve_All(const std::vector<double>& e)
{
    std::vector<cubic_roots> results(e.size() / 4);
    for (std::size_t k = 0; k < results.size(); ++k) {
        cubic_solve(e[4 * k], e[4 * k + 1], e[4 * k + 2], e[4 * k + 3], &results[k]);
    }
    return results;
}

// Each thread starts at its own place in the list, so that threads running
// at once solve different equations.
void Check_Threads()
{
    const std::vector<double> equations = Equations();
    const std::vector<cubic_roots> alone = Solve_All(equations);
    const std::size_t n = alone.size();
    constexpr int threads = 4, rounds = 20;
    std::vector<int> differing(threads, 0);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                for (std::size_t i = 0; i < n; ++i) {
                    const std::size_t k = (i + static_cast<std::size_t>(t) * n / threads) % n;
                    cubic_roots mine;
                    cubic_solve(equations[4 * k], equations[4 * k + 1], equations[4 * k + 2], equations[4 * k + 3],
                                &mine);
                    differing[t] += std::memcmp(&mine, &alone[k], sizeof mine) != 0;
                }
            }
        });
    }
    for (std::thread& t : running) t.join();
    for (int t = 0; t < threads; ++t) Expect(differing[t] == 0, "a thread's results differ from one thread's alone");
}

}  // namespace

int main()
{
    Check_Roots();
    Check_Threads();
    if (failures == 0) std::printf("consumer: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
