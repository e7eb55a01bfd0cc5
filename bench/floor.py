"""Whole-program cpu time of cubic beside its I/O floor.

The floor is the program's own dialogue linked with a stand-in solver that
hands out stored roots: the same reading, prompts and number formatting, and
the same bytes, with nothing solved. Both run alternately on the same batch,
file in and file out; the script prints the median of the ratios of their
cpu times (user + system) for each batch.
"""
import os
import statistics
import subprocess
import sys


def cpu_seconds(program, batch, out_path, env=None):
    with open(batch) as source, open(out_path, "w") as target:
        child = subprocess.Popen([program], stdin=source, stdout=target, env=env)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit("%s failed on %s" % (program, batch))
    return usage.ru_utime + usage.ru_stime


def same_bytes(path_a, path_b):
    with open(path_a, "rb") as a, open(path_b, "rb") as b:
        while True:
            x, y = a.read(1 << 20), b.read(1 << 20)
            if x != y:
                return False
            if not x:
                return True


def main(directory, rounds=7):
    cubic = os.path.join(directory, "cubic")
    floor = os.path.join(directory, "bench", "floor")
    generate = os.path.join(directory, "bench", "bench_generate")
    store = os.path.join(directory, "bench", "bench_floor_roots")
    batches = [("1000000 cubics, whole coefficients in [-10, 10]", ["1000000", "1"]),
               ("1000000 cubics, independent magnitudes 1e-12 to 1e12", ["1000000", "2", "magnitudes"])]
    for title, arguments in batches:
        batch = os.path.join(directory, "floor_batch_%s.txt" % "_".join(arguments))
        roots = batch + ".roots"
        if not os.path.exists(batch):
            with open(batch, "w") as out:
                subprocess.run([generate] + arguments, stdout=out, check=True)
        with open(batch) as source, open(roots, "wb") as out:
            subprocess.run([store], stdin=source, stdout=out, check=True)
        env = dict(os.environ, CUBIC_FLOOR_ROOTS=roots)
        out_cubic, out_floor = os.path.join(directory, "floor_cubic.txt"), os.path.join(directory, "floor_floor.txt")
        cpu_seconds(cubic, batch, out_cubic)
        cpu_seconds(floor, batch, out_floor, env)
        if not same_bytes(out_cubic, out_floor):
            sys.exit("the floor does not print what cubic prints on " + batch)
        ours, floors, ratios = [], [], []
        for _ in range(rounds):
            f = cpu_seconds(floor, batch, out_floor, env)
            c = cpu_seconds(cubic, batch, out_cubic)
            floors.append(f)
            ours.append(c)
            ratios.append(c / f)
        print(title)
        print("  I/O floor: median %.3f s cpu; cubic: median %.3f s cpu; ratio, median of %d alternating pairs: %.2f"
              % (statistics.median(floors), statistics.median(ours), rounds, statistics.median(ratios)))
        for path in (out_cubic, out_floor, roots):
            os.remove(path)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 7)
