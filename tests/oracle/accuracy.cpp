#include "accuracy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double eps = std::numeric_limits<double>::epsilon();

// Half a unit in the 15th significant digit: what printing the imaginary
// part to 15 digits cannot show.
double Half_Unit_Of_15_Digits(double v)
{
    if (v == 0 || !std::isfinite(v)) return 0;
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 14);
}

double Relative_Error(const Reference_Root& r, const Computed_Root& z)
{
    // A root beyond the double range is right as the infinity of its sign.
    if (std::isinf(r.re_hi) && r.im_hi == 0) return z.re == r.re_hi && z.im == 0 ? 0 : std::numeric_limits<double>::infinity();
    if (!std::isfinite(z.re) || !std::isfinite(z.im)) return std::numeric_limits<double>::infinity();
    const double dre = (z.re - r.re_hi) - r.re_lo;
    const double dim = std::max(0.0, std::fabs((z.im - r.im_hi) - r.im_lo) - Half_Unit_Of_15_Digits(r.im_hi));
    const double size = std::hypot(r.re_hi, r.im_hi);
    return size == 0 ? std::hypot(dre, dim) : std::hypot(dre, dim) / size;
}

}  // namespace

Root_Errors Compare_Roots(const std::array<Reference_Root, 3>& reference, const std::array<Computed_Root, 3>& computed)
{
    std::array<int, 3> order{0, 1, 2};
    Root_Errors best{{0, 0, 0}, std::numeric_limits<double>::infinity(), order};
    do {
        Root_Errors trial{{0, 0, 0}, 0, order};
        for (int k = 0; k < 3; ++k) {
            const Reference_Root& r = reference[static_cast<std::size_t>(k)];
            const double err = Relative_Error(r, computed[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
            trial.err_eps[static_cast<std::size_t>(k)] = err / eps;
            trial.goal_multiple = std::max(trial.goal_multiple, err / (eps * std::max(1.0, r.kappa)));
        }
        if (trial.goal_multiple < best.goal_multiple || std::isinf(best.goal_multiple)) best = trial;
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

Accuracy_Summary Summarize(const std::vector<Root_Errors>& errors)
{
    Accuracy_Summary summary;
    std::vector<double> all;
    for (const Root_Errors& e : errors) {
        all.insert(all.end(), e.err_eps.begin(), e.err_eps.end());
        summary.worst_goal_multiple = std::max(summary.worst_goal_multiple, e.goal_multiple);
        if (!(e.goal_multiple <= 4)) ++summary.misses;
        ++summary.equations;
    }
    if (!all.empty()) {
        std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
        summary.median_err_eps = all[all.size() / 2];
    }
    return summary;
}
