"""Per family, the solver's time per equation over GSL's, and their median;
beside it the library call's time (cubic_solve) over the classes' and over
GSL's. The library's call may leave out what only the dialogue's X1 needs.

Reads Google Benchmark's JSON output of solver_benchmark (with or without
repetitions). Where there are several, each takes its least time: on a
shared machine the other load only ever adds to a repetition's time, and
with the repetitions interleaved (bench/run passes
--benchmark_enable_random_interleaving) a load that comes and goes falls on
the solver and on GSL alike rather than on one family's run.
"""
import json
import statistics
import sys
from collections import defaultdict


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    times = defaultdict(lambda: defaultdict(list))
    # In the order the benchmark registers the families, however the
    # repetitions were interleaved.
    order = {}
    for run in runs:
        if run.get("run_type") == "aggregate":
            continue
        solver, family = run["name"].split("/", 1)
        order[family] = min(order.get(family, run.get("family_index", 0)), run.get("family_index", 0))
        times[family][solver].append(1e9 / run["items_per_second"])
    ratios = []
    library_ratios = []
    library_gsl_ratios = []
    print("%-48s %10s %10s %7s %10s %9s %7s" % ("family", "cubic ns", "gsl ns", "ratio", "library ns", "/cubic",
                                               "/gsl"))
    for family in sorted(times, key=lambda f: order[f]):
        by_solver = times[family]
        ours = min(by_solver["cubic"])
        theirs = min(by_solver["gsl"])
        library = min(by_solver["library"])
        ratios.append(ours / theirs)
        library_ratios.append(library / ours)
        library_gsl_ratios.append(library / theirs)
        print("%-48s %10.0f %10.0f %7.1f %10.0f %9.2f %7.1f" % (family, ours, theirs, ours / theirs, library,
                                                              library / ours, library / theirs))
    print("median of the ratios over %d families: %.1f; the library's over the classes': %.2f; the library's "
          "over GSL's: %.1f" % (len(ratios), statistics.median(ratios), statistics.median(library_ratios),
                                statistics.median(library_gsl_ratios)))


if __name__ == "__main__":
    main(sys.argv[1])
