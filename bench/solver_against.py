"""The solver's benchmark beside an earlier revision's: both run alternately,
the median of each family's time per equation and their ratio, and the median
ratio over the families.

usage: python3 bench/solver_against.py EARLIER_BENCHMARK BENCHMARK ROUNDS
(bench/run solver-against REVISION [ROUNDS] builds both and runs this.)
"""
import json
import statistics
import subprocess
import sys


def main(earlier, now, rounds):
    times = {earlier: {}, now: {}}
    for _ in range(rounds):
        for program in (earlier, now):
            out = subprocess.run([program, "--benchmark_filter=cubic/", "--benchmark_min_time=0.2",
                                  "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
            for b in json.loads(out)["benchmarks"]:
                times[program].setdefault(b["name"], []).append(1e9 / b["items_per_second"])
    ratios = []
    for name in times[earlier]:
        x, y = statistics.median(times[earlier][name]), statistics.median(times[now][name])
        ratios.append(y / x)
        print(f"{name[6:]:48s} {x:8.1f} ns {y:8.1f} ns  x{y / x:.3f}")
    print(f"median ratio over the families: x{statistics.median(ratios):.3f}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
