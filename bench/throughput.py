"""Whole-program throughput of cubic beside the peer, and cubic's peak memory.

Runs both programs alternately on the same batch, file in and file out, and
prints the median of the time ratios; then the peak resident set size of
cubic for batches of 1,000 and 1,000,000 equations.
"""
import os
import platform
import statistics
import subprocess
import sys
import time


def run(program, batch, out_path):
    """Seconds and peak kilobytes of one run, input from a file, output to a file."""
    with open(batch) as source, open(out_path, "w") as target:
        start = time.perf_counter()
        child = subprocess.Popen([program], stdin=source, stdout=target)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
    if status != 0:
        sys.exit("%s failed on %s" % (program, batch))
    return seconds, usage.ru_maxrss


def batch_file(directory, generate, count):
    path = os.path.join(directory, "batch_%d.txt" % count)
    if not os.path.exists(path):
        with open(path, "w") as out:
            subprocess.run([generate, str(count), "1"], stdout=out, check=True)
    return path


def machine():
    model = platform.processor() or "unknown processor"
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d cores, %s" % (model, os.cpu_count(), platform.platform())


def main(directory, rounds=7):
    cubic = os.path.join(directory, "cubic")
    peer = os.path.join(directory, "bench", "peer")
    generate = os.path.join(directory, "bench", "bench_generate")
    batch = batch_file(directory, generate, 100000)
    out = os.path.join(directory, "throughput_out.txt")
    print("machine:", machine())
    print("batch: 100000 equations, a, b, c, d whole numbers in [-10, 10] (seed 1)")
    ratios, ours, theirs = [], [], []
    for _ in range(rounds):
        peer_seconds, _ = run(peer, batch, out)
        cubic_seconds, _ = run(cubic, batch, out)
        theirs.append(peer_seconds)
        ours.append(cubic_seconds)
        ratios.append(peer_seconds / cubic_seconds)
    print("peer  (GSL, iostreams, flush before each read): median %.3f s" % statistics.median(theirs))
    print("cubic:                                           median %.3f s" % statistics.median(ours))
    print("throughput ratio cubic / peer, median of %d alternating pairs: %.1f" % (rounds, statistics.median(ratios)))
    peak = os.path.join(directory, "bench", "bench_peak")
    launcher = subprocess.run([peak, "/bin/true", batch, out], capture_output=True, text=True, check=True)
    print("peak resident set of an empty program started the same way: %s KiB" % launcher.stdout.strip())
    for count in (1000, 1000000):
        result = subprocess.run([peak, cubic, batch_file(directory, generate, count), out],
                                capture_output=True, text=True, check=True)
        print("peak resident set of cubic, %d equations: %s KiB" % (count, result.stdout.strip()))
    os.remove(out)


if __name__ == "__main__":
    main(sys.argv[1])
