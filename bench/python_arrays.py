"""What reading a world from Python costs, and the cycle rate from Python
against quorvel-sim's on the same world.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_arrays.py build/bin/quorvel-sim

Prints medians of repeated timings (wall clock, so run it on a quiet
machine): members() and genomes() on a world of 1000 members, and the
seconds per cycle of a 1000-member world run from Python and by quorvel-sim
(whose building time, from a run of 0 cycles, is taken off), with their
ratio.
"""
import statistics
import subprocess
import sys
import time

import quorvel


def median_seconds(call, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def sim_seconds(sim, args):
    start = time.perf_counter()
    subprocess.run([sim, *args], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    sim = sys.argv[1] if len(sys.argv) > 1 else "build/bin/quorvel-sim"
    cycles = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    world = quorvel.World(population=1000, seed=1)
    world.run(200)
    for name, call in (("members()", world.members), ("genomes()", world.genomes)):
        seconds = median_seconds(call, 200)
        print(f"{name:10} 1000 members: {seconds * 1e6:8.1f} us")
    one_cycle = median_seconds(world.step, 50)
    print(f"{'step()':10} 1000 members: {one_cycle * 1e6:8.1f} us (one cycle, all cores)")

    for threads in (1, None):
        flag = [] if threads is None else ["--threads", str(threads)]
        base = ["--population", "1000", "--seed", "1", *flag]
        py, native = [], []
        for _ in range(5):
            w = quorvel.World(population=1000, seed=1, threads=threads)
            start = time.perf_counter()
            w.run(cycles)
            py.append((time.perf_counter() - start) / cycles)
            built = sim_seconds(sim, base + ["--cycles", "0"])
            native.append((sim_seconds(sim, base + ["--cycles", str(cycles)]) - built) / cycles)
        p, n = statistics.median(py), statistics.median(native)
        label = "1 thread" if threads == 1 else "all cores"
        print(f"cycle, {label:9}: Python {p * 1e6:8.1f} us, quorvel-sim {n * 1e6:8.1f} us, ratio {p / n:.3f}")


if __name__ == "__main__":
    main()
