#ifndef TESTS_FAMILIES_H
#define TESTS_FAMILIES_H

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "coefficients.h"

// Seeded families of cubics on which accuracy and speed are measured.
struct Family {
    std::string name;
    std::vector<Coefficients> cubics;
};

std::vector<Family> Accuracy_Families(int per_family, std::uint64_t seed);

// Families where rounding the exact roots is hardest, for the exactness
// tests: near-multiple roots and pairs close to the real axis from rounded
// coefficients, exactly multiple roots, purely imaginary pairs, and the ends
// of the double range.
std::vector<Family> Rounding_Families(int per_family, std::uint64_t seed);

// Both, the accuracy families first: what the exact tests judge.
std::vector<Family> Exact_Test_Families(int per_family, std::uint64_t seed);

// Each cubic as a line of its four coefficients to 17 digits, which read
// back exactly.
void Write_Cubics(std::ostream& out, const std::vector<Coefficients>& cubics);

// The first family alone: a, b, c, d whole numbers in [-10, 10], a != 0.
std::vector<Coefficients> Small_Integer_Cubics(int count, std::uint64_t seed);

#endif
