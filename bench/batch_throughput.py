"""Throughput of the batch mode beside the dialogue on the same equations,
and the batch's peak memory.

Runs `cubic` (dialogue, file on standard input) and `cubic --batch FILE`
alternately on the same file of equations, file out, and prints the median
times and the median of the time ratios; then the batch's peak resident set
for 1,000 and 1,000,000 equations.

usage: python3 bench/batch_throughput.py PROGRAM [ROUNDS]
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


def equations(path, count, seed=1):
    """Whole coefficients in [-10, 10], a != 0: the dialogue stops at a = 0."""
    rnd = random.Random(seed)
    with open(path, "w") as out:
        for _ in range(count):
            a = rnd.choice([i for i in range(-10, 11) if i])
            out.write("%d %d %d %d\n" % (a, rnd.randint(-10, 10), rnd.randint(-10, 10), rnd.randint(-10, 10)))


def run(arguments, stdin_path, out_path):
    """Seconds and peak KiB of one run."""
    with open(stdin_path) as source, open(out_path, "w") as target:
        start = time.perf_counter()
        child = subprocess.Popen(arguments, stdin=source, stdout=target)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
    if status != 0:
        sys.exit("%s exited with %d" % (" ".join(arguments), status))
    return seconds, usage.ru_maxrss


def main(program, rounds=7):
    with tempfile.TemporaryDirectory() as work:
        batch = os.path.join(work, "eq.txt")
        out = os.path.join(work, "out.txt")
        count = 100000
        equations(batch, count)
        dialogue_times, batch_times, ratios = [], [], []
        for _ in range(rounds):
            dialogue, _ = run([program], batch, out)
            answered, _ = run([program, "--batch", batch], os.devnull, out)
            dialogue_times.append(dialogue)
            batch_times.append(answered)
            ratios.append(dialogue / answered)
        print("%d equations, whole coefficients in [-10, 10], a != 0 (seed 1), file in, file out" % count)
        print("dialogue:  median %.3f s" % statistics.median(dialogue_times))
        print("batch:     median %.3f s" % statistics.median(batch_times))
        print("throughput ratio batch / dialogue, median of %d alternating pairs: %.2f"
              % (rounds, statistics.median(ratios)))
        # A child's peak counts its launcher's pages at fork: bench/peak.cpp,
        # a small launcher, measures it.
        peak = os.path.join(work, "peak")
        subprocess.run(["c++", "-O2", "-o", peak, os.path.join(os.path.dirname(__file__), "peak.cpp")], check=True)

        def peak_kib(arguments, stdin_path):
            result = subprocess.run([peak, arguments[0], stdin_path, out] + arguments[1:],
                                    capture_output=True, text=True, check=True)
            return int(result.stdout)

        print("peak resident set of an empty program started the same way: %d KiB" % peak_kib(["/bin/true"], os.devnull))
        for n in (1000, 1000000):
            path = os.path.join(work, "eq_%d.txt" % n)
            equations(path, n)
            print("peak resident set, %d equations: dialogue %d KiB, batch %d KiB"
                  % (n, peak_kib([program], path), peak_kib([program, "--batch", path], os.devnull)))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 7)
