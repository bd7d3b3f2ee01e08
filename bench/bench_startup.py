#!/usr/bin/env python3
"""scripts/bench startup [RUNS]: signrow's start-up against the same window built plainly
(bench/plain_window), RUNS (default 21, at least 7) runs of each, interleaved, on a private
desktop. Each run is timed from outside by bench/startup_watch, from just before the process is
spawned to its window being mapped and to its first frame landing; then the window is asked to
close. Prints the medians and their ratios (goal: mapped time at most 1.05x).
  bench_startup.py BUILD_DIR [RUNS]"""

import subprocess
import sys

from bench_desktop import desktop, fail, median, realtime_prefix

COLUMNS = ("mapped", "drawn", "cpu", "rss", "faults")


def main():
    if len(sys.argv) not in (2, 3):
        fail("usage: bench_startup.py BUILD_DIR [RUNS]")
    build = sys.argv[1]
    runs = sys.argv[2] if len(sys.argv) == 3 and sys.argv[2] else "21"
    if not runs.isdigit() or int(runs) < 7:
        fail(f"startup needs at least 7 runs, not '{runs}'")
    runs = int(runs)
    watch = f"{build}/bench/startup_watch"
    programs = (f"{build}/app/signrow", f"{build}/bench/plain_window")

    prefix, priority = realtime_prefix()
    session = desktop("bench-startup", prefix, window_manager=False)
    try:
        times = ([], [])
        # Round 0 warms the page cache and the font caches for both and is not counted.
        for round_ in range(runs + 1):
            for i, program in enumerate(programs):
                done = subprocess.run(prefix + [watch, program], env=session.env,
                                      capture_output=True, text=True)
                if done.returncode != 0:
                    fail(f"{program} failed to start:\n{done.stderr}")
                line = done.stdout.split()
                if line[5] != "0":
                    fail(f"{program} did not exit with 0 when closed: {done.stdout.strip()}")
                if round_:
                    times[i].append(dict(zip(COLUMNS, map(int, line))))
    finally:
        session.stop()

    m = [{c: median(t[c] for t in runs_of) for c in COLUMNS} for runs_of in times]
    print(f"start-up, medians of {runs} interleaved runs each, at {priority}")
    print(f"{'':<16} {'mapped ms':>12} {'drawn ms':>12} {'CPU ms':>12} {'peak RSS MB':>14} "
          f"{'minor faults':>14}")
    for name, f in (("signrow", m[0]), ("plain window", m[1])):
        print(f"{name:<16} {f['mapped'] / 1000:12.1f} {f['drawn'] / 1000:12.1f} "
              f"{f['cpu'] / 1000:12.1f} {f['rss'] / 1024:14.2f} {f['faults']:14.0f}")
    ratio = {c: m[0][c] / m[1][c] for c in COLUMNS}
    print(f"{'signrow / plain':<16} {ratio['mapped']:11.3f}x {ratio['drawn']:11.3f}x "
          f"{ratio['cpu']:11.3f}x {ratio['rss']:13.3f}x {ratio['faults']:13.3f}x")
    print(f"time to mapped: {ratio['mapped']:.3f}x (goal <= 1.05x); "
          f"peak memory: {ratio['rss']:.3f}x")


if __name__ == "__main__":
    main()
